cmake_minimum_required(VERSION 3.16)
# Turns one text file into a C++ source that defines its bytes as a character array.
#   cmake -DINPUT=<text file> -DOUTPUT=<.cpp> -DSYMBOL=<identifier> -P embed_text.cmake
# The text goes into a raw string literal, so the generated source reads like the text. The
# delimiter is chosen so that its closing sequence never occurs in the text. Every byte must
# arrive exactly as it is in the file: CMake drops carriage returns when it reads text, so a
# file holding one stops the build (the texts use LF line ends; see
# runtime/.gitattributes), and the generated source asserts the byte count of the file.
foreach(var INPUT OUTPUT SYMBOL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_text.cmake: ${var} is not set")
  endif()
endforeach()

file(READ "${INPUT}" text)
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_len)
math(EXPR byte_count "${hex_len} / 2")
string(LENGTH "${text}" text_len)
if(NOT text_len EQUAL byte_count)
  message(FATAL_ERROR "embed_text.cmake: ${INPUT} holds a carriage return; "
                      "embedded texts must use LF line ends")
endif()

set(delim "kelvo")
set(n 0)
while(TRUE)
  string(FIND "${text}" ")${delim}\"" clash)
  if(clash EQUAL -1)
    break()
  endif()
  math(EXPR n "${n} + 1")
  set(delim "kelvo${n}")
endwhile()

# The static_assert proves that the compiler read the literal back to exactly the file's bytes.
file(WRITE "${OUTPUT}"
  "// Generated from ${INPUT} by embed_text.cmake; edit the text file instead.\n"
  "#include <cstddef>\n"
  "namespace Kelvo6 {\n"
  "extern const char ${SYMBOL}[];\n"
  "extern const std::size_t ${SYMBOL}_size;\n"
  "const char ${SYMBOL}[] = R\"${delim}(${text})${delim}\";\n"
  "const std::size_t ${SYMBOL}_size = ${byte_count};\n"
  "static_assert(sizeof(${SYMBOL}) == ${byte_count} + 1, \"embedded text lost bytes\");\n"
  "} // namespace Kelvo6\n")
