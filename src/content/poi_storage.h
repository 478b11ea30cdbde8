// The stored points of interest on the local data storage: the table "poisv2", one row per site, each a
// list of shared points of interest in the order given. The data updater writes a site's list whole; the
// point-of-interest manager reads it. Any thread (the data storage serializes its statements).
#pragma once

#include <memory>
#include <vector>

class __KVRDataStorage;
class __KVRPoi;

class __KVRPoiStorage {
 public:
  explicit __KVRPoiStorage(std::shared_ptr<__KVRDataStorage> dataStorage);

  // Empty when nothing is stored; a list that does not read back is reported, clears every stored version
  // and gives an empty list (the row stays until the next write replaces it).
  std::vector<std::shared_ptr<__KVRPoi>> getPois(int siteId);
  // False when the write failed.
  bool setPois(int siteId, const std::vector<std::shared_ptr<__KVRPoi>>& pois);

 private:
  std::shared_ptr<__KVRDataStorage> _dataStorage;
};
