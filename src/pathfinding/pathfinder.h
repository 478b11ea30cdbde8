// __KVRPathfinder: the routing engine of one site. It holds the site's internal graph, the obstacle
// trees per building level, the configuration of every building and the portal mode, and keeps a
// processed graph (portals joined to the walkable graph, the elevators of a shaft joined directly)
// on which it finds routes in travel time. The path manager owns one per site and calls it only on
// its own serial queue: a search changes the processed graph while it runs, so nothing here locks.
#pragma once
#include <memory>
#include <unordered_map>
#include "configuration/configuration.h"
#include "foundation/time.h"
#include "graph/internal_site_graph.h"
#include "graph/obstacle_polygons.h"
#include "graph_model/internal_position.h"
#include "pathfinding/graph_processor.h"
#include "pathfinding/route_search.h"
#include "pathfinding_model/internal_path.h"

class __KVRDirectionCalculator;
class __KVRSiteBuildingManager;

class __KVRPathfinder {
 public:
  // The obstacle table starts empty: the owner moves its trees in right after construction and then
  // processes the graph.
  __KVRPathfinder(std::shared_ptr<__KVRInternalSiteGraph> internalGraph,
                  std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> configurations, int mode,
                  std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager);

  // Whether searches can run: configurations, obstacles and a graph with nodes are there. With
  // shouldLog the first missing one is logged.
  bool isReady(bool shouldLog) const;
  // Rebuilds the direction calculator and the processed graph from the current graph, trees and
  // configurations; leaves everything as it was when the path finder is not ready.
  void processGraph();
  // Takes the new table and reprocesses, unless it is empty or equal to the current one.
  void updateConfigurations(const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations);
  // The fastest route found from source to destination (local plane), with its directions for the
  // heading (radians, counter-clockwise from east, -999999 when unknown) and both timestamps set to
  // time; null, logged, when the path finder is not ready or no route joins them. The processed graph
  // is the same afterwards.
  std::shared_ptr<__KVRInternalPath> findPath(const __KVRInternalPosition& source,
                                              const __KVRInternalPosition& destination, double heading,
                                              __KVRTime::TimePoint time);
  // Keeps the route of the path while the user follows it (minor_path_update.h): on success its metro
  // nodes start at the position; otherwise the path is unchanged.
  bool applyMinorPathUpdateIfPossible(const __KVRInternalPosition& position,
                                      const std::shared_ptr<__KVRInternalPath>& path) const;
  // The path nodes of the fastest route between the ends that the graph processor attached, over its
  // processed graph; empty when none: the step of findPath between joining and smoothing.
  std::vector<__KVRInternalPathNode> search(const __KVRGraphProcessor::SourceDestinationPair& ends,
                                            const std::shared_ptr<__KVRInternalSiteGraph>& graph);

  std::shared_ptr<__KVRInternalSiteGraph> _internalGraph;
  KVR::TypedBspTable _bspTrees;
  std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> _configurations;
  int _mode;
  std::shared_ptr<__KVRSiteBuildingManager> _siteBuildingManager;
  std::shared_ptr<__KVRDirectionCalculator> _directionCalculator;
  std::shared_ptr<__KVRGraphProcessor> _graphProcessor;
  __KVRRouteSearch _routeSearch;  // its records kept from one search to the next
};
