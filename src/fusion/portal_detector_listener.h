// __KVRPortalDetectorListener: told by the portal activity detector when portal use starts and ends,
// and where the portals near the user are. The particle filter implements it; the calls come
// synchronously on the fusion engine's queue.
#pragma once

#include <vector>

#include "geometry/point.h"

class __KVRPortalDetectorListener {
 public:
  virtual void onPortalDetectorStartedPortalUsage() = 0;
  virtual void onPortalDetectorEndedPortalUsage() = 0;
  // The centres (local metres) of the portals near the latest raw position, nearest first.
  virtual void onPortalDetectorUpdatedPortalRegions(const std::vector<__KVRPoint>& centres) = 0;
  virtual ~__KVRPortalDetectorListener() = default;
};
