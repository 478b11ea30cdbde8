// __KVRDataRetriever: fetches the raw JSON text of site content, never parsing documents or storing
// anything: the versions of the client or of a site, and the document of one data type. Online it asks
// the content store (or the backend's REST interface) through the network coordinator; offline it reads
// the documents unpacked from the offline content package into the offline data directory. Created by
// the core object with the network coordinator and shared by the data manager with its updater; used on
// the data manager's queue; its only lock is the offline directory's lock file while it unpacks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "content/data_management_error.h"
#include "content/data_type.h"
#include "content/data_type_versions.h"

class __KVRNetworkCoordinator;

// Called once per retrieval with the outcome and the text (empty whenever the message is not).
using __KVRDataRetrieverCallback = std::function<void(const __KVRDataManagementError&, const std::string&)>;

class __KVRDataRetriever {
 public:
  explicit __KVRDataRetriever(std::shared_ptr<__KVRNetworkCoordinator> networkCoordinator);

  // Checks the package against its signature and unpacks it into the directory unless that same
  // package is already there; the directory is then the offline data directory. After a failure no
  // offline content is read during this run and the next call tries again. Two empty texts leave no
  // offline content. Holds the directory's lock file throughout, so that a call of another retriever or
  // process on the same directory waits for this one.
  void setOfflineDataFile(const std::string& packagePath, const std::string& directory);

  // The versions by site identifier (the client-wide record under -999999), empty when retrieving or
  // reading them failed. Offline and refused retrievals call back before returning; online ones call
  // back on the network coordinator's queue.
  void getVersions(bool online, int siteId,
                   const std::function<void(const std::unordered_map<int, __KVRDataTypeVersions>&)>& callback) const;
  // The type's document for the client (-999999) or a site from the content store at the content base
  // URL, or from the REST interface when that is empty.
  void getDataOnline(int siteId, __KVRDataType type, const std::string& cdnUrl,
                     const __KVRDataRetrieverCallback& callback) const;
  // The type's document from the offline data directory.
  void getDataOffline(int siteId, __KVRDataType type, const __KVRDataRetrieverCallback& callback) const;

  void setClientInternalIdentifier(const std::string& identifier) { _clientInternalIdentifier = identifier; }
  const std::string& offlineDataDirectory() const { return _offlineDataDirectory; }

 private:
  std::string _offlineDataDirectory;
  std::shared_ptr<__KVRNetworkCoordinator> _networkCoordinator;
  std::string _clientInternalIdentifier;
};
