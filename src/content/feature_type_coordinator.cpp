/*
 * Serves lookups from an index that is filled lazily from storage and merged again after each
 * successful feature-type update. Methods ending in Locked expect _featureTypesMutex to be held
 * and do not take it themselves, since std::mutex cannot be locked twice by one thread. Only the
 * update handler announces a change; a lazy load or a direct loadFeatureTypes call stays silent.
 */
#include "content/feature_type_coordinator.h"

#include <utility>

#include "content/feature_type.h"
#include "content/feature_type_storage.h"

__KVRFeatureTypeCoordinator::__KVRFeatureTypeCoordinator(std::shared_ptr<__KVRDataManager> dataManager,
                                                         std::shared_ptr<__KVRDataStorage> dataStorage)
    : _dataManager(std::move(dataManager)), _dataStorage(std::move(dataStorage)) {
  _featureTypesByTypeCode.max_load_factor(1.0f);
}

void __KVRFeatureTypeCoordinator::onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site,
                                                                        __KVRDataType type, bool online, bool success,
                                                                        const std::vector<std::string>& errors) {
  if (type != __KVRDataType::FeatureType || !success) return;
  bool changed = false;
  {
    std::lock_guard<std::mutex> lock(_featureTypesMutex);
    // Fills an empty index before the snapshot, so that first load does not count as a change:
    // with 5 types stored and none in memory, the snapshot already holds 5 and an identical reload
    // announces nothing.
    loadIfEmptyLocked();
    // Copies the pointers, not the types. The reload puts new objects into the index, so the old
    // ones stay intact for comparison.
    const auto before = _featureTypesByTypeCode;
    loadFeatureTypesLocked();
    // A differing size proves an addition and skips the loop; at equal size each type is compared
    // by content, because the pointers differ after a reload.
    changed = before.size() != _featureTypesByTypeCode.size();
    for (auto entry = before.begin(); !changed && entry != before.end(); ++entry) {
      const auto now = _featureTypesByTypeCode.find(entry->first);
      changed = now == _featureTypesByTypeCode.end() || !__KVRFeatureType::isEqual(*now->second, *entry->second);
    }
  }
  if (changed) advertiseFeatureTypesChanged();
}

std::shared_ptr<__KVRFeatureType> __KVRFeatureTypeCoordinator::getFeatureType(const std::string& typeCode) {
  std::lock_guard<std::mutex> lock(_featureTypesMutex);
  loadIfEmptyLocked();
  const auto found = _featureTypesByTypeCode.find(typeCode);
  return found == _featureTypesByTypeCode.end() ? nullptr : found->second;
}

bool __KVRFeatureTypeCoordinator::isOfClass(const std::string& typeCode, int featureClass) {
  std::shared_ptr<__KVRFeatureType> featureType = getFeatureType(typeCode);
  // The shared pointer keeps the type alive although the lock is already released. An unknown code
  // gives false for every class.
  return featureType && featureType->getClass() == featureClass;
}

void __KVRFeatureTypeCoordinator::loadFeatureTypes() {
  std::lock_guard<std::mutex> lock(_featureTypesMutex);
  loadFeatureTypesLocked();
}

void __KVRFeatureTypeCoordinator::loadIfEmptyLocked() {
  if (_featureTypesByTypeCode.empty()) loadFeatureTypesLocked();
}

void __KVRFeatureTypeCoordinator::loadFeatureTypesLocked() {
  for (const auto& featureType : __KVRFeatureTypeStorage(_dataStorage).getFeatureTypes()) {
    // Null entries and types without a code cannot be looked up and are skipped; when two types
    // share a code, the later one in the list wins.
    if (featureType && !featureType->getTypeCode().empty()) {
      _featureTypesByTypeCode[featureType->getTypeCode()] = featureType;
    }
  }
}

void __KVRFeatureTypeCoordinator::advertiseFeatureTypesChanged() {
  advertiseToAllListeners(std::function<void(__KVRFeatureTypeCoordinatorListener*)>(
      [](__KVRFeatureTypeCoordinatorListener* listener) { listener->onFeatureTypeCoordinatorFeatureTypesChanged(); }));
}
