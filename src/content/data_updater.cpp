/*
 * Carries an update through two tasks on the queue. The first refuses unknown types and starts the
 * retrieval; the answer, from whatever thread it comes, only posts the second, which compares
 * versions, converts and stores the document and finally writes the merged versions. Because the
 * versions are written last, a failure on the way leaves the old ones in place and the type still
 * counts as outdated. A shared counter token travels with both tasks.
 */
#include "content/data_updater.h"

#include <algorithm>
#include <exception>

#include "content/data_retriever.h"
#include "content/versions_storage.h"
#include "foundation/dispatch_queue.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "storage/data_storage.h"

// Counts one accepted update from its acceptance until its callback has returned. Shared by the tasks
// of the update; released explicitly after the callback, or when the last task holding it is destroyed
// without running (a stopped queue, a coordinator that drops the answer), so the count always falls.
class __KVRDataUpdater::InProgress {
 public:
  // The token shares ownership of the counter, so it can still lower it after the updater itself
  // is gone.
  explicit InProgress(std::shared_ptr<std::atomic<int>> count) : _count(std::move(count)) { ++*_count; }
  ~InProgress() { release(); }
  InProgress(const InProgress&) = delete;
  InProgress& operator=(const InProgress&) = delete;

  // Both the explicit call and the destructor come through here; the exchange lets only the first
  // of them lower the count.
  void release() {
    if (!_released.exchange(true)) --*_count;
  }

 private:
  std::shared_ptr<std::atomic<int>> _count;
  std::atomic<bool> _released{false};
};

__KVRDataUpdater::__KVRDataUpdater(std::shared_ptr<__KVRDataRetriever> dataRetriever,
                                   std::shared_ptr<__KVRDataStorage> dataStorage,
                                   std::shared_ptr<__KVRDispatchQueue> queue,
                                   std::map<__KVRDataType, __KVRParseAndStore> parsers)
    : _dataRetriever(std::move(dataRetriever)),
      _dataStorage(std::move(dataStorage)),
      _queue(std::move(queue)),
      _parsers(std::move(parsers)) {}

std::map<__KVRDataType, __KVRParseAndStore> __KVRDataUpdater::contentParsers() {
  return {
      {__KVRDataType::Poi, &parseAndStorePoi},
      {__KVRDataType::Beacons, &parseAndStoreBeacons},
      {__KVRDataType::Obstacles, &parseAndStoreObstacles},
      {__KVRDataType::Graph, &parseAndStoreGraph},
      {__KVRDataType::Configuration, &parseAndStoreConfiguration},
      {__KVRDataType::Geofence, &parseAndStoreGeofence},
      {__KVRDataType::Codec, &parseAndStoreCodec},
      {__KVRDataType::Sites, &parseAndStoreSites},
      {__KVRDataType::FeatureType, &parseAndStoreFeatureTypes},
  };
}

void __KVRDataUpdater::update(__KVRDataType type, bool online, int siteId, const __KVRDataTypeVersions& remoteVersions,
                              const __KVRDataUpdaterCallback& callback) {
  _queue->dispatchSync([this, type, online, siteId, remoteVersions, callback] {
    // A type without a parse-and-store operation could never store its versions.
    if (!KVR::isUpdatable(type) || _parsers.count(type) == 0) {
      // Answered before a token exists, so a refused type does not enter the count, and the
      // callback has run by the time update returns.
      callback({"Unknown update type", __KVRHttpResponseCode::NotFound});
      return;
    }
    updateType(type, online, siteId, remoteVersions, callback);
  });
}

void __KVRDataUpdater::updateType(__KVRDataType type, bool online, int siteId,
                                  const __KVRDataTypeVersions& remoteVersions,
                                  const __KVRDataUpdaterCallback& callback) {
  // Raised before the retrieval starts, so a caller returning from update already finds this
  // update counted unless it has finished.
  auto inProgress = std::make_shared<InProgress>(_updatesInProgress);
  std::shared_ptr<__KVRDispatchQueue> queue = _queue;
  auto answered = std::make_shared<std::atomic<bool>>(false);
  // Copies of this function share one answered flag and one token. It uses only the captured queue
  // itself, but the task it posts works on the updater, which must still exist when that task
  // runs.
  auto completion = [this, queue, inProgress, answered, type, online, siteId, remoteVersions, callback](
                        const __KVRDataManagementError& error, const std::string& text) {
    // The first answer wins. If the retriever answers and then throws, the handler below calls
    // this again and the second answer is dropped.
    if (answered->exchange(true)) return;
    queue->dispatchAsync([this, inProgress, type, online, siteId, remoteVersions, error, text, callback] {
      complete(type, online, siteId, remoteVersions, error, text, callback);
      // Lowers the count as soon as the callback has returned instead of waiting for the task
      // object to be destroyed.
      inProgress->release();
    });
  };
  try {
    if (online) {
      _dataRetriever->getDataOnline(siteId, type, remoteVersions._cdnUrl, completion);
    } else {
      _dataRetriever->getDataOffline(siteId, type, completion);
    }
  } catch (const std::exception& exception) {
    KVR_LOG_ERROR("Retrieving %s data failed: %s", KVR::toString(type), exception.what());
    // A failure is recognised by its message, not by its code: complete passes on an error with
    // any text, even under OK.
    completion({std::string("Failed to retrieve data: ") + exception.what(), __KVRHttpResponseCode::OK},
               std::string());
  }
}

