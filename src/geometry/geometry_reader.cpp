// The GeoJSON side of __KVRGeometry: the kind choice of fromJson and the reading rules all kinds share.
#include <nlohmann/json.hpp>

#include "foundation/json_helper.h"
#include "foundation/json_reader.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"
#include "geometry/geo_circle.h"
#include "geometry/geo_line_string.h"
#include "geometry/geo_multi_line_string.h"
#include "geometry/geo_multi_point.h"
#include "geometry/geo_multi_polygon.h"
#include "geometry/geo_polygon.h"
#include "geometry/geojson_text.h"
#include "geometry/geometry_collection.h"

namespace {

// What a "type" member names, for messages; a value that is not a text names no kind at all.
std::string typeText(const JsonValue& value) {
  if (value.type == JsonValueType::String) return value.text();
  return "(JSON value of kind " + std::to_string(static_cast<int>(value.type)) + ")";
}

bool namesKind(const JsonValue& value, const char* kindName) {
  // The kind test must precede text(), as a "type" member may hold a number or an object.
  return value.type == JsonValueType::String && __KVRStringHelper::equalsIgnoreCase(value.text(), kindName);
}

// Each instantiation has the same signature whatever the class, which lets the table below hold
// them as plain function pointers. An exception from the constructor passes through to the caller.
template <class Kind>
std::shared_ptr<__KVRGeometry> build(const JsonValue& value) {
  return std::make_shared<Kind>(value);
}

struct KindEntry {
  const char* name;
  std::shared_ptr<__KVRGeometry> (*build)(const JsonValue&);
};

// "Point" is decided apart, by the radius member.
const KindEntry kKinds[] = {
    {"Polygon", &build<__KVRGeoPolygon>},
    {"MultiPolygon", &build<__KVRGeoMultiPolygon>},
    {"LineString", &build<__KVRGeoLineString>},
    {"MultiPoint", &build<__KVRGeoMultiPoint>},
    {"MultiLineString", &build<__KVRGeoMultiLineString>},
    {"GeometryCollection", &build<__KVRGeometryCollection>},
};

}  // namespace

namespace KVR {

bool isGeoJsonKey(const char* key, const char* expected) {
  // A null key is refused before trim sees it. A key such as " Type " matches "type".
  return key != nullptr &&
         __KVRStringHelper::equalsIgnoreCase(__KVRStringHelper::trim(key).c_str(), expected);
}

}  // namespace KVR

void __KVRGeometry::readGeoJson(const JsonValue& value, const GeoJsonForm& form,
                                const std::function<void(const JsonValue&)>& readCoordinates) {
  // A bare array names no kind, so there is nothing to check it against.
  if (value.type == JsonValueType::Array) {
    readCoordinates(value);
    return;
  }
  if (value.type != JsonValueType::Object) {
    KVR_LOG_WARNING("%s", form.wrongShapeMessage);
    throw __KVRJsonDataError();
  }
  // Because members are taken in document order, readCoordinates may already have run when a wrong
  // "type" further on throws; the caller must then discard what was read. An object without the
  // coordinates member never calls it and raises no error.
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
    if (KVR::isGeoJsonKey(entry->key, "type")) {
      if (!namesKind(entry->value, form.kindName)) {
        KVR_LOG_WARNING("Tried to parse %s from different type: %s", form.kindName,
                        typeText(entry->value).c_str());
        throw __KVRJsonDataError();
      }
    } else if (KVR::isGeoJsonKey(entry->key, form.coordinatesKey)) {
      readCoordinates(entry->value);
    }
  }
}

std::shared_ptr<__KVRGeometry> __KVRGeometry::fromJson(const JsonValue& value) {
  if (value.type != JsonValueType::Object) {
    KVR_LOG_ERROR("Not dictionary, cannot parse");
    throw __KVRJsonDataError();
  }
  std::string kind;
  bool hasRadius = false;
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
    if (KVR::isGeoJsonKey(entry->key, "type")) {
      __KVRJsonHelper::parseString(entry->value, kind, "type");
    } else if (KVR::isGeoJsonKey(entry->key, "radius")) {
      // Presence alone decides, whatever the value. The choice waits until the loop ends because
      // "radius" may stand before or after "type".
      hasRadius = true;
    }
  }
  if (__KVRStringHelper::equalsIgnoreCase(kind.c_str(), "Point")) {
    return hasRadius ? build<__KVRGeoCircle>(value) : build<__KVRGeoPoint>(value);
  }
  for (const KindEntry& entry : kKinds) {
    // The constructor gets the whole object, not just its coordinates, and goes through the
    // members again by the rules of readGeoJson.
    if (__KVRStringHelper::equalsIgnoreCase(kind.c_str(), entry.name)) return entry.build(value);
  }
  // A missing "type" also ends here, since kind is still blank and matches no name. This case
  // returns null instead of throwing, so a collection can keep an empty entry and read on.
  KVR_LOG_WARNING("Unsupported geometry type %s", kind.c_str());
  return nullptr;
}

std::shared_ptr<__KVRGeometry> __KVRGeometry::fromJson(const std::string& text) {
  std::shared_ptr<__KVRGeometry> geometry;
  // The result of the call can be ignored: geometry is assigned only once fromJson has returned,
  // so a failure at any step leaves it null.
  KVR::readGeoJsonText(text, "Empty string passed, cannot convert geoJson to geometry",
                       [&geometry](const JsonValue& root) { geometry = fromJson(root); });
  return geometry;
}
