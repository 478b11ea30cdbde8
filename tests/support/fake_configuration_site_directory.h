// Sites and their buildings for the configuration manager's tests, set up by the test before use
// (not changed while the manager runs). Counts site lookups of buildings.
#pragma once

#include <atomic>
#include <map>
#include <optional>
#include <vector>

#include "configuration/configuration_site_directory.h"

namespace KVR::test {

class FakeConfigurationSiteDirectory : public __KVRConfigurationSiteDirectory {
 public:
  void addSite(int siteId, const std::vector<int>& buildingIds) {
    _buildingsBySite[siteId] = buildingIds;
    for (int buildingId : buildingIds) _siteByBuilding[buildingId] = siteId;
  }

  int resolveSiteFromBuilding(int buildingId) const override {
    _resolutions.fetch_add(1);
    auto found = _siteByBuilding.find(buildingId);
    return found == _siteByBuilding.end() ? -999999 : found->second;
  }

  std::optional<std::vector<int>> getBuildingIdentifiers(int siteId) const override {
    auto found = _buildingsBySite.find(siteId);
    if (found == _buildingsBySite.end()) return std::nullopt;
    return found->second;
  }

  int resolutionCount() const { return _resolutions.load(); }

 private:
  std::map<int, std::vector<int>> _buildingsBySite;
  std::map<int, int> _siteByBuilding;
  mutable std::atomic<int> _resolutions{0};
};

}  // namespace KVR::test