void __KVRDataUpdater::complete(__KVRDataType type, bool online, int siteId,
                                const __KVRDataTypeVersions& remoteVersions, const __KVRDataManagementError& error,
                                const std::string& text, const __KVRDataUpdaterCallback& callback) {
  if (!error._message.empty()) {
    callback(error);
    return;
  }
  __KVRVersionsStorage versionsStorage(_dataStorage);
  // Read now and not at acceptance, so that earlier updates are taken into account. If two Poi
  // updates to version 5 are accepted in a row and the first succeeds, the second finds 5 already
  // stored and reports success without parsing its document.
  __KVRDataTypeVersions stored = versionsStorage.getVersions(siteId);
  if (!stored.needsUpdate(remoteVersions, type)) {
    KVR_LOG_WARNING("Data type = %s is already up to date for siteId = %d,", KVR::toString(type), siteId);
    callback({std::string(), __KVRHttpResponseCode::OK});
    return;
  }
  const std::string result = parseAndStore(type, text, siteId);
  if (!result.empty()) {
    // Logged once per updater, since an outdated package would fail for many types; the flag needs
    // no lock because it is touched only on the queue.
    if (!online && !_offlineParseErrorLogged) {
      _offlineParseErrorLogged = true;
      KVR_LOG_ERROR("Failed to parse offline data, make sure your SDK and KavlorContent.zip are up to date");
    }
    callback(failure(result, isStoreFailure(result)));
    return;
  }
  // Must follow the successful store of the objects. Written earlier, the new versions would mark
  // the type as current although its objects were never stored, and needsUpdate would skip it from
  // then on.
  if (!versionsStorage.setVersions(siteId, mergeVersions(std::move(stored), remoteVersions, type))) {
    callback(failure(std::string("Failed to store the versions of ") + KVR::toString(type), true));
    return;
  }
  callback({std::string(), __KVRHttpResponseCode::OK});
}

std::string __KVRDataUpdater::parseAndStore(__KVRDataType type, const std::string& text, int siteId) {
  try {
    // The lookup cannot miss for types that came through update, which has checked the same map.
    return _parsers.at(type)(*_dataStorage, text, siteId);
  } catch (const std::exception& exception) {
    KVR_LOG_ERROR("Parsing and storing %s failed: %s", KVR::toString(type), exception.what());
    // This text does not start with the prefix that isStoreFailure looks for, so an exception is
    // reported with the OK code and not with the retry code.
    return std::string("Failed to parse and store ") + KVR::toString(type) + ": " + exception.what();
  } catch (...) {
    KVR_LOG_ERROR("Parsing and storing %s failed", KVR::toString(type));
    return std::string("Failed to parse and store ") + KVR::toString(type);
  }
}

__KVRDataManagementError __KVRDataUpdater::failure(const std::string& message, bool storeFailed) {
  return {message, storeFailed ? __KVRHttpResponseCode::Retryable : __KVRHttpResponseCode::OK};
}

// Takes over one type and leaves the others alone. With Poi 3 and Graph 2 stored for building 101
// and Poi 5 and Graph 4 remote, merging Poi gives Poi 5 and Graph 2, so Graph still counts as
// outdated.
__KVRDataTypeVersions __KVRDataUpdater::mergeVersions(__KVRDataTypeVersions stored,
                                                      const __KVRDataTypeVersions& remote, __KVRDataType type) {
  stored._siteId = remote._siteId;
  stored._cdnUrl = remote._cdnUrl;
  const bool global = KVR::globalDataTypes.count(type) > 0;
  const bool perBuilding = KVR::buildingDataTypes.count(type) > 0;
  // Geofence takes this branch only with the client-wide record; with a site's record it continues
  // to the building loop.
  if (global && (!perBuilding || remote._siteId == KVR::kUnsetInteger)) {
    const auto found = remote._globalVersions.find(type);
    stored._globalVersions[type] = found == remote._globalVersions.end() ? KVR::kUnsetInteger : found->second;
    return stored;
  }
  // Per-building types, and a site's geofences: the site's geofences are current for the next pass when
  // every building entry matches, and the record's own entry (the highest building version) answers
  // whether the site has geofences at all.
  int highest = KVR::kUnsetInteger;
  for (const auto& [buildingId, building] : remote._buildingVersions) {
    const auto found = building._typeVersions.find(type);
    // A building without a remote version of the type keeps its stored entry.
    if (found == building._typeVersions.end() || found->second == KVR::kUnsetInteger) continue;
    highest = std::max(highest, found->second);
    auto storedBuilding = stored._buildingVersions.find(buildingId);
    if (storedBuilding != stored._buildingVersions.end()) {
      storedBuilding->second._typeVersions[type] = found->second;
    } else {
      // The new building record gets this one type only, so its other types stay missing and are
      // still fetched.
      __KVRBuildingVersions added;
      added._siteId = remote._siteId;
      added._buildingId = buildingId;
      added._typeVersions[type] = found->second;
      stored._buildingVersions.emplace(buildingId, std::move(added));
    }
  }
  // With geofence versions 4 and 7 in two buildings the site's own entry becomes 7; without any it
  // is left as it was. Types such as Poi are not in the global group and skip this.
  if (global && highest != KVR::kUnsetInteger) stored._globalVersions[type] = highest;
  return stored;
}
