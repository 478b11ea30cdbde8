// A configuration manager whose global configuration is one mutable configuration that the test
// changes in place.
#pragma once

#include <memory>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"

namespace KVR::test {

class FakeConfigurationManager : public __KVRConfigurationManager {
 public:
  FakeConfigurationManager() : __KVRConfigurationManager(nullptr, nullptr, "") {}
  std::shared_ptr<__KVRConfiguration> getGlobalConfiguration() const override { return _configuration; }

  std::shared_ptr<__KVRConfiguration> _configuration = std::make_shared<__KVRConfiguration>(true);
};

}  // namespace KVR::test
