// __KVRPortalDetectorListener: told by the portal activity detector when portal use starts and ends,
// and where the portals near the user are. The particle filter implements it; the calls come
// synchronously on the fusion engine's queue.
#pragma once

#include <vector>

#include "graph_model/internal_position.h"

class __KVRPortalDetectorListener {
 public:
  virtual void onPortalDetectorStartedPortalUsage() = 0;
  virtual void onPortalDetectorEndedPortalUsage() = 0;
  // The positions of the portals near the latest raw position, in no particular order.
  virtual void onPortalDetectorUpdatedPortalRegions(const std::vector<__KVRInternalPosition>& portals) = 0;
  virtual ~__KVRPortalDetectorListener() = default;
};
