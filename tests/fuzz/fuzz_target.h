#pragma once
// Every fuzz target defines this one function; libFuzzer calls it with generated inputs, and
// replay_main.cc with the files of the target's corpus in the normal test run.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A check that holds for every input; a failure aborts, which both drivers report.
#define FUZZ_CHECK(condition)           \
  do {                                  \
    if (!(condition)) __builtin_trap(); \
  } while (0)
