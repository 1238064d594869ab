# Where `cmake --install` puts things, below the prefix, and the one path compiled into the tools
# from it. POSIX, as the FHS lays out a package: the programs in bin, the filter module and the
# renderer in a folder of their own in the library folder (lib/<multiarch>/sleevio under /usr
# on Debian), the templates with the architecture-independent data (share/sleevio), linked
# into the module's folder, where the module looks for its default template (string 513). The
# Windows build installs the module, its Templates folder and the programs into one folder.
# The folders must be relative to the prefix, so that `cmake --install --prefix` may choose it.

# The documentation goes to the package's own folder, not to one named after the CMake project.
set(CMAKE_INSTALL_DOCDIR share/doc/sleevio CACHE PATH "Documentation (share/doc/sleevio)")
include(GNUInstallDirs)
if(WIN32)
    set(default_module_dir ${CMAKE_INSTALL_BINDIR})
    set(default_data_dir ${CMAKE_INSTALL_BINDIR})
else()
    set(default_module_dir ${CMAKE_INSTALL_LIBDIR}/sleevio)
    set(default_data_dir ${CMAKE_INSTALL_DATADIR}/sleevio)
endif()
set(SLEEVIO_INSTALL_MODULE_DIR ${default_module_dir} CACHE STRING
    "Folder (below the prefix) of the installed filter module and renderer")
set(SLEEVIO_INSTALL_DATA_DIR ${default_data_dir} CACHE STRING
    "Folder (below the prefix) of the installed templates, linked into the module's folder")
foreach(dir CMAKE_INSTALL_BINDIR SLEEVIO_INSTALL_MODULE_DIR SLEEVIO_INSTALL_DATA_DIR)
    if(IS_ABSOLUTE "${${dir}}")
        message(FATAL_ERROR "${dir} (${${dir}}) must be a folder below the prefix, not an "
                            "absolute path: the tools find the modules from their own folder")
    endif()
endforeach()

# The module folder as the installed programs reach it from their own folder ("" for the same
# folder): the tools look there after their own folder (tools/common/ProgramDirectory.h).
cmake_path(RELATIVE_PATH SLEEVIO_INSTALL_MODULE_DIR BASE_DIRECTORY ${CMAKE_INSTALL_BINDIR}
           OUTPUT_VARIABLE SLEEVIO_MODULE_DIR_FROM_PROGRAMS)
if(SLEEVIO_MODULE_DIR_FROM_PROGRAMS STREQUAL ".")
    set(SLEEVIO_MODULE_DIR_FROM_PROGRAMS "")
endif()

# A package build names the version of its own records (debian/changelog, through
# debian/rules): the project version is the one version of everything, so another is refused.
if(DEFINED SLEEVIO_PACKAGE_VERSION AND NOT SLEEVIO_PACKAGE_VERSION STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "the package's version ${SLEEVIO_PACKAGE_VERSION} is not the project "
                        "version ${PROJECT_VERSION} (CMakeLists.txt): give debian/changelog the "
                        "project's version, or the project the new one")
endif()
