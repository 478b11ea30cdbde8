// __KVRBuilding: a building of a site with its levels in content order. Owns its levels; holds its site
// weakly (set by the sites converter and again by the manager when it loads). The bounding box and
// centre are derived by the manager and never stored or compared.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/number_conversion.h"
#include "foundation/serialization.h"
#include "geometry/geo_point.h"
#include "geometry/geo_polygon.h"
#include "geometry/level.h"
#include "geometry/site_model_serialized_types.h"

class __KVRSite;

class __KVRBuilding {
 public:
  static constexpr __KVRSerializedType kSerializedType = KVR::kBuildingSerializedType;

  __KVRBuilding() = default;
  __KVRBuilding(int internalIdentifier, std::string externalIdentifier, std::string title,
                std::weak_ptr<__KVRSite> site);

  int getInternalIdentifier() const { return _internalIdentifier; }
  const std::string& getExternalIdentifier() const { return _externalIdentifier; }
  const std::string& getTitle() const { return _title; }
  const std::map<std::string, std::string>& getExtraData() const { return _extraData; }
  const std::weak_ptr<__KVRSite>& getSite() const { return _site; }
  const std::vector<std::shared_ptr<__KVRLevel>>& getLevels() const { return _levels; }
  const __KVRGeoPolygon& getGeometry() const { return _geometry; }
  int getUtcTimeOffsetSeconds() const { return _utcTimeOffsetSeconds; }
  const std::pair<__KVRGeoPoint, __KVRGeoPoint>& getBoundingBox() const { return _boundingBox; }
  const __KVRGeoPoint& getCenter() const { return _center; }

  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  // Identifiers, title, levels in order, outline, extra data and UTC offset.
  static bool isEqual(const __KVRBuilding& a, const __KVRBuilding& b);

  int _internalIdentifier = KVR::kUnsetInteger;
  std::string _externalIdentifier;
  std::string _title;
  std::map<std::string, std::string> _extraData;
  std::weak_ptr<__KVRSite> _site;
  std::vector<std::shared_ptr<__KVRLevel>> _levels;
  __KVRGeoPolygon _geometry;
  int32_t _utcTimeOffsetSeconds = 0;
  // (north-east, south-west) of the outline's outer ring.
  std::pair<__KVRGeoPoint, __KVRGeoPoint> _boundingBox;
  __KVRGeoPoint _center;
};

namespace KVR {

// Same length and deep-equal elements position by position (an empty pointer equals only another).
bool isEqual(const std::vector<std::shared_ptr<__KVRBuilding>>& a, const std::vector<std::shared_ptr<__KVRBuilding>>& b);
bool isEqual(const std::vector<std::shared_ptr<__KVRLevel>>& a, const std::vector<std::shared_ptr<__KVRLevel>>& b);

}  // namespace KVR
