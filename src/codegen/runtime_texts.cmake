# Embeds every text of codegen/runtime/ into kelvo_codegen (all but prelude.hpp, the header of
# the code that hands the texts out): runtime/<name>.hpp becomes the
# generated source <build>/codegen_runtime/<name>.cpp that defines Kelvo6::runtimeText_<name>
# (a character array) and Kelvo6::runtimeText_<name>_size. The texts stay readable C++ in the
# source tree; a change to one of them re-embeds it on the next build.
file(GLOB KELVO_RUNTIME_TEXTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/runtime/*.hpp)
list(FILTER KELVO_RUNTIME_TEXTS EXCLUDE REGEX "/prelude\\.hpp$")
set(KELVO_RUNTIME_TEXT_DIR ${CMAKE_CURRENT_BINARY_DIR}/codegen_runtime)
foreach(text_file ${KELVO_RUNTIME_TEXTS})
  get_filename_component(text_name ${text_file} NAME_WE)
  set(out_file ${KELVO_RUNTIME_TEXT_DIR}/${text_name}.cpp)
  add_custom_command(
    OUTPUT ${out_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVO_RUNTIME_TEXT_DIR}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${text_file} -DOUTPUT=${out_file}
            -DSYMBOL=runtimeText_${text_name} -P ${CMAKE_CURRENT_LIST_DIR}/embed_text.cmake
    DEPENDS ${text_file} ${CMAKE_CURRENT_LIST_DIR}/embed_text.cmake
    COMMENT "Embedding runtime text ${text_name}"
    VERBATIM)
  target_sources(kelvo_codegen PRIVATE ${out_file})
endforeach()
