// The generic path of the data storage's typed operations, shown with the serialization test classes
// standing in for the content types.
#include "storage/stored_read.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "log_capture.h"
#include "serialization_test_types.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;
using KVR::test::TestCircle;
using KVR::test::TestLabel;
using KVR::test::TestPoint;
using KVR::test::TestShape;
using Shapes = std::vector<std::shared_ptr<TestShape>>;

__KVRSqliteStorageValue cell(int64_t value) { return __KVRSqliteStorageValue::fromInteger(value); }

std::string scopeCondition(int siteId, int buildingId) {
  return "buildingId=" + std::to_string(buildingId) + " AND siteId=" + std::to_string(siteId);
}

// Typed operations as each content type's own change adds them to the data storage: one read or one
// write on the generic path, with the rules of the type's row in the table of stored content.
struct TestContent {
  __KVRDataStorage& storage;

  // A list of shared objects per site, replaced whole; a failed read keeps the row (points of interest).
  Shapes getShapes(int siteId) {
    const std::string where = __KVRDataStorage::siteCondition(siteId);
    return storage.readStored<Shapes>(__KVRStoredRead::row("poisv2", where)
                                          .nothingFound("No poi found for " + where)
                                          .failed("Deserialization failed for " + where)
                                          .clearingVersions());
  }
  void setShapes(int siteId, const Shapes& shapes) {
    storage.replaceStored("poisv2", __KVRDataStorage::siteCondition(siteId), {{"siteId", cell(siteId)}}, shapes);
  }

  // One object per site in the pointer form; a failed read deletes the row (routing graph).
  std::unique_ptr<TestPoint> getPointer(int siteId) {
    const std::string where = __KVRDataStorage::siteCondition(siteId);
    return std::unique_ptr<TestPoint>(storage.readStored<TestPoint*>(
        __KVRStoredRead::row("graphs", where)
            .nothingFound("No graphs found in storage for " + __KVRDataStorage::siteLabel(siteId))
            .failed("Deserialization failed for site= " + std::to_string(siteId))
            .deletingRows(where)
            .clearingVersions(),
        nullptr));
  }
  void setPointer(int siteId, TestPoint* point) { storage.writeStored("graphs", {{"siteId", cell(siteId)}}, point); }

  // One object per site in its own form, as far as it was read (versions).
  TestPoint getOwn(int siteId) {
    const std::string where = __KVRDataStorage::siteCondition(siteId);
    return storage.readStored<TestPoint>(
        __KVRStoredRead::row("versions", where)
            .nothingFound("No versions found for " + __KVRDataStorage::siteLabel(siteId))
            .failed("Deserialization failed for " + __KVRDataStorage::siteLabel(siteId))
            .deletingRows(where)
            .keepingPartialValue());
  }
  void setOwn(int siteId, const TestPoint& point) {
    storage.writeStored("versions", {{"siteId", cell(siteId)}}, point);
  }

  // One shared object per site and building, starting from an object of its own (configuration).
  std::shared_ptr<TestShape> getScoped(int siteId, int buildingId) {
    auto initial = std::make_shared<TestCircle>();
    initial->_name = "initial";
    return storage.readStored<std::shared_ptr<TestShape>>(
        __KVRStoredRead::row("configuration", scopeCondition(siteId, buildingId))
            .nothingFound("No configuration found for siteId=" + std::to_string(siteId) +
                          " building=" + std::to_string(buildingId))
            .failed("Deserialization failed for buildingId= " + std::to_string(buildingId))
            .deletingRows("buildingId=" + std::to_string(buildingId))
            .clearingVersions()
            .keepingPartialValue(),
        initial);
  }
  void setScoped(int siteId, int buildingId, const std::shared_ptr<TestShape>& shape) {
    storage.writeStored("configuration", {{"buildingId", cell(buildingId)}, {"siteId", cell(siteId)}}, shape);
  }

