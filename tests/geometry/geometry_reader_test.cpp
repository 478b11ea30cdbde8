// The GeoJSON geometry reader: the kind choice, its refusals, and the round trips of every kind through
// GeoJSON text and through the binary form and the class factory.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "foundation/json_helper.h"
#include "foundation/serialization.h"
#include "geometry/geo_circle.h"
#include "geometry/geo_line_string.h"
#include "geometry/geo_multi_line_string.h"
#include "geometry/geo_multi_point.h"
#include "geometry/geo_multi_polygon.h"
#include "geometry/geo_polygon.h"
#include "geometry/geometry_collection.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace {

using KVR::test::LogCapture;
using KVR::test::ParsedJson;

// The kind name is matched without regard to case, and the key is still found with spaces around
// it, as in " Type ". A radius turns a Point into a Circle but leaves a Polygon a Polygon.
TEST(GeometryReader, ChoosesTheKindByItsName) {
  struct Case {
    const char* json;
    __KVRGeometryType type;
  };
  const Case cases[] = {
      {R"({"type": "point", "coordinates": [10, 20]})", __KVRGeometryType::Point},
      {R"({" Type ": "Point", "coordinates": [10, 20]})", __KVRGeometryType::Point},
      {R"({"type": "Point", "coordinates": [10, 20], "radius": 5})", __KVRGeometryType::Circle},
      {R"({"type": "Polygon", "radius": 5, "coordinates": [[[8,47],[9,47],[9,48],[8,47]]]})",
       __KVRGeometryType::Polygon},
      {R"({"type": "MULTIPOLYGON", "coordinates": []})", __KVRGeometryType::MultiPolygon},
      {R"({"type": "LineString", "coordinates": []})", __KVRGeometryType::LineString},
      {R"({"type": "MultiPoint", "coordinates": []})", __KVRGeometryType::MultiPoint},
      {R"({"type": "MultiLineString", "coordinates": []})", __KVRGeometryType::MultiLineString},
      {R"({"type": "GeometryCollection", "geometries": []})", __KVRGeometryType::GeometryCollection},
  };
  for (const Case& c : cases) {
    // Puts the JSON text into the failure message, so that a failing row can be told from the
    // others.
    SCOPED_TRACE(c.json);
    ParsedJson json(c.json);
    const std::shared_ptr<__KVRGeometry> geometry = __KVRGeometry::fromJson(json.root());
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->getType(), c.type);
  }
  ParsedJson point(R"({"type": "point", "coordinates": [10, 20]})");
  // GeoJSON puts the longitude first, so [10, 20] is read as longitude 10 and latitude 20.
  const auto read = std::dynamic_pointer_cast<__KVRGeoPoint>(__KVRGeometry::fromJson(point.root()));
  EXPECT_EQ(read->_lat, 20);
  EXPECT_EQ(read->_lon, 10);
  ParsedJson circle(R"({"type": "Point", "coordinates": [10, 20], "radius": 5})");
  EXPECT_EQ(std::dynamic_pointer_cast<__KVRGeoCircle>(__KVRGeometry::fromJson(circle.root()))->_radius, 5);
}

// An unknown or absent kind is not an error here: the reader warns and returns a null pointer, and
// nothing is thrown. "Circle" is refused as a name because a circle is written as a Point with a
// radius. Unlike the key, the value isn't trimmed, so " Point" is unknown too.
TEST(GeometryReader, UnsupportedKindsGiveAnEmptyPointer) {
  for (const char* text : {R"({"type": "Circle", "coordinates": [1, 2]})", R"({"coordinates": [1, 2]})",
                           R"({"type": " Point", "coordinates": [1, 2]})", R"({"type": null})"}) {
    SCOPED_TRACE(text);
    LogCapture log;
    ParsedJson json(text);
    EXPECT_EQ(__KVRGeometry::fromJson(json.root()), nullptr);
    EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Unsupported geometry type"));
  }
}

