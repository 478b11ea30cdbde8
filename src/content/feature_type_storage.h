// The stored feature types on the local data storage: the key-value entry "FeatureTypes", one list of
// shared feature types for the whole client. The data updater writes it; the feature-type coordinator
// reads it. Any thread (the data storage serializes its statements).
#pragma once

#include <memory>
#include <vector>

class __KVRDataStorage;
class __KVRFeatureType;

class __KVRFeatureTypeStorage {
 public:
  explicit __KVRFeatureTypeStorage(std::shared_ptr<__KVRDataStorage> dataStorage);

  // Empty when nothing is stored; a list that does not read back is reported, deleted, clears every
  // stored version, and gives the feature types read before the failure.
  std::vector<std::shared_ptr<__KVRFeatureType>> getFeatureTypes();
  // False when the write failed.
  bool setFeatureTypes(const std::vector<std::shared_ptr<__KVRFeatureType>>& featureTypes);

 private:
  std::shared_ptr<__KVRDataStorage> _dataStorage;
};
