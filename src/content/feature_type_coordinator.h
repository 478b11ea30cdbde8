// __KVRFeatureTypeCoordinator: the client's feature types in memory, indexed by type code, for the
// lookups of the Java layer. Filled from the data storage on the first lookup and reloaded when a
// FeatureType update has been stored; a reload that changed the set is announced. Entries are added or
// replaced, never removed. Every access to the index, the lazy load included, holds the one lock, so no
// lookup sees it half changed; announcements are posted, never made under that lock. Owns no queue.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/data_manager_listener.h"
#include "content/feature_type_coordinator_listener.h"
#include "foundation/advertiser.h"

class __KVRDataManager;
class __KVRDataStorage;
class __KVRFeatureType;

class __KVRFeatureTypeCoordinator : public __KVRAdvertiser<__KVRFeatureTypeCoordinatorListener>,
                                    public __KVRDataManagerListener {
 public:
  __KVRFeatureTypeCoordinator(std::shared_ptr<__KVRDataManager> dataManager,
                              std::shared_ptr<__KVRDataStorage> dataStorage);
  ~__KVRFeatureTypeCoordinator() override = default;

  // Reloads after a stored FeatureType update; every other event is ignored.
  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type, bool online,
                                             bool success, const std::vector<std::string>& errors) override;

  // Null when no feature type has the code (exact comparison).
  std::shared_ptr<__KVRFeatureType> getFeatureType(const std::string& typeCode);
  // Whether a feature type of the code exists and has the class.
  bool isOfClass(const std::string& typeCode, int featureClass);
  // Merges the stored feature types into the index.
  void loadFeatureTypes();

 private:
  void loadFeatureTypesLocked();
  void loadIfEmptyLocked();
  void advertiseFeatureTypesChanged();

  std::shared_ptr<__KVRDataManager> _dataManager;
  std::shared_ptr<__KVRDataStorage> _dataStorage;
  std::unordered_map<std::string, std::shared_ptr<__KVRFeatureType>> _featureTypesByTypeCode;
  std::mutex _featureTypesMutex;
};
