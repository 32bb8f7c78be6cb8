# HEAPFIELD_FUZZ (the fuzz preset): the loaders' libFuzzer targets of
# tests/fuzz, with every target of the project instrumented for coverage, so
# that libFuzzer is led by the loaders' own branches and reports their
# coverage, not only the harness's. Needs clang (clang-14 from
# scripts/deps.sh); the tests and benchmarks are not built.
option(HEAPFIELD_FUZZ "Build the libFuzzer targets, the whole project instrumented for coverage (clang)" OFF)
if(HEAPFIELD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "HEAPFIELD_FUZZ needs clang (the fuzz preset uses clang++-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
