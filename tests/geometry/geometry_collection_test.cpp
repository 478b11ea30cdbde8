/*
 * Checks how a geometry collection treats its members as a whole: containment, bounding box,
 * enclosing circle, GeoJSON text and the binary form. Most collections are built from parsed JSON
 * or from a list of shared pointers, and then queried or streamed out and read back. Member order
 * matters throughout, since the tests find members again by index, and a LogCapture has to exist
 * before the call whose messages it checks.
 */
#include "geometry/geometry_collection.h"

#include <gtest/gtest.h>

#include <sstream>

#include "foundation/json_helper.h"
#include "geometry/geo_circle.h"
#include "geometry/geo_polygon.h"
#include "geometry/geometric_algorithms.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace {

using KVR::test::LogCapture;
using KVR::test::ParsedJson;

TEST(GeometryCollection, EmptyCollectionContainsNothing) {
  ParsedJson json(R"({"type": "GeometryCollection", "geometries": []})");
  const __KVRGeometryCollection collection(json.root());
  EXPECT_TRUE(collection.getGeometries().empty());
  EXPECT_FALSE(collection.isInside(__KVRGeoPoint(47, 8)));
  LogCapture log;
  // With no members there is no extent, so the box holds the unset value -999999 and the circle is
  // invalid.
  EXPECT_EQ(collection.getBoundingBox().first._lat, -999999);
  EXPECT_FALSE(collection.getEnclosingCircle().isValid());
}

TEST(GeometryCollection, UnsupportedMembersStayAsEmptyEntries) {
  LogCapture log;
  // The first member has a kind name the reader doesn't support, so it becomes a null entry at
  // index 0 and the polygon keeps index 1. Queries have to step over such nulls.
  ParsedJson json(R"({"type": "GeometryCollection", "geometries": [{"type": "Circle"},
                      {"type": "Polygon", "coordinates": [[[8, 47], [8.01, 47], [8.01, 47.01], [8, 47.01]]]}]})");
  const __KVRGeometryCollection collection(json.root());
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Unsupported geometry type Circle"));
  ASSERT_EQ(collection.getGeometries().size(), 2u);
  EXPECT_EQ(collection.getGeometries()[0], nullptr);
  EXPECT_TRUE(collection.isInside(__KVRGeoPoint(47.005, 8.005)));
  EXPECT_TRUE(collection.isInside(__KVRGeoPoint(47.005, 8.005), 0));
  EXPECT_FALSE(collection.isInside(__KVRGeoPoint(47.02, 8.005), 0));
  // Left out of GeoJSON, kept in the binary form.
  EXPECT_EQ(collection.toString().find("null"), std::string::npos);
  std::stringstream stream;
  ASSERT_TRUE(KVR::serialize(stream, collection));
  __KVRGeometryCollection read;
  ASSERT_TRUE(KVR::deserialize(stream, read));
  ASSERT_EQ(read.getGeometries().size(), 2u);
  EXPECT_EQ(read.getGeometries()[0], nullptr);
  EXPECT_TRUE(read.isEqual(collection));
}

TEST(GeometryCollection, BoxAndCircleOfTheMembers) {
  const __KVRGeometryCollection collection(
      {std::make_shared<__KVRGeoPoint>(10, 20), std::make_shared<__KVRGeoPoint>(12, 22)});
  const auto box = collection.getBoundingBox();
  // The first corner of the box holds the maxima and the second the minima: members (10, 20) and
  // (12, 22) give (12, 22), then (10, 20).
  EXPECT_EQ(box.first._lat, 12);
  EXPECT_EQ(box.first._lon, 22);
  EXPECT_EQ(box.second._lat, 10);
  EXPECT_EQ(box.second._lon, 20);
  const __KVRGeoCircle circle = collection.getEnclosingCircle();
  // Two points lie at opposite ends of the circle, so its radius is half their distance, here
  // within 100 of it.
  EXPECT_NEAR(circle._radius, __KVRGeometricAlgorithms::vincentyInverse(10, 20, 12, 22).distance / 2, 100);
  EXPECT_NEAR(circle._lat, 11, 0.01);
}

TEST(GeometryCollection, BinaryFormAppendsMembersOfTheirOwnClasses) {
  const __KVRGeometryCollection written(
      {std::make_shared<__KVRGeoPolygon>(__KVRGeoPolygon::Ring{{47, 8}, {47, 8.01}, {47.01, 8.01}},
                                         std::vector<__KVRGeoPolygon::Ring>{}),
       std::make_shared<__KVRGeoCircle>(47, 8, 25)});
  std::stringstream stream;
  ASSERT_TRUE(KVR::serialize(stream, written));
  const std::string bytes = stream.str();

  // The target already holds one point. Reading adds the polygon and the circle behind it, which
  // gives 3 members with the new ones at 1 and 2.
  __KVRGeometryCollection read({std::make_shared<__KVRGeoPoint>(1, 2)});
  std::stringstream in(bytes);
  ASSERT_TRUE(KVR::deserialize(in, read));
  ASSERT_EQ(read.getGeometries().size(), 3u);
  EXPECT_EQ(read.getGeometries()[1]->getSerializedType(), 59);
  EXPECT_EQ(read.getGeometries()[2]->getSerializedType(), 61);
  EXPECT_TRUE(KVR::serializedTypeIsEqual<__KVRGeometry>(59, read.getGeometries()[1].get(),
                                                        written.getGeometries()[0].get()));
  EXPECT_TRUE(KVR::serializedTypeIsEqual<__KVRGeometry>(61, read.getGeometries()[2].get(),
                                                        written.getGeometries()[1].get()));

  // A member that fails stops the list.
  LogCapture log;
  std::stringstream cut(bytes.substr(0, bytes.size() - 4));
  __KVRGeometryCollection partial;
  EXPECT_FALSE(partial.serialization(__KVRSerializationOperation::Deserialize, cut));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to deserialize vector item!"));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to de-serialize _geometries"));
}

TEST(GeometryCollection, TheCircleIsCachedOnce) {
  __KVRGeometryCollection collection(
      {std::make_shared<__KVRGeoPoint>(10, 20), std::make_shared<__KVRGeoPoint>(12, 22)});
  // This call has to come before the read, because it fills the cache. Otherwise the circle would
  // first be computed with the point at (50, 50) included.
  const __KVRGeoCircle first = collection.getEnclosingCircle();
  std::stringstream stream;
  KVR::serialize(stream, __KVRGeometryCollection({std::make_shared<__KVRGeoPoint>(50, 50)}));
  ASSERT_TRUE(KVR::deserialize(stream, collection));
  EXPECT_EQ(collection.getEnclosingCircle()._radius, first._radius);  // not reset by the new member
}

}  // namespace
