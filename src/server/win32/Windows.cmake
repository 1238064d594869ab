# The Windows parts of the module SleevioFilter.DLL, included at the end of the server's list:
# the entry point, the .def exports, the resources (registration script, type library,
# version) and the registration script read from resource 101; the string table comes with the
# filter layer (src/filter/Layer.cmake). Does nothing elsewhere.
if(NOT WIN32)
    return()
endif()

set(win32_dir ${CMAKE_CURRENT_LIST_DIR})
set(win32_generated ${CMAKE_CURRENT_BINARY_DIR}/win32)
file(MAKE_DIRECTORY ${win32_generated})

# The registration script comes from resource 101 of the module (or test program) that holds
# the server: the resource goes with the server library, and replaces the compiled-in text.
get_target_property(server_sources sleevio_server SOURCES)
list(REMOVE_ITEM server_sources ${CMAKE_CURRENT_SOURCE_DIR}/RegistrationScript.cpp)
list(APPEND server_sources ${win32_dir}/RegistrationScript.cpp)
set_property(TARGET sleevio_server PROPERTY SOURCES ${server_sources})
file(SHA256 ${CMAKE_CURRENT_SOURCE_DIR}/SleevioFilter.rgs rgs_hash)
file(CONFIGURE OUTPUT ${win32_generated}/RegistrationScriptStamp.h
     CONTENT "// SleevioFilter.rgs ${rgs_hash}\n")
target_sources(sleevio_server INTERFACE ${win32_dir}/ModuleScript.rc)
target_include_directories(sleevio_server INTERFACE
    $<$<COMPILE_LANGUAGE:RC>:${CMAKE_CURRENT_SOURCE_DIR}> $<$<COMPILE_LANGUAGE:RC>:${win32_generated}>)

if(NOT TARGET SleevioFilter)
    return()
endif()

# The type library, from the IDL; widl reads the system's stdole2.tlb, which Wine provides.
find_file(SLEEVIO_STDOLE2_TLB stdole2.tlb
          PATHS /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/wine/i386-windows
                /usr/lib32/wine/i386-windows
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT SLEEVIO_STDOLE2_TLB)
    message(FATAL_ERROR "stdole2.tlb not found: the type library needs Wine (Debian: wine32)")
endif()
get_filename_component(stdole2_dir ${SLEEVIO_STDOLE2_TLB} DIRECTORY)
set(typelib ${win32_generated}/SleevioFilter.tlb)
add_custom_command(
    OUTPUT ${typelib}
    COMMAND ${SLEEVIO_WIDL} --nostdinc -m32 -t -L ${stdole2_dir} -o ${typelib}
            ${win32_dir}/SleevioFilter.idl
    DEPENDS ${win32_dir}/SleevioFilter.idl
    COMMENT "Building the type library SleevioFilter.tlb"
    VERBATIM)

target_sources(SleevioFilter PRIVATE ${win32_dir}/DllMain.cpp ${win32_dir}/SleevioFilter.def
                                     ${win32_dir}/SleevioFilter.rc)
set_source_files_properties(${win32_dir}/SleevioFilter.rc PROPERTIES OBJECT_DEPENDS ${typelib})
target_include_directories(SleevioFilter PRIVATE $<$<COMPILE_LANGUAGE:RC>:${win32_generated}>)
set_target_properties(SleevioFilter PROPERTIES SUFFIX ".DLL")
# Nothing in the module calls the fixed-point functions: --undefined pulls them out of the
# support library so that the .def can export them (cdecl names carry a leading underscore).
foreach(symbol ${SLEEVIO_MODULE_EXPORTS})
    if(symbol MATCHES "^Dll")
        continue()
    endif()
    target_link_options(SleevioFilter PRIVATE "LINKER:--undefined=_${symbol}")
endforeach()
