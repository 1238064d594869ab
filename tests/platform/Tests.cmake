# One contract test source per platform interface, built for both targets and run on each; the
# files below test what only the POSIX implementation has: the code page and temporary
# directory settings, the names of files, the single-byte code pages against iconv, private
# temporary files, file streams on a disk that refuses bytes, the module path from the dynamic
# loader, the hive files, FIFOs, and the DOM rules that Wine's DOM does not follow. What only
# the Windows implementation has is tested in tests/win32/platform.
sleevio_posix_only_tests(platform_tests
    ${CMAKE_CURRENT_LIST_DIR}/CodePageSettingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileNamesPosixTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FilesPosixTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModulePosixTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RegistryHiveTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StreamsPosixTest.cpp ${CMAKE_CURRENT_LIST_DIR}/TestHivesPosix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextPosixTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlDomRulesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/XmlFifoTest.cpp)
# The Windows side of the helpers that let one test source run on both targets.
if(WIN32)
    target_sources(platform_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/win32/TestHives.cpp)
endif()
