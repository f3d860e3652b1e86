# Compiles a file holding only `#include "HEADER"` against INCLUDES (a library's include path) and checks
# that the header is missing (EXPECT=missing) or that the file compiles (EXPECT=found).
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/probe.cpp "#include \"${HEADER}\"\n")
set(flags)
foreach(dir ${INCLUDES})
  list(APPEND flags -I${dir})
endforeach()
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${flags} ${WORK}/probe.cpp
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
# gcc: "<header>: No such file or directory"; clang: "'<header>' file not found".
string(FIND "${out}" "${HEADER}: No such file" notFound)
if(notFound LESS 0)
  string(FIND "${out}" "'${HEADER}' file not found" notFound)
endif()
if(EXPECT STREQUAL "missing")
  if(rc EQUAL 0 OR notFound LESS 0)
    message(FATAL_ERROR "\"${HEADER}\" should not be reachable from this library (exit ${rc}):\n${out}")
  endif()
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "\"${HEADER}\" should compile from this library:\n${out}")
endif()
