// __KVRNetworkCoordinator: the single gateway between the library and the backend. Every backend
// request is handed to sendApiRequest; the coordinator wraps it into a package, keeps it in its
// package queue (persistent ones also in the package table), and on each tick of its timer queue
// "NetworkCoordinatorQueue" dispatches the most urgent packages to its dispatcher threads
// "NetworkCoordinatorPackageDispatcher", which perform the transfers. Responses come back to the timer
// queue: success, drop, retry after a linear back-off counted in cycles, or the authentication hold
// with a forced re-registration after a 401. A transfer that runs long keeps its slot only while
// another one is left for short requests, or while nothing waits.
//
// Made with std::make_shared by the core object's factory and owned by it; it holds its two dispatch
// queues and its package queue. Every field but the atomic ones and the transfer limits (under their
// mutex) is touched only by tasks on "NetworkCoordinatorQueue": every public operation but
// sendApiRequest runs as a synchronous task there (inline when already on it), sendApiRequest posts
// its task and returns at once. The cycle runs only between start and stop. stop waits for the
// packages in flight, so it must not be called from either of the coordinator's queues; the owner
// calls stop before it lets the coordinator go.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "foundation/dispatch_queue.h"
#include "network/api_request.h"
#include "network/api_response.h"
#include "network/network_coordinator_settings.h"
#include "network/network_package.h"
#include "network/package_queue.h"
#include "network/package_store.h"
#include "network/user_manager_listener.h"

class __KVRUserManager;

