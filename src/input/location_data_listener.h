// __KVRLocationDataListener: what the location data supplier advertises: decoded sightings, the state
// of the platform's positioning service, GPS fixes, platform geofence events and the installation of a
// platform side (a geofence list the platform could not take before can be handed over then). Each
// callback has an empty default, so a listener overrides only what it needs. Calls arrive as tasks on
// the queue the listener registered with (the global queue when it gave none).
#pragma once

#include "input_model/beacon_data.h"
#include "input_model/geofence_service_event.h"
#include "input_model/gps_location.h"
#include "input_model/positioning_service_state.h"

class __KVRLocationDataListener {
 public:
  virtual ~__KVRLocationDataListener() = default;

  virtual void onLocationDataSupplierReceivedBeaconData(const __KVRBeaconData& beaconData) {}
  virtual void onLocationDataSupplierChangedServiceState(__KVRPositioningServiceState state) {}
  virtual void onLocationDataSupplierReceivedGpsLocation(const __KVRGpsLocation& location) {}
  virtual void onLocationDataSupplierReceivedGeofenceEvent(const __KVRGeofenceServiceEvent& event) {}
  virtual void onLocationDataSupplierInstalledPlatformSide() {}
};