// Unlike an unsupported kind, a supported kind with broken content throws __KVRJsonDataError,
// after a log line that says what was wrong.
TEST(GeometryReader, RefusesMalformedGeometries) {
  struct Case {
    const char* json;
    KVR::LogLevel level;
    const char* message;
  };
  // The message depends on the depth at which the nesting goes wrong. With polygon coordinates
  // [[8, 47], ...] the pair [8, 47] is taken for a ring, and its first entry 8 is no point. With
  // [5] the ring itself is no array. With [[[[8, 47]]]] the point is reached, but its first
  // coordinate is an array. In the nested collections the exception of the innermost point passes
  // through both levels to the caller.
  const Case cases[] = {
      {R"([1, 2])", KVR::LogLevel::Error, "Not dictionary, cannot parse"},
      {R"({"type": ["Point"]})", KVR::LogLevel::Warning, "Invalid json format, type is not a json string"},
      // Missing or wrongly nested coordinates.
      {R"({"type": "Polygon", "coordinates": [[8, 47], [9, 47], [9, 48]]})", KVR::LogLevel::Warning,
       "Cannot parse point, possibly wrong coordinates hierarchy"},
      {R"({"type": "Polygon", "coordinates": [5]})", KVR::LogLevel::Warning,
       "Not array, cannot parse polygon coordinates"},
      {R"({"type": "Polygon", "coordinates": [[[[8, 47]]]]})", KVR::LogLevel::Warning,
       "Error in coordinates, cannot parse"},
      {R"({"type": "Polygon", "coordinates": [[8]]})", KVR::LogLevel::Warning,
       "Cannot parse point, possibly wrong coordinates hierarchy"},
      {R"({"type": "Polygon", "coordinates": 4})", KVR::LogLevel::Warning,
       "Not array, cannot parse polygon coordinates"},
      {R"({"type": "MultiPolygon", "coordinates": [[[8, 47]]]})", KVR::LogLevel::Warning,
       "Cannot parse point, possibly wrong coordinates hierarchy"},
      {R"({"type": "MultiPolygon", "coordinates": [5]})", KVR::LogLevel::Warning,
       "Cannot parse polygon, possibly wrong coordinates hierarchy"},
      {R"({"type": "MultiPolygon", "coordinates": {}})", KVR::LogLevel::Warning,
       "Not array, cannot parse multi-polygon coordinates"},
      {R"({"type": "LineString", "coordinates": [8, 47]})", KVR::LogLevel::Warning,
       "Cannot parse point, possibly wrong coordinates hierarchy"},
      {R"({"type": "MultiPoint", "coordinates": "8,47"})", KVR::LogLevel::Warning,
       "Not array, cannot parse coordinates"},
      {R"({"type": "MultiLineString", "coordinates": [[8, 47]]})", KVR::LogLevel::Warning,
       "Cannot parse point, possibly wrong coordinates hierarchy"},
      {R"({"type": "GeometryCollection", "geometries": {}})", KVR::LogLevel::Warning,
       "Not array, cannot parse coordinates"},
      {R"({"type": "GeometryCollection", "geometries": [[1, 2]]})", KVR::LogLevel::Error,
       "Not dictionary, cannot parse"},
      {R"({"type": "GeometryCollection", "geometries": [{"type": "GeometryCollection", "geometries": [
           {"type": "Point", "coordinates": [1, 2, 3, 4]}]}]})",
       KVR::LogLevel::Warning, "More than three points in coordinates json"},
      // The kind is chosen by the last "type"; the constructor then meets the first.
      {R"({"type": "Polygon", "type": "MultiPolygon", "coordinates": []})", KVR::LogLevel::Warning,
       "Tried to parse MultiPolygon from different type: Polygon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    // The texts are well-formed JSON, which ParsedJson itself expects, so the refusal comes from
    // the geometry reader and not from the parser.
    ParsedJson json(c.json);
    EXPECT_THROW(__KVRGeometry::fromJson(json.root()), __KVRJsonDataError);
    EXPECT_TRUE(log.contains(c.level, c.message));
  }
}

