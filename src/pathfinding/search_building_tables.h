// __KVRSearchBuildingTables: what the route search's estimate reads of a building that depends neither
// on the search nor on where its destination lies: the building's travel-time constants, its portal
// exits and, per destination building, its portals that cross into that building. Each building's are
// read from the graph and the configurations the first time a search needs them and kept for every
// later search over the same route graph; a search with another configuration table starts them
// afresh (a change of configurations processes the graph again, and a new route graph comes with it).
// Used on the path finder's queue only, like the route graph that holds it.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>
#include "graph_model/internal_position.h"
#include "graph/internal_site_graph.h"
#include "pathfinding/travel_time.h"

class __KVRSearchBuildingTables {
 public:
  // A portal of the building with the first of its neighbours that is an inter-building portal of the
  // destination building, and the cost of riding it.
  struct Crossing {
    __KVRInternalPosition portal;
    __KVRInternalPosition exit;
    double portalTime = 0.0;  // the portal's travel time, or the building's typical facility change
  };
  struct Building {
    KVR::TravelTimeConstants constants;
    std::vector<KVR::PortalExit> exits;
  };

  // The building's tables; a reference that stays valid while these tables are not started afresh.
  const Building& building(int buildingId, const KVR::ConfigurationTable& configurations,
                           const std::shared_ptr<__KVRInternalSiteGraph>& graph);
  // The building's crossings into the destination building, in the order of the graph's tables.
  const std::vector<Crossing>& crossings(int buildingId, int destinationBuildingId,
                                         const KVR::ConfigurationTable& configurations,
                                         const std::shared_ptr<__KVRInternalSiteGraph>& graph);

 private:
  void use(const KVR::ConfigurationTable& configurations);
  static std::vector<Crossing> crossingsOf(int buildingId, int destinationBuildingId, const Building& building,
                                           const __KVRInternalSiteGraph& graph);

  const KVR::ConfigurationTable* _configurations = nullptr;
  std::unordered_map<int, Building> _buildings;
  std::unordered_map<int, std::unordered_map<int, std::vector<Crossing>>> _crossings;  // by building, then by
                                                                                       // destination building
};
