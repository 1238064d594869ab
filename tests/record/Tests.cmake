# The record engine's tests write their documents in the nel text form, built by nel's library.
target_link_libraries(record_tests PRIVATE nel_text)
