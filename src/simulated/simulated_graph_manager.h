// TestGraphManager: a simulated graph manager that the Java layer can ask for: no storage, no data
// manager, and a content answer that needs no content (even site identifiers have it). Nothing in the
// library uses it. Made by its native with std::make_shared and owned by the Java handle; any thread.
#pragma once

#include "graph/graph_manager.h"

class TestGraphManager : public __KVRGraphManager {
 public:
  TestGraphManager() : __KVRGraphManager(nullptr, {}) {}

  // True exactly for even identifiers, at once, without the manager's queue.
  bool hasContentForSite(int siteId) override { return siteId % 2 == 0; }
};
