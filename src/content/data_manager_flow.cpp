// The load of one site (or of the client-level content): the cache-age check, a pass over the
// unpacked offline package when there is one, then a pass against the backend. Each pass compares
// the retrieved versions with the stored ones and updates every newer type. Everything here runs on
// "DataManagerQueue" except isContentForSiteReady.
#include <string>
#include <utility>

#include "content/data_manager.h"
#include "content/data_retriever.h"
#include "content/versions_storage.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/time.h"
#include "storage/data_storage.h"

namespace {

std::string siteText(int siteId) {
  return siteId == KVR::kGlobalSiteId ? std::string("GLOBAL") : "siteId = " + std::to_string(siteId);
}

// The stored times are found again by this exact text after a restart, so a change to it makes
// isFresh treat the sites as not yet loaded. Site 42 gives "lastSiteUpdateTimestamp42".
std::string completionKey(int siteId) { return "lastSiteUpdateTimestamp" + std::to_string(siteId); }

std::vector<std::string> texts(const std::vector<__KVRDataManagementError>& errors) {
  std::vector<std::string> result;
  result.reserve(errors.size());
  for (const auto& error : errors) result.push_back(error.toString());
  return result;
}

// 404 (nothing at that place) and 200 (fetched, but not parsed) still count as a completed pass; a type
// that the database did not take carries -1 and is fetched again.
bool allowsCompletion(const std::vector<__KVRDataManagementError>& errors) {
  // An empty list passes, as does one holding only 404s; a single error with another code, for
  // example 500 next to two 404s, makes the result false.
  for (const auto& error : errors) {
    if (error._code != __KVRHttpResponseCode::NotFound && error._code != __KVRHttpResponseCode::OK) return false;
  }
  return true;
}

}  // namespace

// Entry of the load flow. A site already in _sitesInProgress is dropped before the cache age is
// looked at, so even a load with checkCacheAge false does not run twice at once. The site stays in
// that set through both passes and leaves it when the online pass ends.
void __KVRDataManager::loadTask(int siteId, bool checkCacheAge) {
  if (_sitesInProgress.count(siteId) != 0) return;
  if (checkCacheAge && isFresh(siteId)) return;
  const std::string text = siteText(siteId);
  KVR_LOG_INFO("Starting data management for %s", text.c_str());
  KVR_LOG_VERBOSE("Offline data directory = %s", _dataRetriever->offlineDataDirectory().c_str());
  // Inserted before the first pass is posted, so that a second loadTask already waiting on the
  // queue finds the site and returns.
  _sitesInProgress.insert(siteId);
  // With an unpacked package the offline pass goes first and posts the online pass itself,
  // whatever its result; without one the load goes straight to the backend.
  if (!_dataRetriever->offlineDataDirectory().empty()) {
    _queue->dispatchAsync([this, siteId] { startOfflineManagement(siteId); });
  } else {
    _queue->dispatchAsync([this, siteId] { startOnlineManagement(siteId); });
  }
}

// The time in memory wins over the stored one. With a maximum age of 3600, a site completed 600
// seconds ago is fresh (3600 > 600) and one completed exactly 3600 seconds ago is not, because the
// comparison is strict.
bool __KVRDataManager::isFresh(int siteId) {
  const double maxAge = static_cast<double>(cacheMaxAgeSeconds());
  const double now = __KVRTime::seconds(__KVRTime::now());
  const auto cached = _lastCompletedTimes.find(siteId);
  if (cached != _lastCompletedTimes.end()) return maxAge > now - cached->second;
  // kGlobalSiteId doubles as the mark for "no stored time" here, and also stands in when there is
  // no data storage; both cases make the site due for a load.
  const double stored = _dataStorage ? _dataStorage->getKeyValueStoreNumber(completionKey(siteId)) : KVR::kGlobalSiteId;
  if (stored == KVR::kGlobalSiteId) return false;
  // Kept in memory so that the next check needs no storage read; resetCache drops it and the
  // stored time is then read again.
  _lastCompletedTimes[siteId] = stored;
  return maxAge > now - stored;
}

void __KVRDataManager::startOfflineManagement(int siteId) {
  KVR_LOG_INFO("Offline data management started, getting offline versions for %s", siteText(siteId).c_str());
  advertiseStartDataManagementForSite(siteId, false);
  auto queue = _queue;
  // The versions are copied into a new task because the callback runs wherever the retriever calls
  // it, while the rest of the flow belongs on the queue.
  _dataRetriever->getVersions(false, siteId, [this, queue, siteId](const VersionsMap& versions) {
    queue->dispatchAsync([this, siteId, versions] { offlineVersionsArrived(siteId, versions); });
  });
}

