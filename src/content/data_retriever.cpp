/*
 * Fetches one type of site content as text, from the backend or from the unpacked offline package,
 * and turns version listings into records per site. setOfflineDataFile decides whether there is a
 * package to read: offline reads work while _offlineDataDirectory is filled and fail while it is
 * empty. Both ways of reading hand an error and a text to the callback, where an empty error
 * message means success. getVersions builds on them and reduces a failure to an empty map. Offline
 * reads answer before they return, online requests when the response arrives.
 */
#include "content/data_retriever.h"

#include <zip.h>

#include <map>

#include "content/json_to_version_converter.h"
#include "content/zip.h"
#include "foundation/file_helper.h"
#include "foundation/file_lock.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "network/api_request.h"
#include "network/network_coordinator.h"

namespace {

constexpr const char* kSignatureCacheFile = ".signature_cache";
constexpr const char* kUnopenablePackage = "Failed to open from zip archive";

// Versions is not listed because getDataOffline names its file itself; another type without an
// entry is answered there with NotFound.
const std::map<__KVRDataType, const char*>& offlineFileNames() {
  static const std::map<__KVRDataType, const char*> names = {
      {__KVRDataType::Poi, "pois.json"},
      {__KVRDataType::Beacons, "beacons.json"},
      {__KVRDataType::Obstacles, "obstacles.json"},
      {__KVRDataType::Configuration, "configurations.json"},
      {__KVRDataType::Graph, "graphs.json"},
      {__KVRDataType::Geofence, "geofences.json"},
      {__KVRDataType::Codec, "codecs.json"},
      {__KVRDataType::Sites, "sites.json"},
      {__KVRDataType::FeatureType, "featureTypes.json"},
  };
  return names;
}

// The content-store path of the type; null for a type without one.
const char* endpointOf(__KVRDataType type) {
  switch (type) {
    case __KVRDataType::Poi: return "/pois";
    case __KVRDataType::Beacons: return "/beacons";
    case __KVRDataType::Obstacles: return "/obstacles";
    case __KVRDataType::Configuration: return "/configurations/sdk-configurations";
    case __KVRDataType::Graph: return "/graphs";
    case __KVRDataType::Versions: return "/versions";
    case __KVRDataType::Geofence: return "/geofences";
    case __KVRDataType::Codec: return "/codecs";
    case __KVRDataType::Sites: return "/sites";
    case __KVRDataType::FeatureType: return "/featureTypes";
    default: return nullptr;
  }
}

// The signature the package holds; a package that does not open stands for itself by a fixed text.
std::string currentSignature(const std::string& packagePath) {
  int openError = 0;
  zip_t* archive = zip_open(packagePath.c_str(), 0, &openError);
  // This text differs from a cached real signature, so setOfflineDataFile does not take the old
  // tree for this package and goes on to the extraction.
  if (archive == nullptr) return kUnopenablePackage;
  std::string signature;
  std::string ignored;
  std::map<std::string, int> jsonEntries;
  __KVRZip::getZipSignatureInfo(archive, signature, jsonEntries, ignored);
  zip_close(archive);
  return signature;
}

std::string siteForLog(int siteId) {
  return siteId == KVR::kGlobalSiteId ? std::string("GLOBAL") : "siteId = " + std::to_string(siteId);
}

}  // namespace

__KVRDataRetriever::__KVRDataRetriever(std::shared_ptr<__KVRNetworkCoordinator> networkCoordinator)
    : _networkCoordinator(std::move(networkCoordinator)) {
  // An empty directory makes the call return before it takes the lock or touches a file.
  setOfflineDataFile(std::string(), std::string());
}

// Reports its result through _offlineDataDirectory alone: filled when the package is unpacked, now
// or by an earlier run, and empty when there is none or the extraction failed.
void __KVRDataRetriever::setOfflineDataFile(const std::string& packagePath, const std::string& directory) {
  _offlineDataDirectory = directory;
  if (_offlineDataDirectory.empty()) return;
  // The paths built later append names directly, so "data/offline" becomes "data/offline/" and the
  // cache file "data/offline/.signature_cache".
  if (_offlineDataDirectory.back() != '/') _offlineDataDirectory += '/';
  const std::string cachePath = _offlineDataDirectory + kSignatureCacheFile;
  // Another core object or process may unpack into the same directory: one at a time, from the
  // package's first read to the cache's write, so that none removes the tree another is writing, and a
  // waiter finds the tree the other installed. Whatever an unpacking that was killed left beside it
  // goes at every start.
  const __KVRFileLock lock(__KVRZip::lockPathOf(directory));
  __KVRZip::removeStaleSiblings(directory);
  const std::string signature = currentSignature(packagePath);
  // Only a package that was verified and unpacked completely is cached, so a missing cache never
  // stands for an unpacked package (not even one without a signature).
  if (__KVRFileHelper::getFileSize(cachePath) >= 0 && __KVRFileHelper::getContents(cachePath) == signature) return;
  const std::string result = __KVRZip::extractZipArchive(packagePath, directory, true);
  if (!result.empty()) {
    KVR_LOG_ERROR("Failed to extract offline data: %s", result.c_str());
    // Clearing the directory sends later loads straight to the backend. The cache goes as well:
    // left from an earlier package, it could make a later start with that package skip the
    // unpacking although its tree may be gone.
    _offlineDataDirectory.clear();
    std::remove(cachePath.c_str());
    return;
  }
  // Written last, after the extraction succeeded. A process killed before this point leaves no
  // cache with this signature, so the next start unpacks again.
  __KVRFileHelper::createFile(cachePath, signature);
}