  // A list in a key-value entry, as far as it was read (sites).
  Shapes getEntryShapes() {
    return storage.readStored<Shapes>(__KVRStoredRead::entry("Sites")
                                          .nothingFound("Sites are empty")
                                          .failed("Deserialization failed for Sites")
                                          .deletingEntry()
                                          .clearingVersions()
                                          .keepingPartialValue());
  }
  void setEntryShapes(const Shapes& shapes) { storage.writeStoredEntry("Sites", shapes); }

  // An object in its own form in a key-value entry; null when absent or unreadable (user session).
  std::shared_ptr<TestPoint> getEntryPoint() {
    const std::string key = "__storedUserSession";
    auto point = std::make_shared<TestPoint>();
    return storage.readStoredInto(__KVRStoredRead::entry(key)
                                      .nothingFound(key + " is empty")
                                      .failed("Failed to deserialize " + key)
                                      .deletingEntry(),
                                  *point)
               ? point
               : nullptr;
  }
  void setEntryPoint(const std::shared_ptr<TestPoint>& point) {
    point ? storage.writeStoredEntry("__storedUserSession", *point)
          : storage.deleteKeyValueStore("__storedUserSession");
  }

  // One row per object, each read on its own (mapped beacons).
  std::vector<std::shared_ptr<TestPoint>> getEach(const std::string& condition) {
    return storage.readEachStored<std::shared_ptr<TestPoint>>(__KVRStoredRead::row("mappedBeacons", condition)
                                                                  .nothingFound("No beacons found in storage")
                                                                  .failed("Beacons deserialization failed")
                                                                  .clearingVersions());
  }
  void addEach(int siteId, int buildingId, int level, const std::shared_ptr<TestPoint>& point) {
    storage.writeStored("mappedBeacons",
                        {{"buildingId", cell(buildingId)}, {"level", cell(level)}, {"siteId", cell(siteId)}}, point);
  }
};

std::shared_ptr<TestCircle> circle(const std::string& name, double radius) {
  auto made = std::make_shared<TestCircle>();
  made->_name = name;
  made->_radius = radius;
  return made;
}

TestPoint point(int32_t x, int32_t y) {
  TestPoint made;
  made._x = x;
  made._y = y;
  return made;
}

// "null", or the names of the shapes (with the radius of a circle), or the point's coordinates.
std::string describe(const std::shared_ptr<TestShape>& shape) {
  if (!shape) return "null";
  auto asCircle = std::dynamic_pointer_cast<TestCircle>(shape);
  return shape->_name + (asCircle ? "/" + std::to_string(static_cast<int>(asCircle->_radius)) : "");
}
std::string describe(const Shapes& shapes) {
  std::string text;
  for (const auto& shape : shapes) text += (text.empty() ? "" : " ") + describe(shape);
  return text;
}
std::string describe(const TestPoint& point) { return std::to_string(point._x) + "," + std::to_string(point._y); }
std::string describe(const TestPoint* point) { return point ? describe(*point) : "null"; }

class StoredReadTest : public testing::Test {
 protected:
  void SetUp() override {
    KVR::test::registerSerializationTestTypes();
    storage.init(dir.file("kavlor-data-storage.sqlite3"), KVR::generateStorageKey(""));
  }

  size_t rowCount(const std::string& table, const std::string& condition) {
    return storage.sqliteStorage().select(table, "*", condition).size();
  }
  void putRaw(const std::string& table, __KVRSqliteRow keys, const std::string& bytes) {
    keys["data"] = __KVRSqliteStorageValue::fromBytes(bytes);
    storage.sqliteStorage().insert(table, keys);
  }

  KVR::test::LogCapture log;
  KVR::test::TempDir dir;
  __KVRDataStorage storage;
  TestContent content{storage};
};