// Calls the constructors directly, without the kind choice of fromJson. Each of these checks the
// "type" on its own and refuses a Point.
TEST(GeometryReader, KindConstructorsRefuseOtherKinds) {
  const std::string point = R"({"type": "Point", "coordinates": [1, 2]})";
  struct Case {
    // Wraps a constructor call, as a constructor has no address that a table could hold. The
    // object built is dropped at once, since only the exception and the message count.
    std::function<void(const JsonValue&)> read;
    const char* message;
  };
  const Case cases[] = {
      {[](const JsonValue& v) { __KVRGeoPolygon g(v); }, "Tried to parse Polygon from different type: Point"},
      {[](const JsonValue& v) { __KVRGeoMultiPolygon g(v); },
       "Tried to parse MultiPolygon from different type: Point"},
      {[](const JsonValue& v) { __KVRGeoLineString g(v); },
       "Tried to parse LineString from different type: Point"},
      {[](const JsonValue& v) { __KVRGeoMultiPoint g(v); },
       "Tried to parse MultiPoint from different type: Point"},
      {[](const JsonValue& v) { __KVRGeoMultiLineString g(v); },
       "Tried to parse MultiLineString from different type: Point"},
      {[](const JsonValue& v) { __KVRGeometryCollection g(v); },
       "Tried to parse GeometryCollection from different type: Point"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    LogCapture log;
    ParsedJson json(point);
    EXPECT_THROW(c.read(json.root()), __KVRJsonDataError);
    EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, c.message));
  }
  // Without "type", the same object is simply read for its coordinates.
  ParsedJson untyped(R"({"coordinates": [[[8,47],[9,47],[9,48]]]})");
  // The ring has three corners, and the polygon closes it by repeating the first, hence 4.
  EXPECT_EQ(__KVRGeoPolygon(untyped.root()).getOuterPolygon().size(), 4u);
}

// The overload that takes text doesn't let the exception out: bad input gives a null pointer and
// an error in the log. Callers must therefore test the result, where callers of the JSON overload
// must also be ready to catch.
TEST(GeometryReader, TextForm) {
  LogCapture log;
  EXPECT_EQ(__KVRGeometry::fromJson(std::string()), nullptr);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Empty string passed, cannot convert geoJson to geometry"));
  EXPECT_EQ(__KVRGeometry::fromJson(std::string("{")), nullptr);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Given GeoJSON is not OK! {"));
  EXPECT_EQ(__KVRGeometry::fromJson(std::string(R"({"type": "Point", "coordinates": "x"})")), nullptr);
  EXPECT_TRUE(
      log.contains(KVR::LogLevel::Error, "An exception occurred while parsing json data: err_json_format"));
  // Collections nest to any depth the JSON reader accepts; deeper text is refused by the reader.
  std::string nested = R"({"type": "Point", "coordinates": [1, 2], "radius": 10})";
  // Each pass adds an object and an array. The point brings two levels of its own, so fifteen
  // passes make 32 levels, which are accepted, and ten more make 52, which are not.
  for (int depth = 0; depth < 15; ++depth)
    nested = R"({"type": "GeometryCollection", "geometries": [)" + nested + "]}";
  ASSERT_NE(__KVRGeometry::fromJson(nested), nullptr);
  // The query is latitude 2, longitude 1, the centre of the innermost circle, so the answer has to
  // come up through all fifteen collections.
  EXPECT_TRUE(__KVRGeometry::fromJson(nested)->isInside(__KVRGeoPoint(2, 1)));
  for (int depth = 0; depth < 10; ++depth)
    nested = R"({"type": "GeometryCollection", "geometries": [)" + nested + "]}";
  EXPECT_EQ(__KVRGeometry::fromJson(nested), nullptr);
  const auto point = __KVRGeometry::fromJson(std::string(R"({"type": "Point", "coordinates": [1, 2]})"));
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->getType(), __KVRGeometryType::Point);
}

// One document of every kind; the circle comes back from GeoJSON as a point (the radius is not written).
const char* const kEveryKind[] = {
    R"({"type": "Point", "coordinates": [8.5, 47.5]})",
    R"({"type": "Point", "coordinates": [8.5, 47.5], "radius": 12.5})",
    R"({"type": "Polygon", "coordinates": [[[8, 47], [8.01, 47], [8.01, 47.01], [8, 47.01]],
                                          [[8.002, 47.002], [8.002, 47.004], [8.004, 47.004]]]})",
    R"({"type": "MultiPolygon", "coordinates": [[[[8, 47], [8.01, 47], [8.01, 47.01]]],
                                               [[[9, 47], [9.01, 47], [9.01, 47.01]]]]})",
    R"({"type": "LineString", "coordinates": [[8, 47], [8.001, 47], [8.002, 47.001]]})",
    R"({"type": "MultiPoint", "coordinates": [[8, 47, 500], [9, 48]]})",
    R"({"type": "MultiLineString", "coordinates": [[[8, 47], [9, 47]], [[8, 48], [9, 48]]]})",
    R"({"type": "GeometryCollection", "geometries": [
         {"type": "Point", "coordinates": [8, 47]},
         {"type": "GeometryCollection", "geometries": [{"type": "LineString", "coordinates": [[1, 2], [3, 4]]}]},
         {"type": "Polygon", "coordinates": [[[8, 47], [8.01, 47], [8.01, 47.01]]]}]})",
};

