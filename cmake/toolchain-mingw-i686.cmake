# Cross build for 32-bit Windows with mingw-w64 (the posix thread model), run under Wine.
# Everything is linked statically, so the module and the programs need only system DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(SLEEVIO_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${SLEEVIO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SLEEVIO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SLEEVIO_MINGW_TRIPLE}-windres)
find_program(SLEEVIO_WIDL NAMES ${SLEEVIO_MINGW_TRIPLE}-widl widl REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${SLEEVIO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# OLECHAR is wchar_t here and the engine's UTF-16 unit char16_t: the same 16-bit units are read
# through both types (platform/bstr.h), which strict aliasing would let the optimiser reorder.
set(CMAKE_C_FLAGS_INIT "-fno-strict-aliasing")
set(CMAKE_CXX_FLAGS_INIT "-fno-strict-aliasing")

# libz.a rather than the import library of zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

# -static also takes the winpthread library in, which the posix thread model needs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Programs of the build (tests, tools run by the build) start under Wine, in a Wine prefix of
# this build tree so that nothing is read from or written to the user's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wine wine)