TEST_F(StoredReadTest, StoresLoadsAndReplacesBySiteAndBuilding) {
  content.setShapes(1, {circle("one", 1)});
  content.setShapes(2, {circle("two", 2), nullptr});
  content.setShapes(-999999, {circle("global", 3)});
  content.setShapes(1, {circle("first", 4), circle("second", 5)});
  EXPECT_EQ(describe(content.getShapes(1)), "first/4 second/5");
  EXPECT_EQ(describe(content.getShapes(2)), "two/2 null");
  EXPECT_EQ(describe(content.getShapes(-999999)), "global/3");
  EXPECT_EQ(rowCount("poisv2", ""), 3u);
  EXPECT_TRUE(content.getShapes(3).empty());
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "No poi found for siteId=3"));

  content.setScoped(-999999, -999999, circle("client", 1));
  content.setScoped(1, -999999, circle("site", 2));
  content.setScoped(1, 2, circle("building", 3));
  content.setScoped(1, 3, nullptr);
  EXPECT_EQ(describe(content.getScoped(-999999, -999999)), "client/1");
  EXPECT_EQ(describe(content.getScoped(1, -999999)), "site/2");
  EXPECT_EQ(describe(content.getScoped(1, 2)), "building/3");
  EXPECT_EQ(describe(content.getScoped(1, 3)), "null");
  EXPECT_EQ(describe(content.getScoped(5, 6)), "initial/-999999");
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "No configuration found for siteId=5 building=6"));

  TestPoint stored = point(7, 8);
  content.setPointer(7, &stored);
  content.setPointer(8, nullptr);
  EXPECT_EQ(describe(content.getPointer(7).get()), "7,8");
  EXPECT_EQ(describe(content.getPointer(8).get()), "null");
  EXPECT_EQ(describe(content.getPointer(-999999).get()), "null");
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "No graphs found in storage for GLOBAL"));
  EXPECT_TRUE(content.getOwn(12)._x == -999999);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "No versions found for siteId = 12"));

  content.setEntryShapes({circle("a", 1), circle("b", 2)});
  EXPECT_EQ(describe(content.getEntryShapes()), "a/1 b/2");
  content.setEntryPoint(std::make_shared<TestPoint>(point(2, 3)));
  EXPECT_EQ(describe(content.getEntryPoint().get()), "2,3");
  content.setEntryPoint(nullptr);
  EXPECT_EQ(content.getEntryPoint(), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "__storedUserSession is empty"));

  content.addEach(1, 2, 0, std::make_shared<TestPoint>(point(1, 20)));
  content.addEach(1, 3, 1, std::make_shared<TestPoint>(point(1, 31)));
  content.addEach(4, 3, 1, std::make_shared<TestPoint>(point(4, 31)));
  auto each = [&](const std::string& condition) {
    std::string text;
    for (const auto& found : content.getEach(condition)) text += (text.empty() ? "" : " ") + describe(found.get());
    return text;
  };
  EXPECT_EQ(each(""), "1,20 1,31 4,31");
  EXPECT_EQ(each("buildingId=3 AND level=1"), "1,31 4,31");
  EXPECT_EQ(each("siteId=9"), "");
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "No beacons found in storage"));

  EXPECT_FALSE(log.contains(LogLevel::Warning, ""));
  EXPECT_FALSE(log.contains(LogLevel::Error, ""));
}

