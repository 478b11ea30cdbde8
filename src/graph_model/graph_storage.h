// The stored routing graphs and obstacles on the local data storage: one row per site in the table
// "graphs" (the site graph in the plain-pointer form) and in the table "obstacles" (the list of
// obstacles by value). Made over the core object's data storage; the data updater writes through it
// and the graph and obstacle managers read through it. Any thread may call it (the data storage
// serializes its statements).
#pragma once

#include <memory>
#include <vector>

#include "graph_model/obstacle.h"
#include "graph_model/site_graph.h"

class __KVRDataStorage;

class __KVRGraphStorage {
 public:
  // A null storage stores nothing and reads nothing.
  explicit __KVRGraphStorage(std::shared_ptr<__KVRDataStorage> dataStorage);

  // Null when the storage is not open or holds no graph for the site, and when the stored graph does
  // not read back; the storage then deletes the site's row and clears every stored version.
  std::shared_ptr<__KVRSiteGraph> getGraph(int siteId) const;
  // Replaces the site's row; false when the write did not reach the database.
  bool setGraph(int siteId, const std::shared_ptr<__KVRSiteGraph>& graph) const;

  // Empty when nothing is stored, and when the stored list does not read back (every stored version
  // is then cleared; the row stays).
  std::vector<__KVRObstacle> getObstacles(int siteId) const;
  // Replaces the site's list; false when the write did not reach the database.
  bool setObstacles(int siteId, const std::vector<__KVRObstacle>& obstacles) const;

 private:
  std::shared_ptr<__KVRDataStorage> _dataStorage;
};
