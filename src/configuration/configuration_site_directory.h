// The sites and buildings as the configuration manager needs them: the site of a building and the
// buildings of a site. The site and building manager (__KVRSiteBuildingManager) implements this
// interface from its cached content; both lookups run synchronously on that manager's queue and may
// be called from any thread.
#pragma once

#include <optional>
#include <vector>

class __KVRConfigurationSiteDirectory {
 public:
  virtual ~__KVRConfigurationSiteDirectory() = default;

  // The internal identifier of the building's site; -999999 for an unknown building or once the
  // manager's queue has stopped.
  virtual int resolveSiteFromBuilding(int buildingId) const = 0;

  // The internal identifiers of the site's buildings in content order; none when there is no such
  // site (getSite(siteId) gives no site).
  virtual std::optional<std::vector<int>> getBuildingIdentifiers(int siteId) const = 0;
};
