# The filter's tests write their templates in the nel text form, built by nel's library.
target_link_libraries(filter_tests PRIVATE nel_text)
# Windows has no FIFOs.
sleevio_posix_only_tests(filter_tests ${CMAKE_CURRENT_LIST_DIR}/ImportDriverFifoTest.cpp)