// Builds the address from site, type and cdnUrl and sends the request. A type without an endpoint
// is answered at once, without any network use.
void __KVRDataRetriever::getDataOnline(int siteId, __KVRDataType type, const std::string& cdnUrl,
                                       const __KVRDataRetrieverCallback& callback) const {
  const char* endpoint = endpointOf(type);
  if (endpoint == nullptr) {
    callback({"Endpoint for type is not set", __KVRHttpResponseCode::NotFound}, std::string());
    return;
  }
  std::string path;
  // These two client-level requests carry no client identifier: Versions gives "/versions". The
  // other types give, for identifier "abc", "/clients/abc/sites", and Geofence
  // "/clients/abc/geofences/global".
  if (siteId == KVR::kGlobalSiteId && (type == __KVRDataType::FeatureType || type == __KVRDataType::Versions)) {
    path = endpoint;
  } else if (siteId == KVR::kGlobalSiteId) {
    path = "/clients/" + _clientInternalIdentifier + endpoint + (type == __KVRDataType::Geofence ? "/global" : "");
  } else {
    path = "/sites/" + std::to_string(siteId) + endpoint;
  }
  std::string url = path;
  // With cdnUrl "base" or "base/", the Poi request of site 42 becomes
  // "base/v8/sites/42/pois/latest.json". Without a cdnUrl the bare path "/sites/42/pois" goes into
  // the request.
  if (!cdnUrl.empty()) url = cdnUrl + (cdnUrl.back() == '/' ? "" : "/") + "v8" + path + "/latest.json";
  auto request = std::make_shared<__KVRApiRequest>(url, __KVRHttpMethod::Get, std::string(), __KVRApiTaskType::Data);
  _networkCoordinator->sendApiRequest(
      request, __KVRHttpPriority::Normal, false, true,
      [siteId, type, callback](std::shared_ptr<__KVRApiResponse> response) {
        // The lambda holds copies and not the retriever itself, so a late response does not depend
        // on this object. On failure the response's own code is passed on with an empty text, so
        // the caller can tell a 404 from other errors.
        if (!response->_message.empty()) {
          KVR_LOG_INFO("Retrieving online %s data for %s failed: %s", KVR::toString(type), siteForLog(siteId).c_str(),
                       response->_message.c_str());
          callback({response->_message, response->_code}, std::string());
          return;
        }
        callback({std::string(), response->_code}, response->_body);
      },
      -1);
}

// Calls back before it returns in each branch, which initOfflineDataDirectories relies on when it
// preloads the content.
void __KVRDataRetriever::getDataOffline(int siteId, __KVRDataType type,
                                        const __KVRDataRetrieverCallback& callback) const {
  if (_offlineDataDirectory.empty()) {
    callback({"Offline data directory is not set", __KVRHttpResponseCode::NotFound}, std::string());
    return;
  }
  // The client-level files lie at the top of the package and a site's files in a folder named by
  // its number: "offline/42/pois.json". With the empty name the joined path has two slashes,
  // "offline//sites.json", until it is normalized.
  const std::string site = siteId == KVR::kGlobalSiteId ? std::string() : std::to_string(siteId);
  std::string path;
  if (type == __KVRDataType::Versions) {
    path = _offlineDataDirectory + site + "/versions.json";
  } else {
    const auto name = offlineFileNames().find(type);
    if (name == offlineFileNames().end()) {
      callback({"Offline data path is not set", __KVRHttpResponseCode::NotFound}, std::string());
      return;
    }
    path = _offlineDataDirectory + site + "/" + name->second;
  }
  path = __KVRFileHelper::normalizePath(path);
  KVR_LOG_VERBOSE("Reading offline data for type = %s from %s", KVR::toString(type), path.c_str());
  // Only a negative size counts as missing; a file of size 0 is handed on as a success with its
  // empty text.
  if (__KVRFileHelper::getFileSize(path) < 0) {
    callback({"Offline data file doesn't exist", __KVRHttpResponseCode::NotFound}, std::string());
    return;
  }
  callback({std::string(), __KVRHttpResponseCode::OK}, __KVRFileHelper::getContents(path));
}

// Failed reads and unparsable text both reach the callback as an empty map, so callers see that
// there are no versions but not why; the reason is only logged.
void __KVRDataRetriever::getVersions(
    bool online, int siteId,
    const std::function<void(const std::unordered_map<int, __KVRDataTypeVersions>&)>& callback) const {
  auto completion = [online, siteId, callback](const __KVRDataManagementError& error, const std::string& text) {
    if (!error._message.empty()) {
      KVR_LOG_INFO("Failed to get versions: %s", error.toString().c_str());
      callback({});
      return;
    }
    __KVRJsonToVersionConverter converter;
    if (!converter.convertJson(text, siteId)) {
      KVR_LOG_WARNING("Failed to parse versions JSON from: %s", text.c_str());
      callback({});
      return;
    }
    std::unordered_map<int, __KVRDataTypeVersions> versions = converter._versions;
    if (siteId == KVR::kGlobalSiteId) {
      for (auto& record : versions) {
        auto featureType = record.second._globalVersions.find(__KVRDataType::FeatureType);
        if (featureType == record.second._globalVersions.end() || featureType->second == KVR::kUnsetInteger) {
          // A missing client-level FeatureType version gets a default that depends on the source.
          // The online -1 is higher than the offline -2, so content from the backend can still
          // rank above content from the package when neither names a version.
          record.second._globalVersions[__KVRDataType::FeatureType] = online ? -1 : -2;
        }
      }
    }
    callback(versions);
  };
  if (online) {
    getDataOnline(siteId, __KVRDataType::Versions, std::string(), completion);
  } else {
    getDataOffline(siteId, __KVRDataType::Versions, completion);
  }
}
