/*
 * Combines its members' answers: the exact inside test asks them in turn, the bounding box is
 * built from their box corners, and the cached enclosing circle from that box. Reading recurses,
 * since a nested collection is built by the same constructor.
 */
#include "geometry/geometry_collection.h"

#include <nlohmann/json.hpp>

#include "foundation/json_helper.h"
#include "foundation/json_reader.h"
#include "foundation/log.h"
#include "geometry/geometric_algorithms.h"

__KVRGeometryCollection::__KVRGeometryCollection(const JsonValue& value) {
  readGeoJson(
      value, {"GeometryCollection", "geometries", "Cannot parse point, possibly wrong coordinates hierarchy"},
      [this](const JsonValue& geometries) { parseGeometries(geometries); });
}

void __KVRGeometryCollection::parseGeometries(const JsonValue& value) {
  if (value.type != JsonValueType::Array) {
    KVR_LOG_WARNING("Not array, cannot parse coordinates");
    throw __KVRJsonDataError();
  }
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
    // A throw here leaves the members read so far in the list; in the constructor the whole object
    // is abandoned with them.
    _geometries.push_back(fromJson(entry->value));
  }
}

__KVRGeoCircle __KVRGeometryCollection::getEnclosingCircle() const {
  return _enclosingCircle.get([this] {
    const std::pair<__KVRGeoPoint, __KVRGeoPoint> box = getBoundingBox();
    return __KVRGeometricAlgorithms::calculateEnclosingCircle({box.first, box.second});
  });
}

std::pair<__KVRGeoPoint, __KVRGeoPoint> __KVRGeometryCollection::getBoundingBox() const {
  std::vector<__KVRGeoPoint> corners;
  corners.reserve(_geometries.size() * 2);
  for (const std::shared_ptr<__KVRGeometry>& geometry : _geometries) {
    if (!geometry) continue;
    const std::pair<__KVRGeoPoint, __KVRGeoPoint> box = geometry->getBoundingBox();
    corners.push_back(box.first);
    corners.push_back(box.second);
  }
  // Boxes across the antimeridian go in as plain corners: -170 and 170 span 340 degrees, so the
  // result crosses it again. An empty collection passes no corners and gets the pair of unset
  // points.
  return __KVRGeometricAlgorithms::calculateBoundingBox(corners);
}

bool __KVRGeometryCollection::isInside(const __KVRGeoPoint& point) const {
  for (const std::shared_ptr<__KVRGeometry>& geometry : _geometries) {
    if (geometry && geometry->isInside(point)) return true;
  }
  return false;
}

bool __KVRGeometryCollection::isInside(const __KVRGeoPoint& point, double tolerance) const {
  // Level geofences ask with 0 and mean the members themselves.
  if (tolerance == 0.0) return isInside(point);
  // The qualified name calls the base version directly; a virtual call would come back here
  // without end.
  return __KVRGeometry::isInside(point, tolerance);
}

std::string __KVRGeometryCollection::toString() const { return KVR::toCompactJson(toJson()); }

nlohmann::json __KVRGeometryCollection::toJson() const {
  nlohmann::json geometries = nlohmann::json::array();
  for (const std::shared_ptr<__KVRGeometry>& geometry : _geometries) {
    if (geometry) geometries.push_back(geometry->toJson());
  }
  return nlohmann::json{{"type", "GeometryCollection"}, {"geometries", geometries}};
}

bool __KVRGeometryCollection::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRGeometryCollection", 1);
  // The stamp goes first, and if it fails the members are not touched. The cached circle is not
  // part of the record.
  return record.stamp() && record.member("_geometries", _geometries);
}

bool __KVRGeometryCollection::isEqual(const __KVRGeometryCollection& other) const {
  if (_geometries.size() != other._geometries.size()) return false;
  for (size_t index = 0; index < _geometries.size(); ++index) {
    const __KVRGeometry* a = _geometries[index].get();
    const __KVRGeometry* b = other._geometries[index].get();
    // With at least one pointer null, unequal pointers mean just one entry is empty. Two empty
    // entries match and must skip the dereferences below.
    if (!a || !b) {
      if (a != b) return false;
      continue;
    }
    // The comparison below receives one type for both objects, so the types have to agree first.
    if (a->getSerializedType() != b->getSerializedType()) return false;
    if (!KVR::serializedTypeIsEqual(a->getSerializedType(), a, b)) return false;
  }
  return true;
}
