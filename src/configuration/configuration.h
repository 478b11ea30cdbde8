// One complete configuration of the library: a section of typed items for each of twelve components,
// and the site and building it belongs to (-999999 for none). The same class serves every scope: the
// defaults, the base configuration file, the client, site and building configurations downloaded
// from the backend, the app's runtime configuration and the effective configuration of a building.
//
// Configurations are built on one thread and then shared read-only through std::shared_ptr: merging
// and parsing build new objects and new sections, never write into shared ones. No lock.
//
// The sections are held as __KVRConfigurationSection: the section classes only register items, and
// the stored form reads every section back as a plain section (class identifier 42).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "configuration/configuration_section.h"
#include "foundation/json_reader.h"
#include "foundation/number_conversion.h"
#include "foundation/serialization.h"

class __KVRConfiguration {
 public:
  static constexpr __KVRSerializedType kSerializedType = 43;
  static constexpr int32_t kNoIdentifier = KVR::kUnsetInteger;

  // The twelve sections at their defaults, each with isMutable; no site, no building. The stored
  // form's factory builds the default one, which is not mutable.
  explicit __KVRConfiguration(bool isMutable = false);
  // Non-mutable defaults, then parseConfiguration.
  __KVRConfiguration(const JsonValue& json, int siteId, int buildingId);

  // Fills this configuration from configuration JSON: the scope object (the value of a wrapper key
  // "globalConfiguration", "siteConfiguration" or "buildingConfiguration", else the document itself)
  // holds one object per section under the section's key, and SDK items may stand in the scope object
  // itself, where they win over those of "sdkConfiguration". Keys are trimmed and compared without
  // regard to ASCII case; unknown ones are logged at verbose level. Never fails as a whole.
  void parseConfiguration(const JsonValue& json, int siteId, int buildingId);

  // A new configuration whose every section is this one's merged with other's (other's set items
  // win); other's empty sections change nothing. The identifiers are other's.
  std::shared_ptr<__KVRConfiguration> merge(const std::shared_ptr<__KVRConfiguration>& other) const;

  // The configuration record: stamp ("__KVRConfiguration" + 15), the twelve section slots, then
  // _buildingId and _siteId. Reading replaces each section by the stored one.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);

  std::shared_ptr<__KVRConfigurationSection> _positionManager;
  std::shared_ptr<__KVRConfigurationSection> _sdk;
  std::shared_ptr<__KVRConfigurationSection> _geofenceManager;
  std::shared_ptr<__KVRConfigurationSection> _locationSharing;
  std::shared_ptr<__KVRConfigurationSection> _pathManager;
  std::shared_ptr<__KVRConfigurationSection> _poiManager;
  std::shared_ptr<__KVRConfigurationSection> _userInterface;
  std::shared_ptr<__KVRConfigurationSection> _dataManager;
  std::shared_ptr<__KVRConfigurationSection> _appStateManager;
  std::shared_ptr<__KVRConfigurationSection> _augmentingReality;
  std::shared_ptr<__KVRConfigurationSection> _analytics;
  std::shared_ptr<__KVRConfigurationSection> _product;
  int32_t _buildingId;
  int32_t _siteId;
};

// The twelve sections by the section equality (an empty slot equals only an empty one), then the
// identifiers; _sdk and _positionManager are compared first.
bool operator==(const __KVRConfiguration& a, const __KVRConfiguration& b);
inline bool operator!=(const __KVRConfiguration& a, const __KVRConfiguration& b) { return !(a == b); }

namespace KVR {

// Enters the section (42) and the configuration (43) in the class registry of the binary form.
// Idempotent; the configuration's constructor calls it, so every reader of stored configurations,
// which starts from a constructed configuration, finds both.
void registerConfigurationSerializedTypes();

}  // namespace KVR
