# The precompiled prelude: the include lines that every generated import.hpp starts with,
# precompiled once by the MinGW-w64 cross compiler with the compile flags of the native build
# step, so that building a program skips parsing <windows.h> and the standard headers.
#
# The files go into the include folder that the native build step passes with -I, <base>/include,
# where <base> is the parent of the folder holding the compiler: the folder beside build/ for
# build/kelvo6c, <prefix>/include for an installed compiler. Each wrapper W.h of
# src/codegen/precompiled/ is written as W.h (the text g++ falls back to when it cannot use the
# precompiled form), W.h.gch and W.h.gch.size (the size of W.h.gch, checked by the compiler before
# it names W.h, so a cut-off copy is never used), and again as W-debug.h for builds with -g.
#
# Run as a script (cmake -P) it precompiles one wrapper: -DGXX=... -DINPUT=... -DOUTPUT=...
# -DFLAGS="...". The size file is removed first and written last, and the .gch is renamed into
# place, so a build stopped half-way or two build folders at work at once never leave a set
# that the compiler would use with a wrong .gch.
if(CMAKE_SCRIPT_MODE_FILE)
  separate_arguments(flag_list UNIX_COMMAND "${FLAGS}")
  string(RANDOM LENGTH 12 tag)
  set(tmp "${OUTPUT}.gch.${tag}.tmp")
  file(REMOVE "${OUTPUT}.gch.size")
  execute_process(COMMAND "${GXX}" ${flag_list} -x c++-header "${INPUT}" -o "${tmp}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "precompiling ${INPUT} failed")
  endif()
  file(SIZE "${tmp}" size)
  file(RENAME "${tmp}" "${OUTPUT}.gch")
  configure_file("${INPUT}" "${OUTPUT}" COPYONLY)
  file(WRITE "${OUTPUT}.gch.size.${tag}.tmp" "${size}\n")
  file(RENAME "${OUTPUT}.gch.size.${tag}.tmp" "${OUTPUT}.gch.size")
  return()
endif()

# The compile flags of the native build step's command line (src/driver/native_build.cpp), in
# the build without and with debug information. g++ uses a precompiled header only when these
# match the compilation's own.
set(KELVO_PRELUDE_FLAGS "-std=c++17 -Og -finput-charset=UTF-8 -mwindows")
set(KELVO_PRELUDE_DEBUG_FLAGS "-std=c++17 -Og -g -finput-charset=UTF-8 -mwindows")

find_program(KELVO_MINGW_GXX x86_64-w64-mingw32-g++)
get_filename_component(kelvo_base_parent "${CMAKE_BINARY_DIR}" DIRECTORY)
set(KELVO_PRELUDE_DIR "${kelvo_base_parent}/include" CACHE PATH
    "Folder that receives the precompiled prelude (the include folder of build/kelvo6c)")

if(CMAKE_CROSSCOMPILING OR NOT KELVO_MINGW_GXX)
  message(STATUS "Precompiled prelude: not built (no x86_64-w64-mingw32-g++ on this host)")
  return()
endif()

set(kelvo_prelude_outputs "")
file(GLOB kelvo_prelude_wrappers CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/codegen/precompiled/*.h)
foreach(wrapper ${kelvo_prelude_wrappers})
  get_filename_component(stem ${wrapper} NAME_WE)
  foreach(flavour plain debug)
    if(flavour STREQUAL debug)
      set(out "${KELVO_PRELUDE_DIR}/${stem}-debug.h")
      set(flags "${KELVO_PRELUDE_DEBUG_FLAGS}")
    else()
      set(out "${KELVO_PRELUDE_DIR}/${stem}.h")
      set(flags "${KELVO_PRELUDE_FLAGS}")
    endif()
    add_custom_command(
      OUTPUT ${out} ${out}.gch ${out}.gch.size
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVO_PRELUDE_DIR}
      COMMAND ${CMAKE_COMMAND} -DGXX=${KELVO_MINGW_GXX} -DINPUT=${wrapper} -DOUTPUT=${out}
              "-DFLAGS=${flags}" -P ${CMAKE_CURRENT_LIST_FILE}
      DEPENDS ${wrapper} ${CMAKE_CURRENT_LIST_FILE}
      COMMENT "Precompiling ${stem} (${flavour})"
      VERBATIM)
    list(APPEND kelvo_prelude_outputs ${out} ${out}.gch ${out}.gch.size)
  endforeach()
endforeach()
add_custom_target(kelvo_precompiled_prelude ALL DEPENDS ${kelvo_prelude_outputs})
install(FILES ${kelvo_prelude_outputs} DESTINATION include)
message(STATUS "Precompiled prelude: ${KELVO_PRELUDE_DIR}")
