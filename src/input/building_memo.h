// __KVRBuildingMemo: the buildings one beacon decision looks up, fetched from the site and building
// manager at most once each. Every fetch is a synchronous hop to the manager's queue, and one decision
// (several codecs, the history choice) asks for the same few buildings many times. A decision then also
// sees one state of the site model throughout. Used by one thread at a time, for one decision.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class __KVRBuilding;
class __KVRSiteBuildingManager;

class __KVRBuildingMemo {
 public:
  using Source = std::function<std::shared_ptr<__KVRBuilding>(int buildingId)>;

  // Without a source nothing resolves and the decision leaves the site model out.
  explicit __KVRBuildingMemo(Source source = {});
  // Over the manager's getBuilding; no source for a null manager.
  static __KVRBuildingMemo ofManager(const std::shared_ptr<__KVRSiteBuildingManager>& manager);

  bool hasSource() const { return static_cast<bool>(_source); }
  // Null for an unknown building, which is remembered as well.
  std::shared_ptr<__KVRBuilding> getBuilding(int buildingId);

 private:
  Source _source;
  // Few entries per decision: a flat list beats hashing.
  std::vector<std::pair<int, std::shared_ptr<__KVRBuilding>>> _buildings;
};
