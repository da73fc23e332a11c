# Shared build rules of the project's own targets.

# Reproducible floating point: no contraction into FMA, no fast math.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(VANTOR_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# A sanitizer build (a separate build dir): VANTOR_SANITIZE=thread. ThreadSanitizer instruments
# everything: where uninstrumented code synchronises (JUCE's threads do), it reports races that are
# none. The others instrument the project's code, its tools and the plug-in wrappers, from
# vantor_sanitize_following_targets() on, which the top level calls after JUCE's module libraries:
# those compile exactly as in the plain build, so that ccache hands their objects over.
set(VANTOR_SANITIZE "" CACHE STRING "Sanitizer for the whole build (thread, address or undefined)")
if(VANTOR_SANITIZE)
  add_link_options(-fsanitize=${VANTOR_SANITIZE})
  if(VANTOR_SANITIZE MATCHES "thread")
    add_compile_options(-fsanitize=${VANTOR_SANITIZE} -fno-omit-frame-pointer)
  endif()
endif()

macro(vantor_sanitize_following_targets)
  if(VANTOR_SANITIZE AND NOT VANTOR_SANITIZE MATCHES "thread")
    add_compile_options(-fsanitize=${VANTOR_SANITIZE} -fno-omit-frame-pointer)
    # Without the alignment and null checks: x86 reads misaligned data without a fault and a null
    # dereference faults in any run, while on the generated circuit code the two checks make the
    # compile 2.6 times as long.
    if(VANTOR_SANITIZE MATCHES "undefined")
      add_compile_options(-fno-sanitize=alignment,null)
    endif()
  endif()
endmacro()

add_library(vantor_warnings INTERFACE)
target_compile_options(vantor_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

# vantor_add_library(<name> [EXCLUDE <regex>...] [DEPS <targets>...])
# One static library from every .cpp below the calling folder; headers are included
# from the repository root ("core/String.h").
function(vantor_add_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(rx IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${rx}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE vantor_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vantor_add_test(<name> PREFIX <prefix> [LIBS <targets>...])
# One GoogleTest binary from every *Test.cpp below the calling folder.
function(vantor_add_test name)
  cmake_parse_arguments(ARG "" "PREFIX" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vantor_test_support GTest::gmock GTest::gtest_main vantor_warnings)
  gtest_discover_tests(${name} TEST_PREFIX "${ARG_PREFIX}." DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "VANTOR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# vantor_add_bench(<name> SOURCES <files>... [LIBS <targets>...])
function(vantor_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main vantor_warnings)
  # Benchmarks measure the product's optimisation level.
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O3>)
endfunction()

# vantor_add_fuzzer(<name> SOURCES <files>... [LIBS <targets>...]) -> tests/fuzz/fuzz_<name>
function(vantor_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(vantor_fuzzers fuzz_${name})
endfunction()