class __KVRNetworkCoordinator : public __KVRUserManagerListener,
                                public std::enable_shared_from_this<__KVRNetworkCoordinator> {
 public:
  using Package = std::shared_ptr<__KVRNetworkPackage>;

  // Without a store until initializeStorage hands one in; the default factory passes an empty URL.
  explicit __KVRNetworkCoordinator(const std::string& baseUrl);
  // The same, then initializeStorage(storagePath, storageKey) when the path is not empty.
  __KVRNetworkCoordinator(const std::string& storagePath, const std::string& baseUrl, const std::string& storageKey);
  ~__KVRNetworkCoordinator() override;
  __KVRNetworkCoordinator(const __KVRNetworkCoordinator&) = delete;
  __KVRNetworkCoordinator& operator=(const __KVRNetworkCoordinator&) = delete;

  // Listens to the user manager's sessions (on the coordinator queue) and, after the first 401 to a
  // token, asks it for a forced registration on a dispatcher thread: that registration waits for its own
  // response, which is handled on the coordinator queue. Held weakly; without one nothing is asked.
  void setUserManager(const std::shared_ptr<__KVRUserManager>& userManager);
  // Takes the session's device identifier and token; a null session clears both.
  void onUserManagerUserSessionUpdated(std::shared_ptr<__KVRUserSession> session) override;
  void onUserManagerPreferredLanguageUpdated(const std::string& language) override;
  // Performs the package's request on the calling thread (a dispatcher thread) and stores the
  // response in the package. Tests answer from a script instead.
  virtual std::shared_ptr<__KVRApiResponse> submitPackage(const Package& package);

  // Keeps its packages in the store from now on; refused while started. The store is made by the core
  // object (a store may outlive one coordinator and serve the next).
  void initializeStorage(std::shared_ptr<__KVRPackageStore> store);
  // Opens the package table in the database file at the path with the 32-byte key and hands it in.
  void initializeStorage(const std::string& path, const std::string& key);

  void setBaseUrl(const std::string& baseUrl);
  void setDeviceIdentifier(const std::string& deviceIdentifier);
  std::string getDeviceIdentifier() const;
  // The previous token becomes invalid; a token releases the packages waiting for one, an empty
  // token holds every package that needs one.
  void setJwtToken(const std::string& token);
  void setCABundleFilename(const std::string& path);
  void setProxy(const std::string& proxy);
  // Coming online releases every held package with its back-off reset; going offline holds every
  // queued one.
  void setHasInternet(bool hasInternet);
  bool hasInternet() const;
  // Called on the coordinator queue, in the order added, with the first 401 to each token.
  void addUnauthorizedResponseCallback(const __KVRNetworkOnResponse& callback);
  bool isStarted() const;
  void resetCounters();
  // Applies new tunables; unusable periods are refused with a warning and the previous ones stay.
  void updateConfiguration(const __KVRNetworkCoordinatorSettings& settings);

  void start();
  // Discards every queued package (their callbacks get the discard response), ends the transfers in
  // flight (within about a second) and waits until their packages have been answered. Stored rows
  // stay for the next start.
  void stop();
  // Stops the dispatcher threads, then the coordinator queue, joining them; for the owner's teardown.
  // Nothing runs on the coordinator afterwards.
  void stopQueues();

  // Queues the request and returns at once; the callback runs once on "NetworkCoordinatorQueue" with
  // the final response. retries -1 asks for the default: unlimited for a persistent package, by
  // priority otherwise.
  void sendApiRequest(std::shared_ptr<__KVRApiRequest> request, __KVRHttpPriority priority, bool persistent,
                      bool requiresAuthentication,
                      const __KVRNetworkOnResponse& callback = [](std::shared_ptr<__KVRApiResponse>) {},
                      int retries = -1);

  // As sendApiRequest for a persistent request, but waits until the coordinator has taken the package:
  // true when it was written to the package table, so that whoever uploads stored records may delete
  // them; false when the request was rejected or is held only in memory. Never call it while holding
  // something the coordinator queue waits for.
  bool sendPersistentApiRequest(std::shared_ptr<__KVRApiRequest> request, __KVRHttpPriority priority,
                                bool requiresAuthentication, const __KVRNetworkOnResponse& callback, int retries = -1);

  // libcurl's process-wide initialisation, once per process (the first start does it).
  static void initializeCurlOnce();

 protected:
  // On the coordinator queue: true, with the error line, when started (the storage then stays).
  bool refusesStorageWhileStarted() const;
  // The cycle, on each tick while started: status line, streaks and release, dispatch.
  void tick();
  void statusReport();
  void preparePackageQueue();
  void dispatchPackages();
  void dispatchPackage(const Package& package);
  // The worker task of one package, on a dispatcher thread.
  void performPackage(const Package& package);
  // On the coordinator queue: whether the package may go now; if not it is held or ended here.
  bool authenticationCheck(const Package& package);
  void handleResponse(const Package& package, std::shared_ptr<__KVRApiResponse> response);
  void handleSuccess(const Package& package, const std::shared_ptr<__KVRApiResponse>& response);
  void handleFailure(const Package& package, const std::shared_ptr<__KVRApiResponse>& response);
  void handleUnauthorizedResponse(const Package& package, const std::shared_ptr<__KVRApiResponse>& response);
  // Ends the package with its response; its row goes only when the backend refused it for good.
  void dropPackage(const Package& package);
  void schedulePackageEnqueue(const Package& package);
  void removeFromStorage(int64_t id);
  void applyToken(const std::string& token);
  // True when the package was written to the package table.
  bool enqueueRequest(std::shared_ptr<__KVRApiRequest> request, __KVRHttpPriority priority, bool persistent,
                      bool requiresAuthentication, const __KVRNetworkOnResponse& callback, int retries);
  static bool isDropCode(__KVRHttpResponseCode code);
  // 400 and 404: the backend will never accept the request, so a persistent one loses its row.
  static bool isFinalCode(__KVRHttpResponseCode code);
  // The answer to a request that reaches a coordinator that is not started.
  static std::shared_ptr<__KVRApiResponse> notStartedResponse();

  std::weak_ptr<__KVRUserManager> _userManager;
  __KVRNetworkCoordinatorSettings _configuration;
  std::string _baseUrl;
  std::string _deviceIdentifier;
  std::string _jwtToken;
  std::string _caBundleFilename;
  std::string _proxy;
  std::vector<__KVRNetworkOnResponse> _unauthorizedResponseCallbacks;
  std::set<std::string> _invalidTokens;
  int _packageSlots;
  std::atomic<int> _availablePackageSlots;
  // Read by the transfers on the dispatcher threads: stop sets the flag to end those in flight.
  std::atomic<bool> _transfersCancelled{false};
  // Transfers past the short time that keep their slot, at most one fewer than there are slots so
  // that one is always left to short requests: a long transfer without such a place gives its slot up
  // while packages wait for one (the flag, set by every dispatch).
  std::atomic<int> _longTransfers{0};
  std::atomic<bool> _packagesWaiting{false};
  // Copied by each transfer on its dispatcher thread, written by updateConfiguration.
  mutable std::mutex _transferLimitsMutex;
  __KVRTransferLimits _transferLimits;
  bool _hasInternet = true;
  int64_t _cycle = 0;
  int64_t _nextPackageId = 0;
  int _requestsServed = 0;
  int _requestsFailed = 0;
  int _requestsServedInARow = 0;
  int _requestsFailedInARow = 0;
  bool _isBackingOff = false;
  __KVRPackageQueue _packageQueue;
  std::shared_ptr<__KVRTimerDispatchQueue> _queue;
  std::shared_ptr<__KVRConcurrentDispatchQueue> _dispatcherQueue;
};
