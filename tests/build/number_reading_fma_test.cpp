// The JSON reader built with the processor's fused multiply-add allowed (-mfma) must still read
// numbers as the plain build does: each value below is one the reader gives exactly as strtod, and
// several of them (1.91, 0.77, ...) come out one unit in the last place off when the compiler fuses
// the reader's digit steps. Only the reader's own sources are built with -mfma; this file is not,
// so the processor check runs before any fused instruction can.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/json_arena.h"
#include "foundation/json_reader.h"

namespace {

bool processorHasFma() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("fma");
#else
  return true;  // where the instruction set always has it, the reader is built without a switch
#endif
}

double readJsonNumber(const std::string& number) {
  std::string text = number + " ";
  JsonArena arena;
  JsonValue value;
  char* end = nullptr;
  EXPECT_EQ(KVR::parseJson(text.data(), &end, value, arena), JsonParseResult::Ok) << number;
  return value.number;
}

TEST(NumberReadingWithFma, ReadsEveryNumberAsWithoutIt) {
  if (!processorHasFma()) GTEST_SKIP() << "the processor has no fused multiply-add";
  const char* numbers[] = {"1.91",  "0.77",  "0.777",  "0.973",  "1.98",   "1.707",  "1.721", "1.735",
                           "1.749", "1.924", "1.938",  "1.952",  "1.966",  "1.994",  "0.5",   "-3.25",
                           "100",   "2.5e3", "12.345", "47.3769", "0.462", "20.924", "9.686", "5.203"};
  for (const char* number : numbers) {
    EXPECT_EQ(readJsonNumber(number), std::strtod(number, nullptr)) << number;
  }
}

}  // namespace
