// __KVRGeometry: the abstract base of every geographic shape (points, circles, line strings, polygons,
// their multi forms and collections), in WGS84 latitude and longitude degrees. Features, sites and the
// geofence checker use the common operations without knowing the kind; the Java bridge picks its class
// by getType(). Geometries are held through std::shared_ptr<__KVRGeometry>.
//
// Kinds that cache derived values (enclosing circles, enlarged rings) fill them inside const
// operations under a mutex of the object, so one geometry may be queried from several threads.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>

#include "foundation/serialization.h"
#include "geometry/geometry_serialized_types.h"

class __KVRGeoPoint;
class __KVRGeoCircle;
struct JsonValue;

// The kind codes; fixed numbers, the Java bridge relies on them.
enum class __KVRGeometryType : int32_t {
  Point = 0,
  Polygon = 1,
  MultiPolygon = 2,
  Circle = 3,
  LineString = 4,
  MultiPoint = 5,
  MultiLineString = 6,
  GeometryCollection = 7,
};

namespace KVR {

// Class identifiers of the geometries in the binary serialization (57 is the abstract base).
constexpr __KVRSerializedType kGeometrySerializedType = 57;
constexpr __KVRSerializedType kGeoPointSerializedType = 58;
constexpr __KVRSerializedType kGeoPolygonSerializedType = 59;
constexpr __KVRSerializedType kGeoMultiPolygonSerializedType = 60;
constexpr __KVRSerializedType kGeoCircleSerializedType = 61;
constexpr __KVRSerializedType kGeoLineStringSerializedType = 68;
constexpr __KVRSerializedType kGeoMultiLineStringSerializedType = 69;
constexpr __KVRSerializedType kGeoMultiPointSerializedType = 70;
constexpr __KVRSerializedType kGeometryCollectionSerializedType = 71;

// The compact text of a JSON value (no indentation). Bytes that are not valid UTF-8 are replaced
// rather than thrown about, so content text can never abort a log line.
std::string toCompactJson(const nlohmann::json& json);

// The key matching of GeoJSON: the key trimmed of blanks (space, tab to carriage return) at both ends,
// then compared with `expected` ignoring ASCII case.
bool isGeoJsonKey(const char* key, const char* expected);

}  // namespace KVR

class __KVRGeometry {
 public:
  virtual ~__KVRGeometry();

  virtual __KVRGeometryType getType() const = 0;
  // A circle that contains the whole shape (centre and radius in metres).
  virtual __KVRGeoCircle getEnclosingCircle() const = 0;
  // (north-east corner, south-west corner); a box across the antimeridian spans more than 180 degrees.
  virtual std::pair<__KVRGeoPoint, __KVRGeoPoint> getBoundingBox() const = 0;
  virtual bool isInside(const __KVRGeoPoint& point) const = 0;
  // The default: inside the enclosing circle widened by `tolerance` (a fraction of its radius, strictly:
  // a point at exactly radius x (1 + tolerance) is outside). False when the circle is not valid.
  virtual bool isInside(const __KVRGeoPoint& point, double tolerance) const;
  virtual std::string toString() const = 0;
  // The GeoJSON geometry object.
  virtual nlohmann::json toJson() const = 0;
  virtual bool serialization(__KVRSerializationOperation operation, std::iostream& stream) = 0;
  virtual __KVRSerializedType getSerializedType() const = 0;

  // The geometry a GeoJSON geometry object describes, by its "type" (ignoring ASCII case; "Point" with a
  // "radius" member is a circle). An empty pointer (logged) for an unsupported or missing kind;
  // __KVRJsonDataError (logged) for a value that is not an object and for malformed members.
  static std::shared_ptr<__KVRGeometry> fromJson(const JsonValue& value);
  // The same from GeoJSON text; never throws: every failure is an empty pointer and an ERROR line.
  static std::shared_ptr<__KVRGeometry> fromJson(const std::string& text);

 protected:
  // How one kind's GeoJSON constructor reads: its kind name and the member holding its coordinates.
  struct GeoJsonForm {
    const char* kindName;           // "Point", "Polygon", ...
    const char* coordinatesKey;     // "coordinates", or "geometries" for the collection
    const char* wrongShapeMessage;  // logged for a value that is neither object nor array
  };

  // The rules every kind's GeoJSON constructor shares. An object: members in document order; "type"
  // must name the kind (else "Tried to parse <kind> from different type: %s" and __KVRJsonDataError),
  // the coordinates member goes to readCoordinates (each time it occurs), others are ignored, a missing
  // "type" is accepted. An array goes to readCoordinates itself. Anything else logs the wrong-shape
  // message and throws.
  static void readGeoJson(const JsonValue& value, const GeoJsonForm& form,
                          const std::function<void(const JsonValue&)>& readCoordinates);
};
