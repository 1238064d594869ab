# Cross builds for Windows: GoogleTest and GoogleMock built from the Debian source package
# (there are no Windows binaries of them), and a Wine prefix for the build's programs to run in.
# Included before find_package(GTest); does nothing in a native build.
if(NOT CMAKE_CROSSCOMPILING OR NOT WIN32)
    return()
endif()

set(SLEEVIO_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to cross-build")
if(NOT EXISTS ${SLEEVIO_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${SLEEVIO_GTEST_SOURCE} "
                        "(Debian package googletest)")
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# GoogleTest's own threading on Windows is Win32; the static CRT keeps the test programs free
# of compiler DLLs (the link flags come from the toolchain).
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(${SLEEVIO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# GoogleTest defines GTest::gtest, GTest::gtest_main, GTest::gmock and GTest::gmock_main as
# aliases; a package file naming them lets find_package(GTest) succeed against them.
set(_sleevio_gtest_config ${CMAKE_BINARY_DIR}/cross-gtest)
file(WRITE ${_sleevio_gtest_config}/GTestConfig.cmake
     "# GoogleTest is part of this cross build: its targets exist already.\n"
     "set(GTest_FOUND TRUE)\n")
set(GTest_DIR ${_sleevio_gtest_config} CACHE PATH "GoogleTest package of the cross build" FORCE)

# The Wine prefix the emulator of the toolchain uses. Made once at configure time, because
# Wine's first start builds it (slowly) and parallel first starts would race each other.
set(SLEEVIO_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
if(NOT EXISTS ${SLEEVIO_WINEPREFIX}/system.reg)
    find_program(SLEEVIO_WINEBOOT wineboot)
    if(SLEEVIO_WINEBOOT)
        message(STATUS "Creating the Wine prefix ${SLEEVIO_WINEPREFIX}")
        # No Mono and no Gecko: nothing here needs them, and they would be fetched online.
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env WINEDEBUG=-all WINEPREFIX=${SLEEVIO_WINEPREFIX}
                    WINEDLLOVERRIDES=mscoree,mshtml= ${SLEEVIO_WINEBOOT} -i
            RESULT_VARIABLE _sleevio_wineboot_result OUTPUT_QUIET ERROR_QUIET)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${SLEEVIO_WINEPREFIX} wineserver -w)
        if(NOT _sleevio_wineboot_result EQUAL 0)
            message(WARNING "wineboot failed (${_sleevio_wineboot_result}); tests may not run")
        endif()
    else()
        message(WARNING "wineboot not found: the cross-built tests cannot run here")
    endif()
endif()

# The Windows-only tests (tests/win32) need the layers and the module, which the top-level
# list defines after this file: they are added once it is done.
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/win32/Tests.cmake)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include
                   ${CMAKE_SOURCE_DIR}/tests/win32/Tests.cmake)
endif()
