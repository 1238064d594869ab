# The POSIX implementation's own tests: the code page and temporary directory settings, private
# temporary files, the module path from the dynamic loader, the hive files, FIFOs, and the DOM
# rules that Wine's DOM does not follow. The Windows implementation has its counterparts in
# tests/win32/platform.
sleevio_posix_only_tests(platform_tests
    ${CMAKE_CURRENT_LIST_DIR}/CodePageSettingTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModuleTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RegistryHiveTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlDomRulesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/XmlFifoTest.cpp)
