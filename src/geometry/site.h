// __KVRSite: a venue with its buildings in content order. The whole list of sites is stored as one
// value under the key-value entry "Sites" and loaded by the site and building manager, which links the
// parents and derives the bounding boxes and centres before it shares the objects read-only.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/number_conversion.h"
#include "foundation/serialization.h"
#include "geometry/building.h"
#include "geometry/geo_point.h"
#include "geometry/geo_polygon.h"
#include "geometry/site_model_serialized_types.h"

class __KVRSite {
 public:
  static constexpr __KVRSerializedType kSerializedType = KVR::kSiteSerializedType;

  __KVRSite() = default;
  __KVRSite(int internalIdentifier, std::string externalIdentifier, std::string title);

  int getInternalIdentifier() const { return _internalIdentifier; }
  const std::string& getExternalIdentifier() const { return _externalIdentifier; }
  const std::string& getTitle() const { return _title; }
  const std::map<std::string, std::string>& getExtraData() const { return _extraData; }
  const std::vector<std::shared_ptr<__KVRBuilding>>& getBuildings() const { return _buildings; }
  const __KVRGeoPolygon& getGeometry() const { return _geometry; }
  const std::pair<__KVRGeoPoint, __KVRGeoPoint>& getBoundingBox() const { return _boundingBox; }
  const __KVRGeoPoint& getCenter() const { return _center; }

  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  // Identifiers, title, buildings in order, outline and extra data.
  static bool isEqual(const __KVRSite& a, const __KVRSite& b);

  int _internalIdentifier = KVR::kUnsetInteger;
  std::string _externalIdentifier;
  std::string _title;
  std::map<std::string, std::string> _extraData;
  std::vector<std::shared_ptr<__KVRBuilding>> _buildings;
  __KVRGeoPolygon _geometry;
  // (north-east, south-west) of the site's outline, or of its buildings' outlines without one.
  std::pair<__KVRGeoPoint, __KVRGeoPoint> _boundingBox;
  __KVRGeoPoint _center;
};
