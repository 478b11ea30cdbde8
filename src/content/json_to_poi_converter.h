// __KVRJsonToPoiConverter: turns a site's point-of-interest document (a GeoJSON feature collection) into
// points of interest filed by the site of their location (-999999 without "sid"), each list in document
// order, with their translations read from the "translations" property. A feature that does not read is
// dropped with a warning; the others stay. One converter per document, on its caller's thread.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "content/json_base_converter.h"

class __KVRPoi;

class __KVRJsonToPoiConverter : public __KVRJsonBaseConverter {
 public:
  std::unordered_map<int, std::vector<std::shared_ptr<__KVRPoi>>> _pois;

 protected:
  bool parseGlobalData(const JsonValue& collection) override;
  bool reset() override;

 private:
  void parsePois(const JsonValue& features);
  // One feature, with the properties this converter reads beyond the feature's own.
  std::shared_ptr<__KVRPoi> readPoi(const JsonValue& feature);
};
