# One static library per layer of src/, built from the layer's sources; the platform layer adds
# the sources of the target platform's folder. Tests: one GoogleTest executable per layer.

if(WIN32)
    set(SLEEVIO_PLATFORM_DIR win32)
else()
    set(SLEEVIO_PLATFORM_DIR posix)
endif()

# The layers and what each builds on, from their one definition, src/Layers.txt: SLEEVIO_LAYERS
# lists them lowest first, SLEEVIO_LAYER_BELOW_<layer> the layers right below <layer>.
set(layer_file ${CMAKE_SOURCE_DIR}/src/Layers.txt)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${layer_file})
set(SLEEVIO_LAYERS "")
file(STRINGS ${layer_file} layer_lines)
foreach(line ${layer_lines})
    if(line MATCHES "^#" OR line STREQUAL "")
        continue()
    endif()
    if(NOT line MATCHES "^([a-z]+) \\|((  *[a-z]+)*)$")
        message(FATAL_ERROR "${layer_file}: not a layer line: ${line}")
    endif()
    set(layer ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" below)
    string(REGEX REPLACE " +" ";" below "${below}")
    foreach(lower ${below})
        if(NOT lower IN_LIST SLEEVIO_LAYERS)
            message(FATAL_ERROR "${layer_file}: ${layer} names ${lower}, which is not a line above it")
        endif()
    endforeach()
    list(APPEND SLEEVIO_LAYERS ${layer})
    set(SLEEVIO_LAYER_BELOW_${layer} ${below})
endforeach()

# The library of a layer, linking the layers right below it (and through them the rest).
function(sleevio_layer name)
    set(dir ${CMAKE_SOURCE_DIR}/src/${name})
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(name STREQUAL "platform")
        file(GLOB os_sources CONFIGURE_DEPENDS ${dir}/${SLEEVIO_PLATFORM_DIR}/*.cpp)
        list(APPEND sources ${os_sources})
    endif()
    if(NOT sources)
        return()
    endif()
    add_library(sleevio_${name} STATIC ${sources})
    target_include_directories(sleevio_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    sleevio_warnings(sleevio_${name})
    foreach(lower ${SLEEVIO_LAYER_BELOW_${name}})
        target_link_libraries(sleevio_${name} PUBLIC sleevio_${lower})
    endforeach()
    if(EXISTS ${dir}/Layer.cmake)
        include(${dir}/Layer.cmake)
    endif()
endfunction()

# The helpers every test program shares, tests/common: built once, their objects linked into
# each test program that names sleevio_test_common (the COM apartment of every test among them).
function(sleevio_test_common)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/common/*.cpp)
    add_library(sleevio_test_common OBJECT ${sources})
    target_include_directories(sleevio_test_common PUBLIC ${CMAKE_SOURCE_DIR}/tests
                               ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(sleevio_test_common PUBLIC sleevio_platform GTest::gtest)
    sleevio_warnings(sleevio_test_common)
endfunction()

function(sleevio_layer_tests layer)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${layer}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${layer}_tests ${sources})
    sleevio_warnings(${layer}_tests)
    target_link_libraries(${layer}_tests PRIVATE sleevio_test_common GTest::gtest GTest::gtest_main
                          GTest::gmock)
    # A layer's tests link that layer (and through it the layers below); tests of the
    # module and the tools say what they need in their Tests.cmake.
    if(TARGET sleevio_${layer})
        target_link_libraries(${layer}_tests PRIVATE sleevio_${layer})
    endif()
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/${layer}/Tests.cmake)
        include(${CMAKE_SOURCE_DIR}/tests/${layer}/Tests.cmake)
    endif()
    # One run per executable: cheap here, and the rule under a Windows emulator.
    add_test(NAME ${layer} COMMAND ${layer}_tests --gtest_brief=1
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# Leaves test sources out of a layer's tests in a Windows build: those of behaviour that only
# POSIX has (FIFOs, the environment settings, hive files, the dynamic loader). Called from a
# Tests.cmake with the files' full paths.
function(sleevio_posix_only_tests target)
    if(NOT WIN32)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(REMOVE_ITEM sources ${ARGN})
    set_property(TARGET ${target} PROPERTY SOURCES ${sources})
endfunction()
