# ld_library(NAME DIRS dir... DEPS lib... [EXCLUDE file-name...])
# A library built from every .cpp in the given source directories (but the excluded file names);
# each subsystem is its own library so that one subsystem's build never waits on another's
# sources.
function(ld_library name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;PUBLIC_LIBS;EXCLUDE" ${ARGN})
  set(srcs)
  foreach(d ${L_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  foreach(x ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${x}$")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_DEPS} ${L_PUBLIC_LIBS})
    # Every object of the library linked with only the libraries it names (the layers below it),
    # so code that calls into a layer above fails the build here, whatever the programs that
    # link everything would let through.
    if(LD_TESTS AND NOT EMSCRIPTEN)
      if(NOT TARGET ld_layer_link_main)
        add_library(ld_layer_link_main OBJECT ${CMAKE_SOURCE_DIR}/tests/support/LayerLink.cpp)
      endif()
      add_executable(layer_link_${name} $<TARGET_OBJECTS:ld_layer_link_main>)
      target_link_libraries(layer_link_${name} PRIVATE
        -Wl,--whole-archive $<TARGET_FILE:${name}> -Wl,--no-whole-archive ${name})
      target_link_options(layer_link_${name} PRIVATE -Wl,--strip-debug)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS} ${L_PUBLIC_LIBS})
  endif()
endfunction()

# ld_test(NAME DIR dir DEPS lib...): one GoogleTest binary from tests/<dir>/*.cpp, each of its
# cases a ctest test of its own (so a crash names its case) with a time limit.
include(GoogleTest)
set(LD_TEST_TIMEOUT 120 CACHE STRING "Seconds one test case may take before ctest stops it")
function(ld_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${T_DIR}/*.cpp)
  if(s)
    add_executable(${name} ${s})
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
    target_compile_definitions(${name} PRIVATE LD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      LD_BINARY_DIR="${CMAKE_BINARY_DIR}")
    # Listed when ctest runs, not at build time: a build never runs what it builds.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES TIMEOUT ${LD_TEST_TIMEOUT}
      ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
  endif()
endfunction()
