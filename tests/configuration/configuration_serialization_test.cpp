/*
 * Checks the stored byte form of a configuration by writing samples, patching or cutting the bytes
 * at known offsets, and reading them back. sample() builds the input from JSON, writtenText() goes
 * through the general serializer, and record() and readRecord() handle the configuration's own
 * record without the shared-pointer header. That record is a stamp, then the section slots, then
 * the building and site identifiers. Reading follows the same order, so a failure leaves the slots
 * and identifiers behind the failing point as they were.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "configuration/configuration.h"
#include "configuration/position_manager_configuration.h"
#include "configuration/product_configuration.h"
#include "foundation/serialization_registry.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::ParsedJson;
using Section = __KVRConfigurationSection;

// The value a configuration holds for an identifier that was not given; its bytes in the stream
// are C1 BD F0 FF.
constexpr int kUnsetId = -999999;

// Sets items in four sections to values that differ from their defaults, so that a lost item shows
// up in a comparison. Two names are aliases: arrivalThreshold stands for key 0 and
// wallAvoidanceOffset for key 13 of the path manager.
std::shared_ptr<__KVRConfiguration> sample(int siteId, int buildingId) {
  ParsedJson document(R"({"pathManagerConfiguration": {"arrivalThreshold": 2.5, "wallAvoidanceOffset": 1},
                          "sdkConfiguration": {"uuidList": ["a", "b"], "baseUrl": "https://b"},
                          "productConfiguration": {"productSwitch4": true},
                          "positionManagerConfiguration": {"beaconPowerLevel": 9}})");
  return std::make_shared<__KVRConfiguration>(document.value(), siteId, buildingId);
}

// The overload of serialize picks the form: a shared pointer gets its stamp and type number in
// front, a plain section starts with its own stamp.
template <typename T>
std::string writtenText(const T& value) {
  std::stringstream stream;
  EXPECT_TRUE(KVR::serialize(stream, value));
  return stream.str();
}

// Lowest byte first, whatever the host's byte order: 43 gives 2B 00 00 00. The cast to unsigned
// keeps the shift well defined for negative values such as -999999.
std::string int32Bytes(int32_t value) {
  std::string bytes;
  for (int index = 0; index < 4; ++index)
    bytes.push_back(static_cast<char>(static_cast<uint32_t>(value) >> (8 * index)));
  return bytes;
}

// The bytes must start with the configuration's own stamp, as record() writes them; output of
// writtenText() for a shared pointer has eight more bytes in front.
bool readRecord(const std::string& bytes, __KVRConfiguration& configuration) {
  std::stringstream stream(bytes);
  return configuration.serialization(__KVRSerializationOperation::Deserialize, stream);
}

// The record of the configuration alone (no shared-pointer header).
std::string record(__KVRConfiguration& configuration) {
  std::stringstream stream;
  EXPECT_TRUE(configuration.serialization(__KVRSerializationOperation::Serialize, stream));
  return stream.str();
}

TEST(ConfigurationRecord, StoredFormReadsBackEqual) {
  std::shared_ptr<__KVRConfiguration> original = sample(3, 8);
  std::string bytes = writtenText(original);
  EXPECT_EQ(bytes.substr(0, 4), int32Bytes(static_cast<int32_t>(KVR::kSharedPointerStamp)));
  // 43 is the type number of a configuration and 42 that of a section; the reader needs it here
  // because the target pointer is still null.
  EXPECT_EQ(bytes.substr(4, 4), int32Bytes(43));

  std::shared_ptr<__KVRConfiguration> copy;
  std::stringstream stream(bytes);
  ASSERT_TRUE(KVR::deserialize(stream, copy));
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, *original);
  EXPECT_EQ(copy->_siteId, 3);
  EXPECT_EQ(copy->_buildingId, 8);
  // The switch is false by default and the fallback is false too, so true can only come from the
  // stored item.
  EXPECT_TRUE(copy->_product->get(copy->_product->_booleanValues, __KVRProductConfiguration::kProductSwitch4, false));
}

TEST(ConfigurationRecord, StampsAndIdentifiersAreInPlace) {
  // Four different bytes in the site identifier make a wrong byte order visible, and the unset
  // building identifier makes a swap of the two visible.
  std::shared_ptr<__KVRConfiguration> site = sample(0x01020304, kUnsetId);
  std::string bytes = record(*site);
  EXPECT_EQ(bytes.substr(0, 4), int32Bytes(static_cast<int32_t>(KVR::checksum32("__KVRConfiguration") + 15)));
  // The first slot starts right after the four-byte configuration stamp: pointer stamp at 4, type
  // number at 8, section stamp at 12. Other tests patch the bytes at these offsets.
  EXPECT_EQ(bytes.substr(4, 4), int32Bytes(static_cast<int32_t>(KVR::kSharedPointerStamp)));
  EXPECT_EQ(bytes.substr(8, 4), int32Bytes(42));
  EXPECT_EQ(bytes.substr(12, 4),
            int32Bytes(static_cast<int32_t>(KVR::checksum32("__KVRConfigurationSection") + 7)));
  // The building identifier precedes the site identifier, and nothing follows.
  EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string("\xC1\xBD\xF0\xFF\x04\x03\x02\x01", 8));
}

TEST(ConfigurationRecord, EmptySectionIsElevenEmptyContainers) {
  auto empty = std::make_shared<Section>();
  std::string bytes = writtenText(*empty);
  // The sum is 101 bytes. An empty container costs eight, its stamp and its count, so adding or
  // dropping one in the section's record moves the size by eight and must go with a new section
  // revision.
  EXPECT_EQ(bytes.size(), 4u + (4u + 4u) + 1u + 11u * 8u);
}

TEST(ConfigurationRecord, EmptyStreamFailsWithoutAMessage) {
  LogCapture log;
  __KVRConfiguration configuration(false);
  EXPECT_FALSE(readRecord("", configuration));
  // A stream with no bytes is reported by the return value alone, unlike a record that breaks off
  // later, which also logs the field.
  EXPECT_TRUE(log.lines().empty());
}

TEST(ConfigurationRecord, AnotherRevisionFailsBeforeAnySlotIsTouched) {
  std::shared_ptr<__KVRConfiguration> original = sample(kUnsetId, kUnsetId);
  std::string bytes = record(*original);
  bytes.replace(0, 4, int32Bytes(static_cast<int32_t>(KVR::checksum32("__KVRConfiguration") + 14)));
  __KVRConfiguration target(false);
  // Holding the old section keeps it alive, so the pointer comparison below proves that the slot
  // still has the same object and not an equal new one.
  std::shared_ptr<Section> positionBefore = target._positionManager;
  LogCapture log;
  EXPECT_FALSE(readRecord(bytes, target));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Serialization version mismatch"));
  EXPECT_EQ(target._positionManager, positionBefore);
}

TEST(ConfigurationRecord, ASectionOfAnotherRevisionCannotBeRead) {
  std::shared_ptr<__KVRConfiguration> original = sample(kUnsetId, kUnsetId);
  std::string bytes = record(*original);
  // Offset 12 is the stamp of the first slot's section. Four bytes replace four, so the rest of
  // the record stays in place and the revision is the sole difference.
  bytes.replace(12, 4, int32Bytes(static_cast<int32_t>(KVR::checksum32("__KVRConfigurationSection") + 6)));
  __KVRConfiguration target(false);
  LogCapture log;
  EXPECT_FALSE(readRecord(bytes, target));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Failed to de-serialize _positionManager"));
}

TEST(ConfigurationRecord, StreamEndingInTheFifthSlotLeavesTheLaterSlotsAlone) {
  std::shared_ptr<__KVRConfiguration> original = sample(kUnsetId, kUnsetId);
  // Starts at 4 for the configuration's stamp; the loop then adds the full size of the first four
  // slots, headers included.
  size_t cut = 4;
  for (const auto& slot :
       {original->_positionManager, original->_sdk, original->_geofenceManager, original->_locationSharing}) {
    cut += writtenText(slot).size();
  }
  // Forty bytes reach past the slot header, the section stamp and the identifier, but not to the
  // end of the section.
  cut += 40;  // inside the path manager's slot
  std::string bytes = record(*original).substr(0, cut);

  __KVRConfiguration target(false);
  target._siteId = 11;
  // The copy shares its section pointers with the target, so comparing pointers later tells a
  // replaced slot from an untouched one.
  __KVRConfiguration before = target;
  LogCapture log;
  EXPECT_FALSE(readRecord(bytes, target));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Failed to de-serialize _pathManager"));
  EXPECT_EQ(*target._positionManager, *original->_positionManager);
  EXPECT_EQ(*target._locationSharing, *original->_locationSharing);
  // A slot that was read gets a new section object; the old one is not filled in place.
  EXPECT_NE(target._positionManager, before._positionManager);
  ASSERT_TRUE(target._pathManager);
  EXPECT_EQ(target._pathManager->_identifier, "PathManager");  // read up to the failing field
  EXPECT_NE(*target._pathManager, *original->_pathManager);
  EXPECT_EQ(target._poiManager, before._poiManager);
  EXPECT_EQ(target._product, before._product);
  // The identifiers come last in the record, so a failure in a slot never reaches them.
  EXPECT_EQ(target._siteId, 11);
}

TEST(ConfigurationRecord, EmptySlotsStayEmptyAndTheReadGoesOn) {
  std::shared_ptr<__KVRConfiguration> original = sample(2, kUnsetId);
  original->_sdk.reset();
  __KVRConfiguration target(false);
  ASSERT_TRUE(readRecord(record(*original), target));
  // The target was built with an SDK section, so null here means the stored empty slot replaced
  // it.
  EXPECT_FALSE(target._sdk);
  EXPECT_EQ(*target._pathManager, *original->_pathManager);
  EXPECT_EQ(target._siteId, 2);
}

TEST(ConfigurationRecord, ASlotHoldingAConfigurationFailsAndIsLeftEmpty) {
  // A hand-made record whose first slot announces type 43. A slot takes sections, type 42, so the
  // read stops there, empties that slot and leaves the next one, _sdk, as built.
  std::string bytes = int32Bytes(static_cast<int32_t>(KVR::checksum32("__KVRConfiguration") + 15)) +
                      int32Bytes(static_cast<int32_t>(KVR::kSharedPointerStamp)) + int32Bytes(43) +
                      record(*sample(kUnsetId, kUnsetId));
  __KVRConfiguration target(false);
  LogCapture log;
  EXPECT_FALSE(readRecord(bytes, target));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Invalid type for deserialization 43"));
  EXPECT_FALSE(target._positionManager);
  EXPECT_TRUE(target._sdk);
}

TEST(ConfigurationRecord, ReadSectionsHoldExactlyTheStoredItems) {
  std::shared_ptr<__KVRConfiguration> original = sample(kUnsetId, kUnsetId);
  auto reduced = std::make_shared<Section>(*original->_positionManager);
  // Item 91 is taken out of the value, read-only and name maps, which makes the stored section
  // lack an item that a built one declares.
  reduced->_integerValues.erase(91);
  reduced->_isReadOnly.erase(91);
  reduced->_names.erase(91);
  original->_positionManager = reduced;

  std::shared_ptr<__KVRConfiguration> copy;
  std::stringstream stream(writtenText(original));
  ASSERT_TRUE(KVR::deserialize(stream, copy));
  LogCapture log;
  EXPECT_EQ(copy->_positionManager->get(copy->_positionManager->_integerValues,
                                                  __KVRPositionManagerConfiguration::kBeaconPowerLevel, -999999LL), -999999);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Config item with key 91 does not exist"));
  // The declared items reach a stored layer only through the merge with a built configuration.
  std::shared_ptr<__KVRConfiguration> effective = std::make_shared<__KVRConfiguration>(false)->merge(copy);
  // The fallback is 0, so 4 proves that the default came in from the built side; the sample's 9
  // was erased before writing.
  EXPECT_EQ(effective->_positionManager->get(effective->_positionManager->_integerValues,
                                                  __KVRPositionManagerConfiguration::kBeaconPowerLevel, 0LL), 4);
}

TEST(ConfigurationRecord, RegistryBuildsAnEmptySectionAndADefaultConfiguration) {
  KVR::registerConfigurationSerializedTypes();
  std::shared_ptr<Section> section = KVR::deserializationFactory<Section>(42);
  ASSERT_TRUE(section);
  // The factory's section has no items at all; the tables of the twelve concrete sections play no
  // part in it.
  EXPECT_EQ(*section, Section());
  std::shared_ptr<__KVRConfiguration> configuration = KVR::deserializationFactory<__KVRConfiguration>(43);
  ASSERT_TRUE(configuration);
  EXPECT_EQ(*configuration, __KVRConfiguration(false));
  std::shared_ptr<__KVRConfiguration> other = sample(kUnsetId, kUnsetId);
  EXPECT_TRUE(KVR::serializedTypeIsEqual(43, configuration.get(), configuration.get()));
  EXPECT_FALSE(KVR::serializedTypeIsEqual(43, configuration.get(), other.get()));
}

}  // namespace
