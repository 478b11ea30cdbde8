// Reads arbitrary bytes as configuration JSON, as the base configuration file and the downloaded
// configurations are read, then checks that the result is a complete configuration whose stored form
// reads back equal and whose sections keep their registry of items consistent.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "configuration/configuration.h"
#include "foundation/json_reader.h"
#include "foundation/log.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void checkSection(const std::shared_ptr<__KVRConfigurationSection>& section) {
  check(section != nullptr);
  size_t typed = section->_integerValues.size() + section->_floatValues.size() + section->_stringValues.size() +
                 section->_booleanValues.size() + section->_stringListValues.size();
  check(typed == section->_isReadOnly.size());
  check(!section->_isMutable);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KVR::loggerLevel.store(6);  // the readers log every refused member; keep the run fast
  std::vector<char> buffer(data, data + size);
  buffer.push_back('\0');
  JsonArena arena;
  JsonValue root;
  char* end = nullptr;
  if (KVR::parseJson(buffer.data(), &end, root, arena) != JsonParseResult::Ok) return 0;

  auto configuration = std::make_shared<__KVRConfiguration>(root, 3, -999999);
  for (const auto& section :
       {configuration->_positionManager, configuration->_sdk, configuration->_geofenceManager,
        configuration->_locationSharing, configuration->_pathManager, configuration->_poiManager,
        configuration->_userInterface, configuration->_dataManager, configuration->_appStateManager,
        configuration->_augmentingReality, configuration->_analytics, configuration->_product}) {
    checkSection(section);
  }
  check(configuration->_siteId == 3);

  std::stringstream stream;
  check(KVR::serialize(stream, configuration));
  std::shared_ptr<__KVRConfiguration> copy;
  check(KVR::deserialize(stream, copy) && copy != nullptr);
  check(*copy == *configuration);

  std::shared_ptr<__KVRConfiguration> merged = std::make_shared<__KVRConfiguration>(false)->merge(configuration);
  check(*merged == *configuration);  // a parsed configuration is the defaults plus what it sets
  return 0;
}
