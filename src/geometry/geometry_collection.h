// __KVRGeometryCollection: a list of geometries of any kinds (GeoJSON "GeometryCollection"), nested to
// any depth. An entry may be empty where the GeoJSON named an unsupported kind, so positions stay as in
// the document: the inside test and the bounding box skip such entries, GeoJSON leaves them out, the
// binary form writes them as "no object" and two empty entries compare equal.
//
// Caches the circle around its bounding box (enclosing_circle_cache.h), which is filled once and not
// reset when the members change afterwards; the cache makes the collection safe to query from several
// threads. The Java bridge creates collections and reads the member list.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geometry/enclosing_circle_cache.h"
#include "geometry/geometry.h"

class __KVRGeometryCollection : public __KVRGeometry {
 public:
  __KVRGeometryCollection() = default;
  explicit __KVRGeometryCollection(std::vector<std::shared_ptr<__KVRGeometry>> geometries)
      : _geometries(std::move(geometries)) {}
  // GeoJSON: a GeometryCollection object or its "geometries" array; __KVRJsonDataError (logged) for
  // another shape and for malformed members.
  explicit __KVRGeometryCollection(const JsonValue& value);

  __KVRGeometryType getType() const override { return __KVRGeometryType::GeometryCollection; }
  // The smallest circle through the two corners of the bounding box (not around the members' circles).
  __KVRGeoCircle getEnclosingCircle() const override;
  // The box of the members' box corners.
  std::pair<__KVRGeoPoint, __KVRGeoPoint> getBoundingBox() const override;
  // Inside the first member that reports it.
  bool isInside(const __KVRGeoPoint& point) const override;
  // Tolerance 0 is the exact test above; any other tolerance tests the widened enclosing circle.
  bool isInside(const __KVRGeoPoint& point, double tolerance) const override;
  std::string toString() const override;
  nlohmann::json toJson() const override;
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kGeometryCollectionSerializedType; }

  const std::vector<std::shared_ptr<__KVRGeometry>>& getGeometries() const { return _geometries; }

  // An array of geometry objects, each read with fromJson and appended (an unsupported kind as an
  // empty entry).
  void parseGeometries(const JsonValue& value);

  // The same length and, position by position, members of the same class equal by that class's
  // equality (KVR::serializedTypeIsEqual).
  bool isEqual(const __KVRGeometryCollection& other) const;

 private:
  std::vector<std::shared_ptr<__KVRGeometry>> _geometries;
  __KVREnclosingCircleCache _enclosingCircle;
};
