# gongde_module(NAME DIR [EXCLUDE regex] PUBLIC deps...): a library of every .cpp under DIR (main.cpp excluded).
function(gongde_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  # Each build compiles its own platform layer: desktop/ folders for the window build, web/ for
  # the page.
  if(EMSCRIPTEN)
    list(FILTER srcs EXCLUDE REGEX "/desktop/")
  else()
    list(FILTER srcs EXCLUDE REGEX "/web/")
  endif()
  cmake_parse_arguments(M "" "EXCLUDE" "PUBLIC" ${ARGN})
  if(M_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${M_EXCLUDE}")
  endif()
  if(NOT srcs)
    # Always a static library, so that game modules may depend on each other in a cycle.
    set(placeholder ${CMAKE_BINARY_DIR}/module_${name}.cpp)
    file(WRITE ${placeholder} "// ${dir} has no sources yet\n")
    set(srcs ${placeholder})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_PUBLIC})
endfunction()

# gongde_test_dir(NAME DIR deps...): one test program of every .cpp under tests/DIR.
function(gongde_test_dir name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE GONGDE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             GONGDE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "GONGDE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
