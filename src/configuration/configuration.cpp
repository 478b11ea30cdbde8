/*
 * Builds a configuration from defaults or JSON, lays one over another, stores it and compares two.
 * Two constant tables of pointers to members carry the work: one walks the sections in stored
 * order for construction, merging, storage and comparison, the other maps JSON keys to sections
 * for parsing. A section's slot is changed by installing another section object, so a section
 * shared with another configuration keeps its contents. A new section needs a line in both tables,
 * or it is left out of the walks or cannot be reached from JSON.
 */
#include "configuration/configuration.h"

#include "configuration/analytics_configuration.h"
#include "configuration/app_state_manager_configuration.h"
#include "configuration/augmenting_reality_configuration.h"
#include "configuration/data_manager_configuration.h"
#include "configuration/geofence_manager_configuration.h"
#include "configuration/location_sharing_configuration.h"
#include "configuration/path_manager_configuration.h"
#include "configuration/poi_manager_configuration.h"
#include "configuration/position_manager_configuration.h"
#include "configuration/product_configuration.h"
#include "configuration/sdk_configuration.h"
#include "configuration/user_interface_configuration.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"

namespace {

// Goes into the stamp, which is handled before the first slot of the record.
constexpr uint32_t kConfigurationRevision = 15;

using Section = __KVRConfigurationSection;
using SectionMember = std::shared_ptr<Section> __KVRConfiguration::*;
using SectionMaker = std::shared_ptr<Section> (*)(bool isMutable);

// Gives the section classes makers of one signature, so that a constexpr table can hold them as
// plain function pointers. The shared pointer is created for the concrete class and then
// converted, so it still destroys the object as that class.
template <typename SectionClass>
std::shared_ptr<Section> makeSection(bool isMutable) {
  return std::make_shared<SectionClass>(isMutable);
}

// The name labels the member in the stored record; the pointer to member lets one loop reach the
// same slot in different configurations, as merge does with three at once.
struct SectionSlot {
  const char* memberName;
  SectionMember member;
  SectionMaker make;
};

// In member order, which is also the order of the stored record.
constexpr SectionSlot kSlots[] = {
    {"_positionManager", &__KVRConfiguration::_positionManager,
     &makeSection<__KVRPositionManagerConfiguration>},
    {"_sdk", &__KVRConfiguration::_sdk, &makeSection<__KVRSdkConfiguration>},
    {"_geofenceManager", &__KVRConfiguration::_geofenceManager,
     &makeSection<__KVRGeofenceManagerConfiguration>},
    {"_locationSharing", &__KVRConfiguration::_locationSharing,
     &makeSection<__KVRLocationSharingConfiguration>},
    {"_pathManager", &__KVRConfiguration::_pathManager, &makeSection<__KVRPathManagerConfiguration>},
    {"_poiManager", &__KVRConfiguration::_poiManager, &makeSection<__KVRPoiManagerConfiguration>},
    {"_userInterface", &__KVRConfiguration::_userInterface, &makeSection<__KVRUserInterfaceConfiguration>},
    {"_dataManager", &__KVRConfiguration::_dataManager, &makeSection<__KVRDataManagerConfiguration>},
    {"_appStateManager", &__KVRConfiguration::_appStateManager,
     &makeSection<__KVRAppStateManagerConfiguration>},
    {"_augmentingReality", &__KVRConfiguration::_augmentingReality,
     &makeSection<__KVRAugmentingRealityConfiguration>},
    {"_analytics", &__KVRConfiguration::_analytics, &makeSection<__KVRAnalyticsConfiguration>},
    {"_product", &__KVRConfiguration::_product, &makeSection<__KVRProductConfiguration>},
};

// Several keys may lead to one member: "positionManagerConfiguration" and "positionConfiguration"
// both fill _positionManager. When a document has both, the one standing later in it wins,
// whatever their order here.
struct SectionKey {
  const char* jsonKey;
  SectionMember member;
  SectionMaker make;
};

// The keys of the sections in configuration JSON, in the order they are compared.
constexpr SectionKey kSectionKeys[] = {
    {"positionManagerConfiguration", &__KVRConfiguration::_positionManager,
     &makeSection<__KVRPositionManagerConfiguration>},
    {"positionConfiguration", &__KVRConfiguration::_positionManager,
     &makeSection<__KVRPositionManagerConfiguration>},
    {"sdkConfiguration", &__KVRConfiguration::_sdk, &makeSection<__KVRSdkConfiguration>},
    {"geofenceManagerConfiguration", &__KVRConfiguration::_geofenceManager,
     &makeSection<__KVRGeofenceManagerConfiguration>},
    {"pathManagerConfiguration", &__KVRConfiguration::_pathManager,
     &makeSection<__KVRPathManagerConfiguration>},
    {"poiManagerConfiguration", &__KVRConfiguration::_poiManager, &makeSection<__KVRPoiManagerConfiguration>},
    {"dataManagerConfiguration", &__KVRConfiguration::_dataManager,
     &makeSection<__KVRDataManagerConfiguration>},
    {"userInterfaceConfiguration", &__KVRConfiguration::_userInterface,
     &makeSection<__KVRUserInterfaceConfiguration>},
    {"locationSharingConfiguration", &__KVRConfiguration::_locationSharing,
     &makeSection<__KVRLocationSharingConfiguration>},
    {"appStateManagerConfiguration", &__KVRConfiguration::_appStateManager,
     &makeSection<__KVRAppStateManagerConfiguration>},
    {"augmentingRealityConfiguration", &__KVRConfiguration::_augmentingReality,
     &makeSection<__KVRAugmentingRealityConfiguration>},
    {"analyticsConfiguration", &__KVRConfiguration::_analytics, &makeSection<__KVRAnalyticsConfiguration>},
    {"productConfiguration", &__KVRConfiguration::_product, &makeSection<__KVRProductConfiguration>},
};

constexpr const char* kWrapperKeys[] = {"globalConfiguration", "buildingConfiguration", "siteConfiguration"};

// Only key is trimmed, so expected must be written without surrounding blanks. " SDKConfiguration
// " matches "sdkConfiguration".
bool keyMatches(const char* key, const char* expected) {
  return __KVRStringHelper::equalsIgnoreCase(__KVRStringHelper::trim(key).c_str(), expected);
}

bool isWrapperKey(const char* key) {
  for (const char* wrapper : kWrapperKeys) {
    if (keyMatches(key, wrapper)) return true;
  }
  return false;
}

// The result points into the constant table and stays valid for the life of the program; null
// means an unknown key.
const SectionKey* findSectionKey(const char* key) {
  for (const SectionKey& section : kSectionKeys) {
    if (keyMatches(key, section.jsonKey)) return &section;
  }
  return nullptr;
}

// Members of values that are not objects are never walked: an array's elements and a string's text
// carry no keys.
const JsonEntry* membersOf(const JsonValue& value) {
  return value.type == JsonValueType::Object ? value.firstEntry() : nullptr;
}

// The value of the last wrapper key of the document, or the document itself when it has none.
const JsonValue& scopeOf(const JsonValue& document) {
  const JsonValue* scope = &document;
  // The walk goes on after a match, so with "globalConfiguration" followed by "siteConfiguration"
  // the latter's value is the scope, and everything beside it in the document is ignored. Wrappers
  // are sought at the top level only, not inside one another.
  for (const JsonEntry* entry = membersOf(document); entry; entry = entry->next) {
    if (entry->key && isWrapperKey(entry->key)) scope = &entry->value;
  }
  return *scope;
}

bool sameSection(const std::shared_ptr<Section>& a, const std::shared_ptr<Section>& b) {
  // Settles the cases with an empty pointer first, since the next line dereferences both.
  if (!a || !b) return !a && !b;
  return *a == *b;
}

// Entered into the registry when the library is loaded, for readers that see bytes before any
// configuration was constructed.
const bool kSerializedTypesRegistered = (KVR::registerConfigurationSerializedTypes(), true);

}  // namespace