// A blob of another class or a cut one: the read's rules decide what the caller gets, what is deleted
// and whether every stored version goes.
TEST_F(StoredReadTest, UnreadableValuesFollowTheirReadsRules) {
  TestLabel label;
  label._text = "not what was stored here";
  const Shapes shapes = {circle("a", 1), circle("b", 2)};
  TestPoint stored = point(5, 6);
  // Each cut inside its last member.
  auto cut = [](const std::string& bytes) { return bytes.substr(0, bytes.size() - 3); };
  const std::string cutShapes = cut(KVR::serializeToString(shapes));
  const std::string cutPoint = cut(KVR::serializeToString(stored));
  const std::string cutPointer = cut(KVR::serializeToString(&stored));
  const std::string cutCircle = cut(KVR::serializeToString(std::shared_ptr<TestShape>(circle("c", 3))));

  struct Case {
    const char* name;
    std::function<void()> put;
    std::function<std::string()> read;
    std::string result;
    std::function<bool()> kept;  // whether the unreadable value is still stored
    bool expectKept;
    bool clearsVersions;
    std::string warning;
  };
  auto shapesRow = [&](const std::string& bytes) { return [=] { putRaw("poisv2", {{"siteId", cell(5)}}, bytes); }; };
  auto pointerRow = [&](const std::string& bytes) { return [=] { putRaw("graphs", {{"siteId", cell(5)}}, bytes); }; };
  auto ownRow = [&](const std::string& bytes) { return [=] { putRaw("versions", {{"siteId", cell(5)}}, bytes); }; };
  auto scopedRow = [&](const std::string& bytes) {
    return [=] {
      putRaw("configuration", {{"buildingId", cell(2)}, {"siteId", cell(5)}}, bytes);
      putRaw("configuration", {{"buildingId", cell(2)}, {"siteId", cell(6)}}, "same building, other site");
    };
  };
  auto entry = [&](const std::string& bytes) { return [=] { storage.setKeyValueStore("Sites", bytes); }; };
  auto readShapes = [&] { return describe(content.getShapes(5)); };
  auto readPointer = [&] { return describe(content.getPointer(5).get()); };
  auto readOwn = [&] { return describe(content.getOwn(5)); };
  auto readScoped = [&] { return describe(content.getScoped(5, 2)); };
  auto readEntry = [&] { return describe(content.getEntryShapes()); };
  auto readEntryPoint = [&] { return describe(content.getEntryPoint().get()); };
  auto sessionRow = [&](const std::string& bytes) {
    return [=] { storage.setKeyValueStore("__storedUserSession", bytes); };
  };
  auto sessionKept = [&] { return !storage.getKeyValueStore("__storedUserSession").empty(); };
  auto row = [&](const char* table, const std::string& condition) {
    return [=] { return rowCount(table, condition) > 0; };
  };
  auto entryKept = [&] { return !storage.getKeyValueStore("Sites").empty(); };
  const std::vector<std::shared_ptr<TestLabel>> labels = {std::make_shared<TestLabel>(label)};
  const std::string sitesFailure = "Deserialization failed for siteId=5";

  const Case cases[] = {
      {"site list, another class", shapesRow(KVR::serializeToString(labels)), readShapes, "", row("poisv2", "siteId=5"),
       true, true, sitesFailure},
      {"site list, cut", shapesRow(cutShapes), readShapes, "", row("poisv2", "siteId=5"), true, true, sitesFailure},
      {"pointer, another class", pointerRow(KVR::serializeToString(&label)), readPointer, "null",
       row("graphs", "siteId=5"), false, true, "Deserialization failed for site= 5"},
      {"pointer, cut", pointerRow(cutPointer), readPointer, "null", row("graphs", "siteId=5"), false, true,
       "Deserialization failed for site= 5"},
      {"own form, another class", ownRow(KVR::serializeToString(label)), readOwn, "-999999,-999999",
       row("versions", "siteId=5"), false, false, "Deserialization failed for siteId = 5"},
      {"own form, cut: as far as read", ownRow(cutPoint), readOwn, "5,-999999", row("versions", "siteId=5"), false,
       false, "Deserialization failed for siteId = 5"},
      {"scoped, another class's stamp: the starting object", scopedRow(KVR::serializeToString(label)), readScoped,
       "initial/-999999", row("configuration", "buildingId=2"), false, true,
       "Deserialization failed for buildingId= 2"},
      {"scoped, another class: null", scopedRow(KVR::serializeToString(std::make_shared<TestLabel>(label))), readScoped,
       "null", row("configuration", "buildingId=2"), false, true, "Deserialization failed for buildingId= 2"},
      {"scoped, cut: as far as read", scopedRow(cutCircle), readScoped, "c/-999999",
       row("configuration", "buildingId=2"), false, true, "Deserialization failed for buildingId= 2"},
      {"scoped, empty cell", scopedRow(""), readScoped, "initial/-999999", row("configuration", "buildingId=2"), false,
       true, "Deserialization failed for buildingId= 2"},
      {"entry list, three bytes", entry("abc"), readEntry, "", entryKept, false, true,
       "Deserialization failed for Sites"},
      {"entry list, cut: as far as read", entry(cutShapes), readEntry, "a/1", entryKept, false, true,
       "Deserialization failed for Sites"},
      {"entry object, another class", sessionRow(KVR::serializeToString(label)), readEntryPoint, "null", sessionKept,
       false, false, "Failed to deserialize __storedUserSession"},
      {"entry object, cut", sessionRow(cutPoint), readEntryPoint, "null", sessionKept, false, false,
       "Failed to deserialize __storedUserSession"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    putRaw("versions", {{"siteId", cell(99)}}, KVR::serializeToString(point(9, 9)));
    c.put();
    log.clear();
    EXPECT_EQ(c.read(), c.result);
    EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning));
    EXPECT_EQ(c.kept(), c.expectKept);
    EXPECT_EQ(rowCount("versions", "siteId=99") == 0, c.clearsVersions);
    EXPECT_EQ(log.contains(LogLevel::Info, "Clearing stored versions"), c.clearsVersions);
  }
}

