// __KVRLevel: one floor of a building, looked up by its index within the building. Built by the sites
// converter or read from storage, linked to its building by the site and building manager, then
// shared read-only between threads.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "foundation/number_conversion.h"
#include "foundation/serialization.h"
#include "geometry/geo_polygon.h"
#include "geometry/site_model_serialized_types.h"

class __KVRBuilding;

class __KVRLevel {
 public:
  static constexpr __KVRSerializedType kSerializedType = KVR::kLevelSerializedType;

  __KVRLevel() = default;
  // A level known only by its index: empty texts, no outline, no building.
  explicit __KVRLevel(int index) : _index(index) {}
  __KVRLevel(int index, std::string shortTitle, std::string longTitle, std::weak_ptr<__KVRBuilding> building,
             std::string description);

  int getIndex() const { return _index; }
  const std::string& getShortTitle() const { return _shortTitle; }
  const std::string& getLongTitle() const { return _longTitle; }
  const std::string& getDescription() const { return _description; }
  const std::weak_ptr<__KVRBuilding>& getBuilding() const { return _building; }
  const __KVRGeoPolygon& getGeometry() const { return _geometry; }

  // Index, titles, description and outline; the parent link is not stored.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  // Index, titles, description and outline; the parent is not compared.
  static bool isEqual(const __KVRLevel& a, const __KVRLevel& b);

  int _index = KVR::kUnsetInteger;
  std::string _shortTitle;
  std::string _longTitle;
  std::string _description;
  std::weak_ptr<__KVRBuilding> _building;  // set by the manager when it loads the level
  __KVRGeoPolygon _geometry;
};
