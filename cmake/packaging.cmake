# The Windows package: "cpack -G ZIP" in the Windows build folder makes
# kelvo6c-<version>-win64.zip, laid out so that the compiler finds everything by its own
# search: kelvo6c.exe and kslib/ at the top, resource.o in tools/, and an empty tools/bin/
# where the user unpacks MinGW-w64 (g++.exe then is tools/bin/g++.exe).
if(NOT WIN32)
  return()
endif()

# The example sources only: a folder of the source tree's own (code_generation/ left by a build
# there) is no part of the package, nor is an executable built beside a source.
file(GLOB kelvo_example_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.kelvo)
install(FILES ${kelvo_example_sources} DESTINATION examples)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION docs PATTERN "code_generation" EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/editors/ DESTINATION editors
        PATTERN "node_modules" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/README.txt DESTINATION .)
install(DIRECTORY DESTINATION tools/bin)

# The prelude precompiled by the g++ that the package's users are to run (a .gch works only
# with the very g++ that made it): -DKELVO_PACKAGE_GXX=<that g++, runnable here>. It goes into
# tools/include, the include folder of a g++ in tools/bin. Unset, the package has none.
# A build for this host whose cross compiler is that g++ has precompiled the same files already:
# -DKELVO_PACKAGE_PRELUDE_DIR=<its include folder> makes the package take them from there
# instead of a second set in this build folder.
set(KELVO_PACKAGE_GXX "" CACHE FILEPATH "MinGW-w64 g++ that precompiles the package's prelude")
set(KELVO_PACKAGE_PRELUDE_DIR "" CACHE PATH
    "Include folder of a host build whose prelude the package's g++ precompiled")
file(GLOB kelvo_package_wrappers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/codegen/precompiled/*.h)
if(KELVO_PACKAGE_PRELUDE_DIR)
  set(kelvo_package_prelude "")
  foreach(wrapper ${kelvo_package_wrappers})
    get_filename_component(stem ${wrapper} NAME_WE)
    foreach(name ${stem}.h ${stem}-debug.h)
      foreach(file ${name} ${name}.gch ${name}.gch.size)
        list(APPEND kelvo_package_prelude ${KELVO_PACKAGE_PRELUDE_DIR}/${file})
      endforeach()
    endforeach()
  endforeach()
  install(FILES ${kelvo_package_prelude} DESTINATION tools/include)
elseif(KELVO_PACKAGE_GXX)
  set(kelvo_package_prelude_dir ${CMAKE_BINARY_DIR}/package-prelude)
  set(kelvo_package_prelude "")
  foreach(wrapper ${kelvo_package_wrappers})
    get_filename_component(stem ${wrapper} NAME_WE)
    foreach(flavour plain debug)
      if(flavour STREQUAL debug)
        set(out "${kelvo_package_prelude_dir}/${stem}-debug.h")
        set(flags "${KELVO_PRELUDE_DEBUG_FLAGS}")
      else()
        set(out "${kelvo_package_prelude_dir}/${stem}.h")
        set(flags "${KELVO_PRELUDE_FLAGS}")
      endif()
      add_custom_command(
        OUTPUT ${out} ${out}.gch ${out}.gch.size
        COMMAND ${CMAKE_COMMAND} -E make_directory ${kelvo_package_prelude_dir}
        COMMAND ${CMAKE_COMMAND} -DGXX=${KELVO_PACKAGE_GXX} -DINPUT=${wrapper} -DOUTPUT=${out}
                "-DFLAGS=${flags}" -P ${PROJECT_SOURCE_DIR}/cmake/precompiled_prelude.cmake
        DEPENDS ${wrapper} ${PROJECT_SOURCE_DIR}/cmake/precompiled_prelude.cmake
        COMMENT "Precompiling ${stem} (${flavour}) for the package"
        VERBATIM)
      list(APPEND kelvo_package_prelude ${out} ${out}.gch ${out}.gch.size)
    endforeach()
  endforeach()
  add_custom_target(kelvo_package_prelude ALL DEPENDS ${kelvo_package_prelude})
  install(FILES ${kelvo_package_prelude} DESTINATION tools/include)
endif()

set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kelvo6c)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME kelvo6c-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kelvo compiler for Windows desktop programs")
include(CPack)