TEST_F(StoredReadTest, RowsReadEachOnTheirOwnLeaveOutTheUnreadableOnes) {
  content.addEach(1, 1, 0, std::make_shared<TestPoint>(point(1, 1)));
  putRaw("mappedBeacons", {{"buildingId", cell(1)}, {"level", cell(0)}, {"siteId", cell(2)}},
         KVR::serializeToString(std::make_shared<TestLabel>()));
  putRaw("mappedBeacons", {{"buildingId", cell(1)}, {"level", cell(0)}, {"siteId", cell(3)}},
         KVR::serializeToString(std::make_shared<TestPoint>(point(3, 3))).substr(0, 12));
  content.addEach(4, 1, 0, std::make_shared<TestPoint>(point(4, 4)));
  putRaw("versions", {{"siteId", cell(99)}}, "a stored version");

  const auto found = content.getEach("buildingId=1");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(describe(found[0].get()), "1,1");
  EXPECT_EQ(describe(found[1].get()), "4,4");
  EXPECT_EQ(log.count(LogLevel::Warning, "Beacons deserialization failed"), 2u);
  EXPECT_EQ(rowCount("mappedBeacons", ""), 4u);
  EXPECT_EQ(rowCount("versions", ""), 0u);
}

TEST_F(StoredReadTest, ReplacedValueReadsAgainAfterAFailure) {
  putRaw("poisv2", {{"siteId", cell(5)}}, "cut short");
  EXPECT_TRUE(content.getShapes(5).empty());
  content.setShapes(5, {circle("fresh", 1)});
  EXPECT_EQ(describe(content.getShapes(5)), "fresh/1");
  EXPECT_EQ(rowCount("poisv2", ""), 1u);
}

TEST(StoredReadUnopenedTest, ReadsGiveTheirStartingValueAndWritesNothing) {
  KVR::test::LogCapture log;
  __KVRDataStorage storage;
  TestContent content{storage};
  content.setShapes(1, {circle("lost", 1)});
  content.setEntryShapes({circle("lost", 1)});
  EXPECT_TRUE(content.getShapes(1).empty());
  EXPECT_EQ(describe(content.getScoped(1, 2)), "initial/-999999");
  EXPECT_TRUE(content.getEach("").empty());
  EXPECT_EQ(log.count(LogLevel::Warning, "Storage is not initialized, skipping storage operation"), 5u);
  EXPECT_FALSE(log.contains(LogLevel::Verbose, "found"));
}

}  // namespace
