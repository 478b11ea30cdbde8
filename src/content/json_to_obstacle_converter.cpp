/*
 * Groups the polygon obstacles of a feature collection by site. parseGlobalData lets an empty
 * object or array pass as a document without results, refuses anything else that is no object, and
 * gives the feature list to parseObstacles. There each element is built, filtered by its geometry
 * and moved into the list of its site, which keeps document order.
 */
#include "content/json_to_obstacle_converter.h"


#include "content/feature_collection.h"
#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "geometry/geo_polygon.h"

bool __KVRJsonToObstacleConverter::parseGlobalData(const JsonValue& data) {
  if (data.firstEntry() == nullptr &&
      (data.type == JsonValueType::Object || data.type == JsonValueType::Array)) {
    KVR_LOG_INFO("Obstacle json has no results");
    return true;
  }
  if (data.type != JsonValueType::Object) {
    KVR_LOG_WARNING("Obstacle json is not a JSON object");
    return false;
  }
  // The whole document is walked first, so a wrong type after "features" still rejects it.
  const JsonValue* features = KVR::featuresOfCollection(data, __PRETTY_FUNCTION__, __LINE__);
  if (features == nullptr) {
    KVR_LOG_WARNING("Features list not found while parsing obstacle json");
    return false;
  }
  return parseObstacles(*features, _siteId);
}

bool __KVRJsonToObstacleConverter::parseObstacles(const JsonValue& features, int /*siteId*/) {
  if (features.type != JsonValueType::Array) {
    KVR_LOG_WARNING("Invalid json format, 'features' first level is not json array.");
    throw __KVRJsonDataError("err_json_format");
  }
  for (const JsonEntry* element = features.firstEntry(); element != nullptr; element = element->next) {
    try {
      __KVRObstacle obstacle(element->value);
      // dynamic_cast gives null for a null pointer as well as for another shape, so an obstacle
      // without geometry is skipped the same way.
      if (dynamic_cast<const __KVRGeoPolygon*>(obstacle.getGeometry().get()) == nullptr) {
        KVR_LOG_VERBOSE("Ignoring Obstacle without Polygon geometry");
        continue;
      }
      // std::move is only a cast, and the site is looked up before push_back takes the contents,
      // so the key comes from an intact obstacle. The first obstacle of a site creates its list.
      _obstacles[obstacle.getLocation().getSiteId()].push_back(std::move(obstacle));
    } catch (const __KVRJsonDataError& error) {
      KVR_LOG_WARNING("An exception occurred while parsing obstacle: %s", error.what());
    }
  }
  return true;
}

bool __KVRJsonToObstacleConverter::reset() {
  _obstacles.clear();
  return true;
}
