// The parse-and-store operations of the data updater, one per storable type: convert the document with
// a fresh converter of the type, then write its objects. Each returns the empty text only when the
// document was understood and every write reached the database.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "configuration/configuration_storage.h"
#include "content/beacon_storage.h"
#include "content/data_updater.h"
#include "content/feature_type_storage.h"
#include "content/geofence_storage.h"
#include "content/json_to_beacon_converter.h"
#include "content/json_to_codec_converter.h"
#include "content/json_to_configuration_converter.h"
#include "content/json_to_feature_types_converter.h"
#include "content/json_to_geofence_converter.h"
#include "content/json_to_graph_converter.h"
#include "content/json_to_obstacle_converter.h"
#include "content/json_to_poi_converter.h"
#include "content/json_to_sites_converter.h"
#include "content/poi_storage.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/string_helper.h"
#include "graph_model/graph_storage.h"
#include "poi_model/poi.h"
#include "storage/data_storage.h"

namespace {

// The typed storages take shared ownership; the operations only borrow the caller's storage.
std::shared_ptr<__KVRDataStorage> borrowed(__KVRDataStorage& storage) {
  // The aliasing constructor with an empty owner yields a pointer that refers to the storage but
  // owns nothing and never deletes it. It is valid only as long as the caller's reference, so the
  // typed storages built on it stay local to one operation.
  return std::shared_ptr<__KVRDataStorage>(std::shared_ptr<__KVRDataStorage>(), &storage);
}

// The converter ran on the text; false after the type's warning with the whole text.
bool converted(__KVRJsonBaseConverter& converter, const std::string& text, int siteId, const char* logName) {
  // The site identifier goes to the converter unchanged: site documents pass their site,
  // client-wide ones and geofences pass kGlobalSiteId.
  if (converter.convertJson(text, siteId)) return true;
  KVR_LOG_WARNING("Failed to parse %s JSON:\n%s", logName, text.c_str());
  return false;
}

// This prefix is a contract with isStoreFailure, which tells database failures from document
// failures by it. Texts about the document must not begin with these words, or they would get the
// retry code.
const char* const kStoreFailure = "Failed to store ";

std::string storeFailure(const char* what) { return kStoreFailure + std::string(what); }

}  // namespace

// Searching backwards from position 0 tests the start of the text only. "Failed to store Pois"
// matches, "Failed to parse JSON response for Pois" does not.
bool __KVRDataUpdater::isStoreFailure(const std::string& result) { return result.rfind(kStoreFailure, 0) == 0; }

std::string __KVRDataUpdater::parseAndStorePoi(__KVRDataStorage& storage, const std::string& text, int siteId) {
  __KVRJsonToPoiConverter converter;
  if (!converted(converter, text, siteId, "Poi")) return "Failed to parse JSON response for Pois";
  // A document can be well formed and still lack the requested site. That is reported as a
  // document failure before anything is written, so the stored POIs stay as they are.
  const auto found = converter._pois.find(siteId);
  if (found == converter._pois.end()) return "Pois for the updated site do not exist in response data";
  // Copies the pointers, not the POIs; sorting rearranges this copy while the converter's list
  // keeps its order.
  std::vector<std::shared_ptr<__KVRPoi>> pois = found->second;
  // Titles are normalised once, not on every comparison.
  std::vector<std::pair<std::string, std::shared_ptr<__KVRPoi>>> keyed;
  keyed.reserve(pois.size());
  for (auto& poi : pois) {
    // A null entry gets the empty key, so it sorts to the front instead of being dereferenced.
    keyed.emplace_back(poi ? __KVRStringHelper::normalize(poi->getTitle(true), true) : std::string(), poi);
  }
  // Only the keys are compared, and std::sort is not stable, so POIs with the same normalised
  // title may end up in either order.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Both vectors have the same length, so each slot of the list is overwritten with the pointer of
  // that rank.
  for (size_t i = 0; i < keyed.size(); ++i) pois[i] = std::move(keyed[i].second);
  if (!__KVRPoiStorage(borrowed(storage)).setPois(siteId, pois)) return storeFailure("Pois");
  return std::string();
}

// Beacons are client-wide: the document is converted under kGlobalSiteId, the whole mapping is
// stored at once, and the site argument is there only to fit the common function type.
std::string __KVRDataUpdater::parseAndStoreBeacons(__KVRDataStorage& storage, const std::string& text, int siteId) {
  __KVRJsonToBeaconConverter converter;
  if (!converted(converter, text, KVR::kGlobalSiteId, "Beacons")) return "Failed to parse JSON response for Beacons";
  if (!__KVRBeaconStorage(borrowed(storage)).setMappedBeacons(converter._mappedBeacons)) return storeFailure("Beacons");
  return std::string();
}

