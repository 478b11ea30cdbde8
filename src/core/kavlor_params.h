// The start parameters: the one value that configures the core object from outside (files, backend
// environment and client, device description) and the four hooks through which the core object opens
// its storage, makes its network coordinator and reports its state. A plain value: copies share
// nothing but the callables' targets. Made by the create native (or any other host) on its own
// thread; the core object keeps the applied copy.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/kavlor_environment.h"
#include "core/kavlor_state.h"

class __Kavlor;
class __KVRNetworkCoordinator;

struct __KavlorParams {
  // Both storage hooks receive the storage identifier: the package table and the content tables share
  // one database file, whose connections must be keyed alike.
  using NetworkStorageInitializer =
      std::function<void(__Kavlor*, const std::string& databasePath, const std::string& storageIdentifier)>;
  using NetworkCoordinatorFactory = std::function<std::shared_ptr<__KVRNetworkCoordinator>()>;
  using DataStorageInitializer =
      std::function<void(__Kavlor*, const std::string& databasePath, const std::string& storageIdentifier)>;
  using StateCallback = std::function<void(__KavlorState)>;

  // Installs the default hooks; every text empty, environment Production.
  __KavlorParams();

  std::string _internalFilesPath;
  std::string _offlineContentPath;  // empty: no offline content package
  std::string _deviceIdentifier;
  __KavlorEnvironment _environment = __KavlorEnvironment::Production;
  std::string _os;
  std::string _osVersion;
  std::string _manufacturer;
  std::string _deviceModel;
  std::string _proxy;  // empty: no proxy
  std::string _storageIdentifier;
  std::string _preferredLanguage;
  std::map<int, std::string> _clientCredentials;  // keyed by environment value
  NetworkStorageInitializer _networkStorageInitializer;
  NetworkCoordinatorFactory _networkCoordinatorFactory;
  DataStorageInitializer _dataStorageInitializer;
  StateCallback _stateCallback;
  std::string _baseUrl;                   // empty: the SDK configuration's base URL
  std::string _clientInternalIdentifier;  // empty: the SDK configuration's client identifier
  bool _shouldLoadContentLazily = false;
};
