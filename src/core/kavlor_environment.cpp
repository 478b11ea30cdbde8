#include "core/kavlor_environment.h"

namespace KVR {

namespace {

struct EnvironmentTexts {
  std::string name;
  std::string storageSuffix;
};

// Indexed by the environment value.
const EnvironmentTexts kEnvironments[] = {
    {"Internal", "-int"}, {"Development", "-dev"}, {"QA", "-qa"}, {"PreProduction", "-pre"}, {"Production", ""},
};
constexpr int kEnvironmentCount = sizeof(kEnvironments) / sizeof(kEnvironments[0]);

const std::string kNone;

const EnvironmentTexts* textsOf(__KavlorEnvironment environment) {
  int value = static_cast<int>(environment);
  return value >= 0 && value < kEnvironmentCount ? &kEnvironments[value] : nullptr;
}

}  // namespace

const std::string& environmentName(__KavlorEnvironment environment) {
  const EnvironmentTexts* texts = textsOf(environment);
  return texts ? texts->name : kNone;
}

const std::string& environmentStorageSuffix(__KavlorEnvironment environment) {
  const EnvironmentTexts* texts = textsOf(environment);
  return texts ? texts->storageSuffix : kNone;
}

}  // namespace KVR