std::string __KVRDataUpdater::parseAndStoreConfiguration(__KVRDataStorage& storage, const std::string& text,
                                                         int siteId) {
  __KVRJsonToConfigurationConverter converter;
  if (!converted(converter, text, KVR::kGlobalSiteId, "Configuration")) return "Failed to parse JSON response for Configuration";
  __KVRConfigurationStorage configurations(borrowed(storage));
  // Comes after the conversion, so an unreadable document leaves the stored configuration
  // untouched, and before the writes, which it would otherwise undo.
  bool stored = configurations.clearConfiguration();
  // The write stands left of the &&, so it runs even when an earlier step has failed. Swapping the
  // operands would skip all remaining writes after the first failure.
  stored = configurations.setBuildingConfiguration(KVR::kGlobalSiteId, KVR::kGlobalSiteId, converter._globalConfiguration) && stored;
  for (const auto& [site, configuration] : converter._siteConfigurations) {
    // A configuration for a whole site is filed with kGlobalSiteId in place of the building.
    stored = configurations.setBuildingConfiguration(site, KVR::kGlobalSiteId, configuration) && stored;
  }
  for (const auto& [key, configuration] : converter._buildingConfigurations) {
    // The key is a pair whose first part is passed as the site and whose second part is passed as
    // the building.
    stored = configurations.setBuildingConfiguration(key.first, key.second, configuration) && stored;
  }
  // A single failed step makes the whole type a store failure, even though the other writes may
  // have gone through; the versions then stay old and the next pass writes everything again.
  return stored ? std::string() : storeFailure("Configuration");
}

// Serves both the client and single sites: the document is converted under kGlobalSiteId, but the
// result is stored under the site passed in, so the two identifiers must not be swapped.
std::string __KVRDataUpdater::parseAndStoreGeofence(__KVRDataStorage& storage, const std::string& text, int siteId) {
  __KVRJsonToGeofenceConverter converter;
  if (!converted(converter, text, KVR::kGlobalSiteId, "Geofences")) return "Failed to parse JSON response for Geofences";
  if (!__KVRGeofenceStorage(borrowed(storage)).setGeofences(siteId, converter._geofences)) {
    return storeFailure("Geofences");
  }
  return std::string();
}

std::string __KVRDataUpdater::parseAndStoreCodec(__KVRDataStorage& storage, const std::string& text, int siteId) {
  __KVRJsonToCodecConverter converter;
  if (!converted(converter, text, KVR::kGlobalSiteId, "Codecs")) return "Failed to parse JSON response for Codecs";
  // Codecs go through the beacon storage, in a write of their own, so they can be updated
  // independently of the beacons.
  if (!__KVRBeaconStorage(borrowed(storage)).setBeaconCodecs(converter._codecs)) return storeFailure("Codecs");
  return std::string();
}

std::string __KVRDataUpdater::parseAndStoreSites(__KVRDataStorage& storage, const std::string& text, int siteId) {
  __KVRJsonToSitesConverter converter;
  if (!converted(converter, text, KVR::kGlobalSiteId, "Sites")) return "Failed to parse JSON response for Sites";
  std::vector<std::shared_ptr<__KVRSite>> sites;
  sites.reserve(converter._sites.size());
  for (const auto& entry : converter._sites) sites.push_back(entry.second);  // the map is in ascending id
  // Sites have no typed storage here; the list is written directly under a fixed entry name, which
  // readers have to use as well.
  if (!storage.writeStoredEntry("Sites", sites)) return storeFailure("Sites");
  return std::string();
}

std::string __KVRDataUpdater::parseAndStoreFeatureTypes(__KVRDataStorage& storage, const std::string& text,
                                                        int siteId) {
  __KVRJsonToFeatureTypesConverter converter;
  if (!converted(converter, text, KVR::kGlobalSiteId, "FeatureTypes")) return "Failed to parse JSON response for featureTypes";
  // Replaces nothing until the conversion has succeeded; like the other client-wide types it
  // ignores the site argument.
  if (!__KVRFeatureTypeStorage(borrowed(storage)).setFeatureTypes(converter._featureTypes)) {
    return storeFailure("FeatureTypes");
  }
  return std::string();
}

std::string __KVRDataUpdater::parseAndStoreGraph(__KVRDataStorage& storage, const std::string& text, int siteId) {
  __KVRJsonToGraphConverter converter;
  if (!converted(converter, text, siteId, "Graph")) return "Failed to parse JSON response for Graph";
  const auto found = converter._siteGraphs.find(siteId);
  // Without a graph for this site the operation ends before the storage is touched, and since the
  // text lacks the store prefix the error carries the OK code.
  if (found == converter._siteGraphs.end()) return "Graph for the updated site does not exist in response data";
  if (!__KVRGraphStorage(borrowed(storage)).setGraph(siteId, found->second)) return storeFailure("Graph");
  return std::string();
}

std::string __KVRDataUpdater::parseAndStoreObstacles(__KVRDataStorage& storage, const std::string& text, int siteId) {
  __KVRJsonToObstacleConverter converter;
  if (!converted(converter, text, siteId, "Obstacles")) return "Failed to parse JSON response for Obstacles";
  const auto found = converter._obstacles.find(siteId);
  if (found == converter._obstacles.end()) return "Obstacles for the updated site do not exist in response data";
  // Obstacles share the graph storage class but have their own setter and version, so either type
  // can be updated without the other.
  if (!__KVRGraphStorage(borrowed(storage)).setObstacles(siteId, found->second)) return storeFailure("Obstacles");
  return std::string();
}
