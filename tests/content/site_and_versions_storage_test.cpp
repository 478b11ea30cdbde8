/*
 * Stores sites and versions in one data storage, reads them back, then damages the stored bytes on
 * purpose. A damaged read returns the part it could read, logs a warning and removes the stored
 * entry. For sites the versions rows go as well, so both storages have to share the same data
 * storage for the effect to be seen.
 */
#include "content/site_storage.h"
#include "content/versions_storage.h"

#include <gtest/gtest.h>

#include "site_content_fixture.h"

namespace {

using KVR::LogLevel;

class SiteAndVersionsStorageTest : public KVR::test::SiteContentFixture {
 protected:
  // Counts in the table itself, because getVersions() returns an object even when there is no row.
  size_t versionRows() { return dataStorage->sqliteStorage().select("versions", "*", "").size(); }

  // Both are built with the fixture object, before SetUp() runs, so the base class must have
  // dataStorage ready by then.
  __KVRSiteStorage sites{dataStorage};
  __KVRVersionsStorage versions{dataStorage};
};

TEST_F(SiteAndVersionsStorageTest, SitesAreReadBackAndDamagedListsClearTheVersions) {
  EXPECT_TRUE(sites.getSites().empty());
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Sites are empty"));

  storeSites(KVR::test::campusDocument());
  auto stored = sites.getSites();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->_buildings.size(), 2u);

  // Two sites stored, the second one cut short: the first comes back, the entry and the versions go.
  std::vector<std::shared_ptr<__KVRSite>> two = {stored[0], std::make_shared<__KVRSite>(7, "", "Other")};
  std::string bytes = KVR::serializeToString(two);
  // The last 6 bytes belong to the second site, so the first is still whole.
  dataStorage->setKeyValueStore("Sites", bytes.substr(0, bytes.size() - 6));
  // Puts a row in place first; otherwise the count of 0 at the end would prove nothing.
  versions.setVersions(-999999, __KVRDataTypeVersions());
  ASSERT_EQ(versionRows(), 1u);
  auto partial = sites.getSites();
  ASSERT_EQ(partial.size(), 1u);
  EXPECT_EQ(partial[0]->_internalIdentifier, 42);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Deserialization failed for Sites"));
  EXPECT_TRUE(dataStorage->getKeyValueStore("Sites").empty());
  EXPECT_EQ(versionRows(), 0u);
}

TEST_F(SiteAndVersionsStorageTest, VersionsPerSite) {
  __KVRDataTypeVersions empty = versions.getVersions(-999999);
  EXPECT_EQ(empty._siteId, -999999);
  EXPECT_TRUE(empty._globalVersions.empty());
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "No versions found for GLOBAL"));
  versions.getVersions(12);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "No versions found for siteId = 12"));

  __KVRDataTypeVersions site;
  site._siteId = 42;
  site._cdnUrl = "https://c/";
  site._buildingVersions[101]._typeVersions[__KVRDataType::Poi] = 100;
  versions.setVersions(42, site);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Setting versions to {__KVRDataTypeVersions: siteId=42"));
  site._cdnUrl = "https://d/";
  versions.setVersions(42, site);  // replaces the site's row
  EXPECT_EQ(versionRows(), 1u);
  __KVRDataTypeVersions read = versions.getVersions(42);
  EXPECT_EQ(read._cdnUrl, "https://d/");
  EXPECT_EQ(read._buildingVersions.at(101)._typeVersions.at(__KVRDataType::Poi), 100);

  // A row that does not read back is deleted; what was read of it is returned.
  const std::string whole = KVR::serializeToString(site);
  // setVersions() takes a whole object, so a cut row has to be put into the table directly.
  __KVRSqliteRow row{{"siteId", __KVRSqliteStorageValue::fromInteger(42)},
                     {"data", __KVRSqliteStorageValue::fromBytes(whole.substr(0, 9))}};
  dataStorage->sqliteStorage().insert("versions", row);
  __KVRDataTypeVersions damaged = versions.getVersions(42);
  EXPECT_EQ(damaged._siteId, 42);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Deserialization failed for siteId = 42"));
  EXPECT_EQ(versionRows(), 0u);
}

}  // namespace
