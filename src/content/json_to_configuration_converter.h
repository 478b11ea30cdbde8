// __KVRJsonToConfigurationConverter: turns a configuration document of the content store or the offline
// package into configurations: one for the client, one per site, one per building, each a fresh,
// non-mutable configuration of its level read by the configuration subsystem. A site or building given
// twice keeps its first configuration. One converter per document, on its caller's thread.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "content/json_base_converter.h"

class __KVRConfiguration;

class __KVRJsonToConfigurationConverter : public __KVRJsonBaseConverter {
 public:
  // Null until the document's global data was read.
  std::shared_ptr<__KVRConfiguration> _globalConfiguration;
  // By (site, building), ascending.
  std::map<std::pair<int, int>, std::shared_ptr<__KVRConfiguration>> _buildingConfigurations;
  // By site, ascending.
  std::map<int, std::shared_ptr<__KVRConfiguration>> _siteConfigurations;

 protected:
  bool parseGlobalData(const JsonValue& data) override;
  bool parseSiteData(const JsonValue& site, int siteId) override;
  bool parseBuildingData(const JsonValue& data, int siteId, int buildingId) override;
};
