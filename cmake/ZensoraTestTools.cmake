# The test and benchmark frameworks, looked for once before any folder uses them, with a
# clear word on what to do when one is missing.
if(BUILD_TESTING)
  find_package(GTest)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "GoogleTest is missing: install it with tools/deps.sh test, "
      "or build without the tests (a player's build): -DBUILD_TESTING=OFF")
  endif()
endif()
if(ZENSORA_BENCHMARKS)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    message(FATAL_ERROR "Google Benchmark is missing: install it with tools/deps.sh test, "
      "or build without the benchmarks: -DZENSORA_BENCHMARKS=OFF")
  endif()
endif()