// The parsed document is destroyed on return while the geometry lives on, so a geometry must not
// keep references into the JSON text or its arena.
std::shared_ptr<__KVRGeometry> read(const std::string& text) {
  ParsedJson json(text);
  return __KVRGeometry::fromJson(json.root());
}

// Compares under the identifier of the base class, so the two sides may be of different kinds.
// Such a pair is unequal, and a pair of one kind is compared by content.
bool sameGeometry(const __KVRGeometry& a, const __KVRGeometry& b) {
  return KVR::serializedTypeIsEqual<__KVRGeometry>(KVR::kGeometrySerializedType, &a, &b);
}

TEST(GeometryReader, EveryKindSurvivesAGeoJsonRoundTrip) {
  for (const char* text : kEveryKind) {
    SCOPED_TRACE(text);
    const std::shared_ptr<__KVRGeometry> original = read(text);
    ASSERT_NE(original, nullptr);
    // Goes through actual text, so that the writer's output is also parsed again and not merely
    // compared as a tree.
    const std::shared_ptr<__KVRGeometry> again = read(KVR::toCompactJson(original->toJson()));
    ASSERT_NE(again, nullptr);
    // The radius is lost on the way, so the kinds differ and sameGeometry would fail. Only the
    // position can be compared, and the loop goes on before the general check.
    if (original->getType() == __KVRGeometryType::Circle) {
      EXPECT_EQ(again->getType(), __KVRGeometryType::Point);
      EXPECT_TRUE(__KVRGeoPoint::isEqual(static_cast<__KVRGeoPoint&>(*original),
                                         static_cast<__KVRGeoPoint&>(*again)));
      continue;
    }
    EXPECT_TRUE(sameGeometry(*original, *again)) << original->toString() << "\n" << again->toString();
    // Equal text as well as equal content shows that a second pass changes nothing more, such as
    // the closing corner or the direction of a ring.
    EXPECT_EQ(again->toString(), original->toString());
  }
}

TEST(GeometryReader, EveryKindSurvivesABinaryRoundTripThroughTheFactory) {
  for (const char* text : kEveryKind) {
    SCOPED_TRACE(text);
    const std::shared_ptr<__KVRGeometry> original = read(text);
    std::stringstream stream;
    ASSERT_TRUE(KVR::serialize(stream, original));
    // Starts out null, so the concrete class has to be found from the identifier in the stream.
    // Unlike the GeoJSON trip, this one brings a circle back as a circle.
    std::shared_ptr<__KVRGeometry> again;
    ASSERT_TRUE(KVR::deserialize(stream, again));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getSerializedType(), original->getSerializedType());
    EXPECT_TRUE(sameGeometry(*original, *again));
  }
  // Unequal across kinds and within a kind.
  EXPECT_FALSE(sameGeometry(*read(kEveryKind[0]), *read(kEveryKind[4])));
  // Both are line strings, but one has three points and the other has one.
  EXPECT_FALSE(
      sameGeometry(*read(kEveryKind[4]), *read(R"({"type": "LineString", "coordinates": [[8, 47]]})")));
}

TEST(GeometryReader, TheFactoryBuildsEveryKindEmpty) {
  // The identifiers of the concrete kinds. They are part of the binary form, so a changed number
  // would make stored data unreadable or turn it into another kind.
  for (__KVRSerializedType type : {58, 59, 60, 61, 68, 69, 70, 71}) {
    const std::shared_ptr<__KVRGeometry> geometry = KVR::deserializationFactory<__KVRGeometry>(type);
    ASSERT_NE(geometry, nullptr) << type;
    EXPECT_EQ(geometry->getSerializedType(), type);
  }
  LogCapture log;
  // The base identifier, 57, names no concrete class, so the factory logs an error and returns
  // null.
  EXPECT_EQ(KVR::deserializationFactory<__KVRGeometry>(KVR::kGeometrySerializedType), nullptr);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Invalid type for deserialization 57"));
}

}  // namespace
