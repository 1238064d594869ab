# Windows-only tests of the cross build: the Win32 side of the platform layer (run under Wine
# by CTest, like every layer's tests) and the host program that scripts/wine-tests.sh runs
# against the registered module.

if(TARGET sleevio_platform)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/platform/*.cpp)
    # The platform layer brings the module's string table along (src/server/win32/Windows.cmake).
    add_executable(win32_platform_tests ${sources})
    sleevio_warnings(win32_platform_tests)
    target_link_libraries(win32_platform_tests PRIVATE sleevio_platform sleevio_test_common
                          GTest::gtest GTest::gtest_main)
    add_test(NAME win32_platform COMMAND win32_platform_tests --gtest_brief=1
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()

# The host: creates the registered filter through COM and imports a project into memory.
add_executable(filter_host ${CMAKE_CURRENT_LIST_DIR}/host/FilterHost.cpp)
# ModuleVersion.h: the version the module must carry (src/server/win32/Windows.cmake).
target_include_directories(filter_host PRIVATE ${CMAKE_SOURCE_DIR}/src
                           ${CMAKE_BINARY_DIR}/src/server/win32)
sleevio_warnings(filter_host)
target_link_libraries(filter_host PRIVATE version)
