# Shared build settings: warnings, sanitizers and the one-library-a-folder helper.
add_library(nr_options INTERFACE)
target_compile_options(nr_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(NR_WERROR)
  target_compile_options(nr_options INTERFACE -Werror)
endif()
if(NR_SANITIZE)
  # gcc 12 reports maybe-uninitialized falsely inside the standard library once ASan instruments it.
  target_compile_options(nr_options INTERFACE -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer
                         -Wno-maybe-uninitialized)
  target_link_options(nr_options INTERFACE -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()
target_include_directories(nr_options INTERFACE ${PROJECT_SOURCE_DIR})

# nr_folder_library(name [DEPS ...]): a static library of every .cpp in the current folder
# (not its subfolders).
function(nr_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC nr_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE nr_options ${ARG_DEPS})
  endif()
endfunction()

# nr_add_tests(name LIBS ...): one test executable of every .cpp in the current folder, registered
# with CTest test by test.
function(nr_add_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE nr_options nr_testsupport ${ARG_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
