// The stored per-site lists of the content (geofences, points of interest, obstacles): one row per site in
// the list's table, the list whole in its "data" cell. Nothing stored gives an empty list; a list that does
// not read back is reported, clears every stored version (so the next load downloads it again) and gives
// an empty list, while its row stays until the next write replaces it.
#pragma once

#include <string>
#include <vector>

#include "storage/data_storage.h"

namespace KVR {

// noun names the content in the nothing-found line: "No <noun> found for siteId=<site>".
template <class Element>
std::vector<Element> readSiteList(__KVRDataStorage& storage, const char* table, const char* noun, int siteId) {
  const std::string condition = __KVRDataStorage::siteCondition(siteId);
  return storage.readStored<std::vector<Element>>(__KVRStoredRead::row(table, condition)
                                                      .nothingFound(std::string("No ") + noun + " found for " + condition)
                                                      .failed("Deserialization failed for " + condition)
                                                      .clearingVersions());
}

// Replaces the site's list whole; false when that failed.
template <class Element>
bool writeSiteList(__KVRDataStorage& storage, const char* table, int siteId, const std::vector<Element>& list) {
  return storage.replaceStored(table, __KVRDataStorage::siteCondition(siteId),
                        {{"siteId", __KVRSqliteStorageValue::fromInteger(siteId)}}, list);
}

}  // namespace KVR
