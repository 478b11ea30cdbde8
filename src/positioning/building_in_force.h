// __KVRBuildingInForce: the building in which positioning runs, with its site and that site's centre,
// the reference point of all local coordinates; the three change together. It also chooses the level
// carried into a building entered from another of the same site. The position manager owns one and
// uses it on its queue ("PositionManagerQueue") only: it holds no lock.
#pragma once

#include <functional>
#include <memory>

#include "foundation/number_conversion.h"
#include "geometry/calculated_location.h"
#include "geometry/geo_point.h"
#include "graph/internal_site_graph.h"

class __KVRBuildingInForce {
 public:
  // What a change left behind.
  struct Left {
    int buildingId;
    int siteId;
  };
  // The site graph in local metres about the centre, or null; asked only when a level may be carried.
  using GraphSource = std::function<std::shared_ptr<__KVRInternalSiteGraph>()>;

  // References that stay valid for the object's life, so that an owner can name them.
  const int& buildingId() const { return _buildingId; }
  const int& siteId() const { return _siteId; }
  const __KVRGeoPoint& siteCenter() const { return _siteCenter; }

  // The building, its site and centre become unset.
  void leave();
  // The building entered, its site and the site's centre take over; returns what they replace.
  Left enter(int buildingId, int siteId, const __KVRGeoPoint& siteCenter);
  // The level entered in the current building by a user whose last location, `last`, lay on a level of
  // the building left: the level the site graph's portals join to it. Unset when the building left is
  // of another site (or none), `last` was not on a level of it, or nothing joins the two.
  int levelCarriedFrom(const Left& left, const __KVRCalculatedLocation& last, const GraphSource& graph) const;

 private:
  int _buildingId = KVR::kUnsetInteger;
  int _siteId = KVR::kUnsetInteger;
  __KVRGeoPoint _siteCenter;
};