void __KVRDataManager::offlineVersionsArrived(int siteId, const VersionsMap& versions) {
  const std::string text = siteText(siteId);
  if (versions.empty()) {
    KVR_LOG_INFO("Offline data management completed for %s, no versions found", text.c_str());
    advertiseCompleteAllForSite(siteId, false, false, {"Failed to get offline versions"});
    // A package without versions for the site is announced as a failed offline pass, but the load
    // goes on against the backend, with the site still marked as in progress.
    _queue->dispatchAsync([this, siteId] { startOnlineManagement(siteId); });
    return;
  }
  KVR_LOG_VERBOSE("Got offline versions for %s", text.c_str());
  startDataUpdatesWithVersions(siteId, false, versions,
                               [this, siteId, text](const std::vector<__KVRDataManagementError>& errors) {
                                 KVR_LOG_INFO("Offline data management completed for %s, %d errors", text.c_str(),
                                              static_cast<int>(errors.size()));
                                 // Errors of the offline pass are only reported. They do not mark
                                 // the site as completed or stop the load; that decision is left
                                 // to onlinePassEnded.
                                 advertiseCompleteAllForSite(siteId, errors.empty(), false, texts(errors));
                                 _queue->dispatchAsync([this, siteId] { startOnlineManagement(siteId); });
                               });
}

void __KVRDataManager::startOnlineManagement(int siteId) {
  KVR_LOG_INFO("Online data management started, getting online versions for %s", siteText(siteId).c_str());
  advertiseStartDataManagementForSite(siteId, true);
  auto queue = _queue;
  _dataRetriever->getVersions(true, siteId, [this, queue, siteId](const VersionsMap& versions) {
    queue->dispatchAsync([this, siteId, versions] { onlineVersionsArrived(siteId, versions); });
  });
}

// No versions means the backend gave no usable answer: the site is released without a new
// completion time, so a retry is not held back by this attempt.
void __KVRDataManager::onlineVersionsArrived(int siteId, const VersionsMap& versions) {
  const std::string text = siteText(siteId);
  if (versions.empty()) {
    KVR_LOG_INFO("Online data management completed for %s, no versions found", text.c_str());
    advertiseCompleteAllForSite(siteId, false, true, {"Failed to get online versions"});
    _queue->dispatchSync([this, siteId] { _sitesInProgress.erase(siteId); });
    return;
  }
  KVR_LOG_VERBOSE("Got online versions for %s", text.c_str());
  startDataUpdatesWithVersions(
      siteId, true, versions,
      [this, siteId](const std::vector<__KVRDataManagementError>& errors) { onlinePassEnded(siteId, errors); });
}

// Reached in two ways: directly on the queue when nothing needed an update, or from the callback
// of the last update. The changes to the shared members go through dispatchSync in both cases,
// which therefore has to work for a caller that is already on the queue.
void __KVRDataManager::onlinePassEnded(int siteId, const std::vector<__KVRDataManagementError>& errors) {
  KVR_LOG_INFO("Online data management completed for %s, %d errors", siteText(siteId).c_str(),
               static_cast<int>(errors.size()));
  advertiseCompleteAllForSite(siteId, errors.empty(), true, texts(errors));
  // Released whatever the errors were; otherwise loadTask would drop later loads of a site whose
  // pass had failed.
  _queue->dispatchSync([this, siteId] { _sitesInProgress.erase(siteId); });
  // When an error forbids completion, the previous completion time, if there is one, stays as it
  // was.
  if (allowsCompletion(errors)) _queue->dispatchSync([this, siteId] { markSiteAsCompleted(siteId); });
}

