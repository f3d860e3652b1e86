# Shared build settings: warnings, sanitizers, and nr_module, with which a folder declares its library.
add_library(nr_options INTERFACE)
target_compile_options(nr_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(NR_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # In a unity batch every source is an included file, so gcc takes its file-local types for a header's.
  target_compile_options(nr_options INTERFACE -Wno-subobject-linkage)
endif()
if(NR_WERROR)
  target_compile_options(nr_options INTERFACE -Werror)
endif()
if(NR_SANITIZE)
  target_compile_options(nr_options INTERFACE -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # gcc 12 reports maybe-uninitialized falsely inside the standard library once ASan instruments it.
    target_compile_options(nr_options INTERFACE -Wno-maybe-uninitialized)
  endif()
  target_link_options(nr_options INTERFACE -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()

# Precompiled standard headers: most of a translation unit's time here goes to parsing the same few
# standard-library headers; each library and test executable parses them once instead.
option(NR_PCH "Precompile the common standard headers" ON)
set(NR_PCH_STD <algorithm> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory> <optional>
    <sstream> <string> <string_view> <unordered_map> <vector>)
# One precompiled header for every library and one for every test executable (gcc takes a header built with
# other -D/-I flags as long as none of them touches it; clang would not, so clang builds one a target).
if(NR_PCH)
  file(WRITE ${CMAKE_BINARY_DIR}/pch/empty.cpp "")
  add_library(nr_pch_lib STATIC ${CMAKE_BINARY_DIR}/pch/empty.cpp)
  target_link_libraries(nr_pch_lib PUBLIC nr_options)
  target_precompile_headers(nr_pch_lib PRIVATE ${NR_PCH_STD})
endif()
function(nr_precompile target kind)
  if(NOT NR_PCH)
    return()
  endif()
  set(extra)
  if(kind STREQUAL "test")
    set(extra <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    if(kind STREQUAL "test" AND NOT TARGET nr_pch_test)
      add_library(nr_pch_test STATIC ${CMAKE_BINARY_DIR}/pch/empty.cpp)
      target_link_libraries(nr_pch_test PUBLIC nr_options GTest::gtest GTest::gmock)
      target_precompile_headers(nr_pch_test PRIVATE ${NR_PCH_STD} ${extra})
    endif()
    target_precompile_headers(${target} REUSE_FROM nr_pch_${kind})
  else()
    target_precompile_headers(${target} PRIVATE ${NR_PCH_STD} ${extra})
  endif()
endfunction()

# nr_unbatched(<file>...): these sources of the current folder compile alone, outside the unity batches
# (their file-local names or macros would collide with a neighbour's).
function(nr_unbatched)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Every library sees the headers of what it links and nothing else. There is no include path to the project
# root: each library stages its own headers under ${NR_INCLUDE_STAGE}/<library>/<folder>/ (links to the
# sources) and that directory is its include root, handed on to whoever links it. A header of a library not
# linked (game code from platform/, a backend from game code) is therefore "No such file".
set(NR_INCLUDE_STAGE ${CMAKE_BINARY_DIR}/include)

# nr_stage_headers(<target> <include scope> [<folder>]): stage the headers of <folder> (default: the current
# source folder) and give the target that include root. Subfolders with a CMakeLists.txt are libraries of
# their own and are left out; other subfolders (detail/, ...) come along whole.
function(nr_stage_headers target scope)
  set(src ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 2)
    set(src ${ARGV2})
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
  set(stage ${NR_INCLUDE_STAGE}/${target})
  file(REMOVE_RECURSE ${stage})
  file(MAKE_DIRECTORY ${stage}/${rel})
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true ${src}/*)
  foreach(e ${entries})
    get_filename_component(n ${e} NAME)
    if(IS_DIRECTORY ${e})
      if(NOT EXISTS ${e}/CMakeLists.txt)
        file(CREATE_LINK ${e} ${stage}/${rel}/${n} SYMBOLIC)
      endif()
    elseif(n MATCHES "\\.(h|hpp|inl)$")
      file(CREATE_LINK ${e} ${stage}/${rel}/${n} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${stage})
endfunction()

# nr_module(<library> [PUBLIC <dep>...] [PRIVATE <dep>...] [REGISTER <function> <header>])
# Declares the folder's library: every .cpp of the folder and of its subfolders that are not libraries of
# their own (no CMakeLists.txt), its include root (the folder's path from the project root) and what it
# links. A dependency is PRIVATE unless one of the folder's headers includes it. REGISTER names the folder's
# one registration function (qualified, e.g. platform::RegisterRenderComponents) and the header declaring
# it: the generated RegisterFolders() calls it, in folder order.
function(nr_module name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;REGISTER" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "nr_module(${name}): unexpected ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A subfolder without a CMakeLists.txt (detail/, ...) is part of this library: its sources too.
  file(GLOB subs CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(sub ${subs})
    if(IS_DIRECTORY ${sub} AND NOT EXISTS ${sub}/CMakeLists.txt)
      file(GLOB_RECURSE sub_srcs CONFIGURE_DEPENDS ${sub}/*.cpp)
      list(APPEND srcs ${sub_srcs})
    endif()
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC nr_options ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    nr_stage_headers(${name} PUBLIC)
    nr_precompile(${name} lib)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE nr_options ${ARG_PUBLIC} ${ARG_PRIVATE})
    nr_stage_headers(${name} INTERFACE)
  endif()
  if(ARG_REGISTER)
    list(LENGTH ARG_REGISTER n)
    if(NOT n EQUAL 2)
      message(FATAL_ERROR "nr_module(${name}): REGISTER <function> <header>")
    endif()
    list(GET ARG_REGISTER 0 fn)
    list(GET ARG_REGISTER 1 header)
    set_property(GLOBAL APPEND PROPERTY NR_REGISTERED_MODULES ${name})
    set_property(GLOBAL APPEND PROPERTY NR_REGISTER_FUNCTIONS ${fn})
    set_property(GLOBAL APPEND PROPERTY NR_REGISTER_HEADERS ${header})
  endif()
endfunction()

# nr_generate_registration(): after every folder is added, the library nr_registration with the header
# "generated/RegisterFolders.h": RegisterFolders() calls each declared registration function in folder order.
# The executable, the tests and the benchmarks all use it, so the list of folders is written nowhere else.
function(nr_generate_registration)
  get_property(mods GLOBAL PROPERTY NR_REGISTERED_MODULES)
  get_property(fns GLOBAL PROPERTY NR_REGISTER_FUNCTIONS)
  get_property(headers GLOBAL PROPERTY NR_REGISTER_HEADERS)
  set(dir ${CMAKE_BINARY_DIR}/generated/registration)
  set(h "#pragma once\n// Generated by cmake/Project.cmake from the folders' nr_module(... REGISTER ...) lines.\n")
  string(APPEND h "// Registers the component types of every folder, in folder order.\nvoid RegisterFolders();\n")
  set(cpp "// Generated by cmake/Project.cmake from the folders' nr_module(... REGISTER ...) lines.\n")
  string(APPEND cpp "#include \"generated/RegisterFolders.h\"\n\n")
  foreach(header ${headers})
    string(APPEND cpp "#include \"${header}\"\n")
  endforeach()
  string(APPEND cpp "\nvoid RegisterFolders() {\n")
  foreach(fn ${fns})
    string(APPEND cpp "    ${fn}();\n")
  endforeach()
  string(APPEND cpp "}\n")
  file(CONFIGURE OUTPUT ${dir}/generated/RegisterFolders.h CONTENT "${h}" @ONLY)
  file(CONFIGURE OUTPUT ${dir}/RegisterFolders.cpp CONTENT "${cpp}" @ONLY)
  add_library(nr_registration STATIC ${dir}/RegisterFolders.cpp)
  target_include_directories(nr_registration PUBLIC ${dir})
  target_link_libraries(nr_registration PUBLIC nr_options PRIVATE ${mods})
endfunction()

# nr_add_tests(name [SERIAL] LIBS ...): one test executable of every .cpp in the current folder, registered
# with CTest test by test. SERIAL: its tests run alone (they play the game in real time beside other
# processes, and a loaded machine would stretch their waits).
function(nr_add_tests name)
  cmake_parse_arguments(ARG "SERIAL" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE nr_options nr_testsupport ${ARG_LIBS} GTest::gtest GTest::gmock)
  nr_precompile(${name} test)
  set(serial)
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${serial})
endfunction()
