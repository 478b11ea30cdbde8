// The parameters of a core object that starts against a backend with a development client: its files
// and offline package in one directory, fixed client and device identifiers.
#pragma once

#include <string>

#include "core/kavlor_params.h"

namespace KVR::test {

inline __KavlorParams backendParams(const std::string& filesDirectory, const std::string& baseUrl,
                                    const std::string& deviceIdentifier, const std::string& developmentSecret) {
  __KavlorParams params;
  params._internalFilesPath = filesDirectory;
  params._offlineContentPath = filesDirectory;
  params._baseUrl = baseUrl;
  params._clientInternalIdentifier = "client-1";
  params._deviceIdentifier = deviceIdentifier;
  params._environment = __KavlorEnvironment::Development;
  params._clientCredentials[static_cast<int>(__KavlorEnvironment::Development)] = developmentSecret;
  return params;
}

}  // namespace KVR::test
