// __KVRPortalDetectorListener: told by the portal activity detector when portal use starts and ends.
// The particle filter implements it; the calls come synchronously on the fusion engine's queue.
// The report of the portals near each raw position joins it with the internal graph's positions.
#pragma once

class __KVRPortalDetectorListener {
 public:
  virtual void onPortalDetectorStartedPortalUsage() = 0;
  virtual void onPortalDetectorEndedPortalUsage() = 0;
  virtual ~__KVRPortalDetectorListener() = default;
};
