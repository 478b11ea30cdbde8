// __KVRJsonToBeaconConverter: reads the beacons document (data type Beacons), a GeoJSON feature
// collection, into one __KVRMappedBeacon per feature, in document order. A malformed document throws
// __KVRJsonDataError (the base reports it as failed) before any beacon is made; a malformed feature is
// dropped by itself. One converter per document, used by one thread; the caller reads
// `_mappedBeacons` afterwards (a second document appends to it).
#pragma once

#include <memory>
#include <vector>

#include "content/json_base_converter.h"
#include "input_model/mapped_beacon.h"

class __KVRJsonToBeaconConverter : public __KVRJsonBaseConverter {
 public:
  std::vector<std::shared_ptr<__KVRMappedBeacon>> _mappedBeacons;

 protected:
  // True when the document was read (also with no beacons); false when it has no "features". A bare
  // array is read as the list of features.
  bool parseGlobalData(const JsonValue& document) override;
  // The beacon loop; true once it ends.
  bool parseBeacons(const JsonValue& features, int siteId);
};