void KVR::registerConfigurationSerializedTypes() {
  // The local static makes the registration run once, even with several threads calling, and also
  // when the first call comes from another file's static initialisation. The configuration type is
  // entered only if entering the section type returned true.
  static const bool registered =
      KVR::registerSerializedType<__KVRConfigurationSection>(__KVRConfigurationSection::kSerializedType) &&
      KVR::registerSerializedType<__KVRConfiguration>(__KVRConfiguration::kSerializedType);
  (void)registered;
  (void)kSerializedTypesRegistered;
}

__KVRConfiguration::__KVRConfiguration(bool isMutable) : _buildingId(kNoIdentifier), _siteId(kNoIdentifier) {
  KVR::registerConfigurationSerializedTypes();
  // Fills each slot, so a newly constructed configuration has no empty section. Empty ones can
  // still appear later, as the members are public, which is why merging and comparing test for
  // them.
  for (const SectionSlot& slot : kSlots) this->*slot.member = slot.make(isMutable);
}

// The defaults are in place before parsing, so a section that the JSON does not mention keeps its
// default items instead of being empty.
__KVRConfiguration::__KVRConfiguration(const JsonValue& json, int siteId, int buildingId)
    : __KVRConfiguration(false) {
  parseConfiguration(json, siteId, buildingId);
}

