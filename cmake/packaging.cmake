# The Windows package: "cpack -G ZIP" in the Windows build folder makes
# kelvo6c-<version>-win64.zip, laid out so that the compiler finds everything by its own
# search: kelvo6c.exe and kslib/ at the top, resource.o in tools/, and an empty tools/bin/
# where the user unpacks MinGW-w64 (g++.exe then is tools/bin/g++.exe).
if(NOT WIN32)
  return()
endif()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples
        FILES_MATCHING PATTERN "*.kelvo")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION docs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/editors/ DESTINATION editors)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/README.txt DESTINATION .)
install(DIRECTORY DESTINATION tools/bin)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kelvo6c)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME kelvo6c-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kelvo compiler for Windows desktop programs")
include(CPack)
