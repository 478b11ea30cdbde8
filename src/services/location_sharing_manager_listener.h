// What the location sharing manager tells its listeners (the Java listener wrappers): the latest shared
// positions of other users and assets, never an empty list. Each call arrives on the listener's queue,
// or on the global queue when it gave none.
#pragma once

#include <string>
#include <vector>

#include "network/location_sharing_types.h"
#include "network/online_location.h"

class __KVRLocationSharingManagerListener {
 public:
  virtual ~__KVRLocationSharingManagerListener() = default;

  virtual void onLocationSharingOnlineLocationsUpdated(const std::vector<__KVROnlineLocation>& locations) {
    (void)locations;
  }
  // Not raised by the manager.
  virtual void onLocationSharingSharingRequestReceived(const std::string& deviceIdentifier, const std::string& alias,
                                                       __KVRLocationSharingDirection direction) {
    (void)deviceIdentifier;
    (void)alias;
    (void)direction;
  }
};
