// The backend environments. The value chooses the client credential of device registration and the
// suffix that ends the names of the database file, the offline directory and the offline content
// package. The name and suffix tables are constants, readable from any thread.
#pragma once

#include <string>

enum class __KavlorEnvironment : int {
  Internal = 0,
  Development = 1,
  QA = 2,
  PreProduction = 3,
  Production = 4,
};

namespace KVR {

// "Internal", "Development", "QA", "PreProduction", "Production"; empty for any other value.
const std::string& environmentName(__KavlorEnvironment environment);

// "-int", "-dev", "-qa", "-pre", and empty for Production and for any other value.
const std::string& environmentStorageSuffix(__KavlorEnvironment environment);

}  // namespace KVR
