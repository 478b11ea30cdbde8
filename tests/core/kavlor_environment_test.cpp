/*
 * Looks up the name and storage suffix of raw integers, five known and two outside the range, and
 * reports the integer when a lookup differs.
 */
#include "core/kavlor_environment.h"

#include <gtest/gtest.h>

namespace {

TEST(KavlorEnvironment, EachValueHasItsNameAndStorageSuffix) {
  struct Case {
    int value;
    const char* name;
    const char* suffix;
  };
  // Production's empty suffix equals that of an unknown value, so only the name tells them apart.
  const Case cases[] = {
      {0, "Internal", "-int"},      {1, "Development", "-dev"}, {2, "QA", "-qa"},
      {3, "PreProduction", "-pre"}, {4, "Production", ""},
      // Values outside the table (the Java ordinal is stored unchecked) have neither.
      {5, "", ""},                  {-1, "", ""},
  };
  for (const auto& c : cases) {
    auto environment = static_cast<__KavlorEnvironment>(c.value);
    EXPECT_EQ(KVR::environmentName(environment), c.name) << c.value;
    EXPECT_EQ(KVR::environmentStorageSuffix(environment), c.suffix) << c.value;
  }
}

}  // namespace
