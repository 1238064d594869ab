# One static library per layer of src/, built from the layer's sources; the platform layer adds
# the sources of the target platform's folder. Tests: one GoogleTest executable per layer.

if(WIN32)
    set(SLEEVIO_PLATFORM_DIR win32)
else()
    set(SLEEVIO_PLATFORM_DIR posix)
endif()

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
    foreach(dep ${ARGN})
        if(TARGET sleevio_${dep})
            target_link_libraries(sleevio_${name} PUBLIC sleevio_${dep})
        endif()
    endforeach()
    if(EXISTS ${dir}/Layer.cmake)
        include(${dir}/Layer.cmake)
    endif()
endfunction()

# Test helpers shared by every layer's tests live in tests/common.
function(sleevio_layer_tests layer)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${layer}/*.cpp)
    if(NOT sources)
        return()
    endif()
    file(GLOB common CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/common/*.cpp)
    add_executable(${layer}_tests ${sources} ${common})
    target_include_directories(${layer}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
    sleevio_warnings(${layer}_tests)
    target_link_libraries(${layer}_tests PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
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