void __KVRConfiguration::parseConfiguration(const JsonValue& json, int siteId, int buildingId) {
  const JsonValue& scope = scopeOf(json);
  // SDK items may stand in the scope object itself; the SDK section skips the section keys silently.
  std::shared_ptr<Section> scopeSdk = makeSection<__KVRSdkConfiguration>(false);
  scopeSdk->loadFromJson(scope);
  // Unlike the other sections, this one is replaced even when the JSON has no SDK items: parsing
  // into a configuration that was already filled drops its earlier SDK section, while other
  // sections absent from the JSON stay as they were.
  _sdk = scopeSdk;
  for (const JsonEntry* entry = membersOf(scope); entry; entry = entry->next) {
    if (!entry->key) continue;
    const SectionKey* sectionKey = findSectionKey(entry->key);
    if (!sectionKey) {
      KVR_LOG_VERBOSE("[Top Level configuration] Ignoring configuration key '%s'", entry->key);
      continue;
    }
    // Loads into a new section, not the present one. A repeated key therefore replaces the earlier
    // section as a whole: if the first "pathManagerConfiguration" sets one item and the second
    // sets another, only the second item remains set.
    std::shared_ptr<Section> loaded = sectionKey->make(false);
    loaded->loadFromJson(entry->value);
    // The SDK section has two sources and is merged instead of replaced. If an item is 5 in the
    // scope object and 7 in "sdkConfiguration", the result is 5; without the scope-level item it
    // is 7, and a second "sdkConfiguration" giving 9 does not change that.
    if (sectionKey->member == &__KVRConfiguration::_sdk) {
      // Under what is there already, so that the scope-level items (and an earlier duplicate) win.
      _sdk = loaded->merge(_sdk);
    } else {
      this->*sectionKey->member = loaded;
    }
  }
  // The identifiers come from the caller; none are read from the JSON here.
  _siteId = siteId;
  _buildingId = buildingId;
}

std::shared_ptr<__KVRConfiguration> __KVRConfiguration::merge(
    const std::shared_ptr<__KVRConfiguration>& other) const {
  // Copies the pointers, so at first the result shares its sections with this configuration. The
  // loop then swaps pointers in the result only. With a null other the result keeps this
  // configuration's sections and identifiers.
  auto merged = std::make_shared<__KVRConfiguration>(*this);
  if (!other) return merged;
  for (const SectionSlot& slot : kSlots) {
    const std::shared_ptr<Section>& mine = this->*slot.member;
    const std::shared_ptr<Section>& theirs = other.get()->*slot.member;
    // An empty slot in other leaves this configuration's section in the result, still shared
    // between the two.
    if (!theirs) continue;
    // A copy, never other's own section: other may be a mutable configuration that its owner changes later.
    merged.get()->*slot.member = mine ? mine->merge(theirs) : std::make_shared<Section>(*theirs);
  }
  // Taken over even when other has none: merging a configuration of site 12 with one whose site is
  // -999999 gives -999999. In a chain of merges the last layer decides.
  merged->_buildingId = other->_buildingId;
  merged->_siteId = other->_siteId;
  return merged;
}

// One body serves both directions, so reading and writing cannot disagree on the order of members.
// It stops at the first failure; when reading, slots handled before that have already been
// replaced, so after false the object may be a mixture of old and stored sections.
bool __KVRConfiguration::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRConfiguration", kConfigurationRevision);
  if (!record.stamp()) return false;
  for (const SectionSlot& slot : kSlots) {
    if (!record.member(slot.memberName, this->*slot.member)) return false;
  }
  // The building stands before the site in the record, and the && keeps that order.
  return record.member("_buildingId", _buildingId) && record.member("_siteId", _siteId);
}

bool operator==(const __KVRConfiguration& a, const __KVRConfiguration& b) {
  if (!sameSection(a._sdk, b._sdk) || !sameSection(a._positionManager, b._positionManager)) return false;
  for (const SectionSlot& slot : kSlots) {
    // These two were compared above; skipping them saves a second comparison and does not affect
    // the result.
    if (slot.member == &__KVRConfiguration::_sdk || slot.member == &__KVRConfiguration::_positionManager)
      continue;
    if (!sameSection(a.*slot.member, b.*slot.member)) return false;
  }
  // Identifiers count as content: two configurations with equal items but different sites are
  // unequal, and the configuration manager then treats the one as a change from the other.
  return a._siteId == b._siteId && a._buildingId == b._buildingId;
}
