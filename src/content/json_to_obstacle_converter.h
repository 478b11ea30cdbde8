// __KVRJsonToObstacleConverter: reads a site's obstacle document (a GeoJSON FeatureCollection) into
// obstacles grouped by the site of each obstacle's own location (-999999 for one without), in document
// order. Only polygon features become obstacles; a malformed feature is skipped with a warning; a
// document of the wrong shape fails. One converter per document, on the caller's thread; the caller
// reads _obstacles after a successful convertJson.
#pragma once

#include <unordered_map>
#include <vector>

#include "content/json_base_converter.h"
#include "graph_model/obstacle.h"

class __KVRJsonToObstacleConverter : public __KVRJsonBaseConverter {
 public:
  ~__KVRJsonToObstacleConverter() override = default;

  // Site identifier -> its obstacles; added to by every document until reset.
  std::unordered_map<int, std::vector<__KVRObstacle>> _obstacles;

 protected:
  // True also for an empty document or one without obstacles; false without "features"; throws
  // __KVRJsonDataError for a wrong collection type or a "features" value that is no array.
  bool parseGlobalData(const JsonValue& data) override;
  bool reset() override;

  bool parseObstacles(const JsonValue& features, int siteId);
};
