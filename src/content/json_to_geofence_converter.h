// __KVRJsonToGeofenceConverter: turns a geofences document (the client's global geofences or a site's)
// into geofences, in document order: a GeoJSON feature collection or a bare array of features. A feature
// that does not read is dropped with a warning; the others stay. One converter per document, on its
// caller's thread.
#pragma once

#include <memory>
#include <vector>

#include "content/json_base_converter.h"

class __KVRGeofence;

class __KVRJsonToGeofenceConverter : public __KVRJsonBaseConverter {
 public:
  std::vector<std::shared_ptr<__KVRGeofence>> _geofences;

 protected:
  bool parseGlobalData(const JsonValue& document) override;

 private:
  void readGeofences(const JsonValue& features);
};
