// __KVRDataUpdater: brings one data type of the client or of a site up to date: retrieves its document
// through the data retriever (online or from the offline package), skips it when the stored versions
// are already current, has the type's parse-and-store operation convert and store it, and then merges
// and stores the new versions. A member of the data manager; every decision and storage access runs on
// the data manager's serial queue, only the retrieval's completion may arrive elsewhere, and it only
// posts. The parse-and-store operations are its static members, one per storable type.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "content/data_management_error.h"
#include "content/data_type.h"
#include "content/data_type_versions.h"

class __KVRDataRetriever;
class __KVRDataStorage;
class __KVRDispatchQueue;

using __KVRDataUpdaterCallback = std::function<void(const __KVRDataManagementError&)>;

// Converts one document and writes its objects; empty on success, otherwise the failure text.
using __KVRParseAndStore = std::string (*)(__KVRDataStorage&, const std::string&, int);

class __KVRDataUpdater {
 public:
  // parsers: the parse-and-store operation of each type the data manager updates.
  __KVRDataUpdater(std::shared_ptr<__KVRDataRetriever> dataRetriever, std::shared_ptr<__KVRDataStorage> dataStorage,
                   std::shared_ptr<__KVRDispatchQueue> queue, std::map<__KVRDataType, __KVRParseAndStore> parsers);

  // The parse-and-store operations defined here, by type.
  static std::map<__KVRDataType, __KVRParseAndStore> contentParsers();

  // Runs on the queue (inline when already on it). The callback runs at most once, on the queue, as
  // soon as the retrieval has answered; an update that fails, throws or is dropped with a stopped
  // queue still lowers the count of updates in progress.
  void update(__KVRDataType type, bool online, int siteId, const __KVRDataTypeVersions& remoteVersions,
              const __KVRDataUpdaterCallback& callback);

  // Accepted updates whose callback has not yet returned; read from any thread.
  int updatesInProgress() const { return _updatesInProgress->load(); }

  // The record after taking the remote versions of one type into the stored one.
  static __KVRDataTypeVersions mergeVersions(__KVRDataTypeVersions stored, const __KVRDataTypeVersions& remote,
                                             __KVRDataType type);

  // Whether a parse-and-store text says that the database did not take the objects, rather than that
  // the document could not be read.
  static bool isStoreFailure(const std::string& result);

  static std::string parseAndStorePoi(__KVRDataStorage& storage, const std::string& text, int siteId);
  static std::string parseAndStoreObstacles(__KVRDataStorage& storage, const std::string& text, int siteId);
  static std::string parseAndStoreGraph(__KVRDataStorage& storage, const std::string& text, int siteId);
  static std::string parseAndStoreBeacons(__KVRDataStorage& storage, const std::string& text, int siteId);
  static std::string parseAndStoreConfiguration(__KVRDataStorage& storage, const std::string& text, int siteId);
  static std::string parseAndStoreGeofence(__KVRDataStorage& storage, const std::string& text, int siteId);
  static std::string parseAndStoreCodec(__KVRDataStorage& storage, const std::string& text, int siteId);
  static std::string parseAndStoreSites(__KVRDataStorage& storage, const std::string& text, int siteId);
  static std::string parseAndStoreFeatureTypes(__KVRDataStorage& storage, const std::string& text, int siteId);

 private:
  class InProgress;

  void updateType(__KVRDataType type, bool online, int siteId, const __KVRDataTypeVersions& remoteVersions,
                  const __KVRDataUpdaterCallback& callback);
  // The second task of an update, on the queue, once the retrieval has answered.
  void complete(__KVRDataType type, bool online, int siteId, const __KVRDataTypeVersions& remoteVersions,
                const __KVRDataManagementError& error, const std::string& text, const __KVRDataUpdaterCallback& callback);
  // The parse-and-store result; an exception is a failed type, not an ended task.
  std::string parseAndStore(__KVRDataType type, const std::string& text, int siteId);
  // A failure of the database is not one of the document: it carries the retry code, so that the pass
  // does not count as completed and the next load fetches the type again.
  static __KVRDataManagementError failure(const std::string& message, bool storeFailed);

  std::shared_ptr<__KVRDataRetriever> _dataRetriever;
  std::shared_ptr<__KVRDataStorage> _dataStorage;
  std::shared_ptr<__KVRDispatchQueue> _queue;
  std::map<__KVRDataType, __KVRParseAndStore> _parsers;
  // Shared with the tasks of the updates in flight, which lower it even when they are dropped.
  std::shared_ptr<std::atomic<int>> _updatesInProgress = std::make_shared<std::atomic<int>>(0);
  bool _offlineParseErrorLogged = false;
};
