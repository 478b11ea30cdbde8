/*
 * Passes a site's points of interest between callers and the data storage through the shared
 * site-list helpers; reading and writing must name the same table to find each other's rows.
 */
#include "content/poi_storage.h"

#include "content/site_list_storage.h"
#include "poi_model/poi.h"

namespace {

constexpr const char* kPoiTable = "poisv2";

}  // namespace

__KVRPoiStorage::__KVRPoiStorage(std::shared_ptr<__KVRDataStorage> dataStorage)
    : _dataStorage(std::move(dataStorage)) {}

std::vector<std::shared_ptr<__KVRPoi>> __KVRPoiStorage::getPois(int siteId) {
  return KVR::readSiteList<std::shared_ptr<__KVRPoi>>(*_dataStorage, kPoiTable, "poi", siteId);
}

bool __KVRPoiStorage::setPois(int siteId, const std::vector<std::shared_ptr<__KVRPoi>>& pois) {
  return KVR::writeSiteList(*_dataStorage, kPoiTable, siteId, pois);
}
