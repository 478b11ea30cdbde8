// __KVRLocation: where something is: a geographic point with the level index, site and building it
// lies in (-999999 = unset), and the site, building and level objects once resolved. A plain value:
// copies share the cached objects, which are never serialized, printed or compared. No lock: whoever
// shares one across threads keeps it unchanged meanwhile.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>

#include "foundation/number_conversion.h"
#include "geometry/geo_point.h"
#include "geometry/location_aware.h"

namespace KVR {

constexpr __KVRSerializedType kLocationSerializedType = 46;

namespace detail {
template <class T>
struct TypeIdentity {
  using type = T;
};
}  // namespace detail

}  // namespace KVR

class __KVRLocation : public __KVRLocationAware {
 public:
  __KVRLocation() = default;
  __KVRLocation(double lat, double lon) : _geoPoint(lat, lon) {}
  __KVRLocation(const __KVRGeoPoint& geoPoint, int levelIndex, int siteId, int buildingId)
      : _geoPoint(geoPoint), _levelIndex(levelIndex), _siteId(siteId), _buildingId(buildingId) {}
  // From the site model's objects, each of which may be empty: the identifiers are the site's and the
  // building's `_internalIdentifier` and the level's `_index` (-999999 for an empty pointer), and the
  // objects become the cached ones. A template only so that the site model's classes need to be
  // complete where it is called, not here.
  template <class Site = __KVRSite, class Building = __KVRBuilding, class Level = __KVRLevel>
  __KVRLocation(const __KVRGeoPoint& geoPoint,
                const std::shared_ptr<typename KVR::detail::TypeIdentity<Site>::type>& site,
                const std::shared_ptr<typename KVR::detail::TypeIdentity<Building>::type>& building,
                const std::shared_ptr<typename KVR::detail::TypeIdentity<Level>::type>& level)
      : _geoPoint(geoPoint),
        _levelIndex(level ? level->_index : KVR::kUnsetInteger),
        _siteId(site ? site->_internalIdentifier : KVR::kUnsetInteger),
        _buildingId(building ? building->_internalIdentifier : KVR::kUnsetInteger),
        _site(site),
        _building(building),
        _level(level) {}

  __KVRLocation getLocation() const override { return *this; }
  // The level by building and index; its building by the level's parent link, else by identifier; its
  // site by the building's parent link, else by identifier. Each step replaces the cached object, also
  // with an empty one; the identifiers are not changed.
  void resolveSiteBuildingLevel(const __KVRSiteBuildingLookup& manager) override;
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kLocationSerializedType; }
  // {__KVRLocation: geoPoint=<GeoJSON>, levelIndex=.., siteId=.., buildingId=..}
  virtual std::string toString() const;

  // Latitude within [-90, 90] and longitude within [-180, 180].
  bool isGeoValid() const { return _geoPoint.isValid(); }
  // Geo-valid, with level index, site and building all set.
  bool isValid() const;

  const __KVRGeoPoint& getGeoPoint() const { return _geoPoint; }
  int getLevelIndex() const { return _levelIndex; }
  int getSiteId() const { return _siteId; }
  int getBuildingId() const { return _buildingId; }
  const std::shared_ptr<__KVRSite>& getSite() const { return _site; }
  const std::shared_ptr<__KVRBuilding>& getBuilding() const { return _building; }
  const std::shared_ptr<__KVRLevel>& getLevel() const { return _level; }

  // Points within 1e-10 degrees and equal identifiers; the cached objects play no part.
  static bool isEqual(const __KVRLocation& a, const __KVRLocation& b);

  __KVRGeoPoint _geoPoint;
  int32_t _levelIndex = KVR::kUnsetInteger;
  int32_t _siteId = KVR::kUnsetInteger;
  int32_t _buildingId = KVR::kUnsetInteger;
  std::shared_ptr<__KVRSite> _site;
  std::shared_ptr<__KVRBuilding> _building;
  std::shared_ptr<__KVRLevel> _level;
};

// For the uploads: nothing for a point out of range; otherwise "geometry" (a GeoJSON point) and, when
// level index, site and building are all set, "properties" with "sid", "bid" and "lvl".
void to_json(nlohmann::json& json, const __KVRLocation& location);