// Picks the types whose remote version is newer than the stored one and starts an update for each.
// Each way out leads to completion, because the callers continue the load or release the site
// there; a return without it would leave the site in progress.
void __KVRDataManager::startDataUpdatesWithVersions(int siteId, bool online, const VersionsMap& versions,
                                                    const BatchCompletion& completion) {
  const std::string text = siteText(siteId);
  // Content stored by an earlier load is announced before the updates start, so listeners can use
  // it while newer data is still being fetched.
  if (isContentForSiteReady(siteId)) advertiseReadyForSite(siteId);
  const auto found = versions.find(siteId);
  // The map is keyed by site, so it can be filled and still lack this one. That ends the pass with
  // no errors, which the callers report as a success.
  if (found == versions.end()) {
    KVR_LOG_WARNING("Remote versions for %s is empty, won't update any type", text.c_str());
    completion({});
    return;
  }
  const __KVRDataTypeVersions remote = found->second;
  advertiseVersionsRetrieved(siteId, online, remote);
  const __KVRDataTypeVersions stored = __KVRVersionsStorage(_dataStorage).getVersions(siteId);
  // The set merges both lists, so a type found in the two of them is updated once.
  std::set<__KVRDataType> candidates(KVR::globalDataTypes.begin(), KVR::globalDataTypes.end());
  candidates.insert(KVR::buildingDataTypes.begin(), KVR::buildingDataTypes.end());
  std::vector<__KVRDataType> selected;
  for (__KVRDataType type : candidates) {
    if (stored.needsUpdate(remote, type)) selected.push_back(type);
  }
  if (selected.empty()) {
    KVR_LOG_INFO("No updates found for %s, online = %d", text.c_str(), online ? 1 : 0);
    completion({});
    return;
  }
  KVR_LOG_INFO("Found %zu updates for %s, online = %d", selected.size(), text.c_str(), online ? 1 : 0);
  // Set to the full number before the first update starts. An update may call back before the loop
  // goes on, and a counter raised step by step could then reach 0 early and complete the pass too
  // soon.
  auto remaining = std::make_shared<std::atomic<int>>(static_cast<int>(selected.size()));
  auto errors = std::make_shared<std::vector<__KVRDataManagementError>>();
  auto errorsMutex = std::make_shared<std::mutex>();
  for (__KVRDataType type : selected) {
    updateType(type, siteId, online, remote, completion, remaining, errors, errorsMutex);
  }
}

// Runs one update of a batch. The counter, the error list and its mutex are shared by the
// callbacks of the batch, which keep them alive until the last one is done.
void __KVRDataManager::updateType(__KVRDataType type, int siteId, bool online, const __KVRDataTypeVersions& versions,
                                  const BatchCompletion& completion, std::shared_ptr<std::atomic<int>> remaining,
                                  std::shared_ptr<std::vector<__KVRDataManagementError>> errors,
                                  std::shared_ptr<std::mutex> errorsMutex) {
  const std::string text = siteText(siteId);
  KVR_LOG_INFO("Updating type = %s for %s, online = %d", KVR::toString(type), text.c_str(), online ? 1 : 0);
  advertiseBeginProcessingDataForSite(siteId, type, online);
  _dataUpdater.update(
      type, online, siteId, versions,
      [this, type, siteId, online, text, completion, remaining, errors,
       errorsMutex](const __KVRDataManagementError& error) {
        // The message decides, not the code: an error with code 200 and a message is still a
        // failure and is added to the list.
        const bool success = error._message.empty();
        if (!success) {
          std::lock_guard<std::mutex> lock(*errorsMutex);
          errors->push_back(error);
        }
        const std::string detail = success ? std::string() : ", error = " + error.toString();
        KVR_LOG_INFO("Updated type = %s for %s, online = %d, success = %d%s", KVR::toString(type), text.c_str(),
                     online ? 1 : 0, success ? 1 : 0, detail.c_str());
        advertiseEndProcessingDataForSite(siteId, type, online, success,
                                          success ? std::vector<std::string>() : std::vector<std::string>{
                                                                                     error.toString()});
        // fetch_sub returns the value before the subtraction. With three updates the callbacks see
        // 2, 1 and 0 here, so just the last one goes on to finish the batch.
        if (remaining->fetch_sub(1) - 1 > 0) return;
        // Checked again because this batch may have stored the types that were missing; a site
        // that was ready before the batch is announced a second time.
        if (isContentForSiteReady(siteId)) advertiseReadyForSite(siteId);
        std::vector<__KVRDataManagementError> all;
        {
          // Copied under the lock and handed over after it is released, so completion does not run
          // with the mutex held.
          std::lock_guard<std::mutex> lock(*errorsMutex);
          all = *errors;
        }
        completion(all);
      });
}

void __KVRDataManager::markSiteAsCompleted(int siteId) {
  KVR_LOG_VERBOSE("Marking siteId=%d data management as completed", siteId);
  _sitesInProgress.erase(siteId);
  const double now = __KVRTime::seconds(__KVRTime::now());
  _lastCompletedTimes[siteId] = now;
  // The stored copy lets a later run of the program skip the load while the content is still young
  // enough.
  if (_dataStorage) _dataStorage->setKeyValueStoreNumber(completionKey(siteId), now);
}

// Reads the stored versions anew on each call and touches none of the members that belong to the
// queue. Other types, such as Beacons, may be missing without making the site unready.
bool __KVRDataManager::isContentForSiteReady(int siteId) const {
  const __KVRDataTypeVersions stored = __KVRVersionsStorage(_dataStorage).getVersions(siteId);
  for (__KVRDataType type : {__KVRDataType::Poi, __KVRDataType::Obstacles, __KVRDataType::Graph}) {
    if (!stored.hasVersionForType(type)) return false;
  }
  return true;
}
