/*
 * Reads and writes the whole list under one shared key and leaves the handling of a bad read to
 * the data storage, which gets it as options on the request.
 */
#include "content/feature_type_storage.h"

#include "content/feature_type.h"
#include "storage/data_storage.h"

namespace {

constexpr const char* kFeatureTypesEntry = "FeatureTypes";

}  // namespace

__KVRFeatureTypeStorage::__KVRFeatureTypeStorage(std::shared_ptr<__KVRDataStorage> dataStorage)
    : _dataStorage(std::move(dataStorage)) {}

std::vector<std::shared_ptr<__KVRFeatureType>> __KVRFeatureTypeStorage::getFeatureTypes() {
  // The partial value is kept for this call only: the entry is deleted, so a later read finds
  // nothing until a list is written again.
  return _dataStorage->readStored<std::vector<std::shared_ptr<__KVRFeatureType>>>(
      __KVRStoredRead::entry(kFeatureTypesEntry)
          .nothingFound("FeatureTypes are empty")
          .failed("Deserialization failed for FeatureTypes")
          .deletingEntry()
          .clearingVersions()
          .keepingPartialValue());
}

bool __KVRFeatureTypeStorage::setFeatureTypes(const std::vector<std::shared_ptr<__KVRFeatureType>>& featureTypes) {
  return _dataStorage->writeStoredEntry(kFeatureTypesEntry, featureTypes);
}
