# The filter's tests write their templates in the nel text form, built by nel's library.
target_link_libraries(filter_tests PRIVATE nel_text)
