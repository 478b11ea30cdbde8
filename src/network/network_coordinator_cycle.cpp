// The dispatch cycle of the network coordinator and the handling of responses: the tick, the worker
// task of one package on a dispatcher thread, success, drop, retry and the authentication path.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "foundation/dispatch_queue.h"
#include "foundation/log.h"
#include "network/api_transfer.h"
#include "network/network_coordinator.h"

namespace {

// Far longer than an ordinary request takes, short enough that one waits only seconds for a slot.
constexpr std::chrono::seconds kShortTransfer{2};

}  // namespace

void __KVRNetworkCoordinator::tick() {
  // A tick run by hand while stopped must not look like a start.
  if (_cycle == 0) return;
  ++_cycle;
  statusReport();
  preparePackageQueue();
  dispatchPackages();
}

void __KVRNetworkCoordinator::statusReport() {
  if (_cycle % _configuration.reportInterval() != 0) return;
  KVR_LOG_VERBOSE(
      "Cycles: %lld, Packages in queue: %zu, Packages on hold: %zu, Packages awaiting auth: %zu, requests failed: "
      "%d, requests served: %d, requests failed in a row: %d, requests served in a row: %d",
      static_cast<long long>(_cycle), _packageQueue.queuedCount(), _packageQueue.onHoldCount(),
      _packageQueue.awaitingAuthenticationCount(), _requestsFailed, _requestsServed, _requestsFailedInARow,
      _requestsServedInARow);
}

void __KVRNetworkCoordinator::preparePackageQueue() {
  const int64_t flushCycles = _configuration.flushCycles();
  if (_requestsServedInARow >= _configuration._networkCoordinatorGoodStreakThreshold && _isBackingOff) {
    _isBackingOff = false;
    KVR_LOG_INFO("GOOD STREAK! reseting backoffs");
    _packageQueue.resetBackoffs(_cycle, flushCycles);
  }
  const size_t queued = _packageQueue.queuedCount();
  if (_requestsFailedInARow >= _configuration._networkCoordinatorBadStreakThreshold && queued > 0) {
    KVR_LOG_INFO("BAD STREAK! un-scheduling all waiting %d packages from the dispatch queue", static_cast<int>(queued));
    _packageQueue.unschedulePackages(_cycle, flushCycles);
    _isBackingOff = true;
  }
  if (_hasInternet) _packageQueue.checkOnHoldToPutOnQueue(_cycle);
}

void __KVRNetworkCoordinator::dispatchPackages() {
  while (_availablePackageSlots.load() > 0 && _packageQueue.queuedCount() > 0) {
    Package package = _packageQueue.takeNextPackage();
    if (!package) {
      KVR_LOG_ERROR("Null package, this shouldn't happen");
      continue;
    }
    _availablePackageSlots.fetch_sub(1);
    dispatchPackage(package);
  }
  _packagesWaiting.store(_packageQueue.queuedCount() > 0);
}

void __KVRNetworkCoordinator::dispatchPackage(const Package& package) {
  std::weak_ptr<__KVRNetworkCoordinator> coordinator = weak_from_this();
  _dispatcherQueue->dispatchAsync([coordinator, package] {
    // Held for the whole task, so the coordinator cannot go while a transfer runs.
    std::shared_ptr<__KVRNetworkCoordinator> self = coordinator.lock();
    if (!self) return;
    self->performPackage(package);
    // Its owner may have let go meanwhile: the last reference must not end on this queue's own worker,
    // whose destructor would then stop the queue it runs on.
    KVR::dispatchOnGlobalQueue([self = std::move(self)] {});
  });
}

void __KVRNetworkCoordinator::performPackage(const Package& package) {
  KVR_LOG_VERBOSE("Trying package: %s", package->toString().c_str());
  bool mayGo = false;
  const bool checked = _queue->dispatchSync([&] { mayGo = authenticationCheck(package); });
  if (!checked || !mayGo) {
    _availablePackageSlots.fetch_add(1);
    return;
  }
  std::shared_ptr<__KVRApiResponse> response = submitPackage(package);
  _queue->dispatchAsync([this, package, response] { handleResponse(package, response); });
}

bool __KVRNetworkCoordinator::authenticationCheck(const Package& package) {
  if (_cycle == 0) {
    // Stopped since the dispatch: the package ends like a request sent to a stopped coordinator; a
    // persistent one keeps its row for the next start.
    package->_response = notStartedResponse();
    package->runCallback();
    return false;
  }
  if (!package->_request) {
    // A stored package without a request can never be performed.
    package->_response = std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::BadRequest, "Request Error",
                                                            "Package has no request");
    dropPackage(package);
    return false;
  }
  const bool tokenUnusable =
      _jwtToken.empty() || _deviceIdentifier.empty() || _invalidTokens.count(_jwtToken) != 0;
  if (package->_requiresAuthentication && tokenUnusable) {
    KVR_LOG_INFO("Putting package on [auth] hold: %s", package->toString().c_str());
    _packageQueue.putOnAuthenticationHold(package);
    return false;
  }
  __KVRApiRequest& request = *package->_request;
  request._baseUrl = _baseUrl;
  request._deviceIdentifier = _deviceIdentifier;
  request._jwtToken = _jwtToken;
  request._caBundleFilename = _caBundleFilename;
  request._proxy = _proxy;
  return true;
}

std::shared_ptr<__KVRApiResponse> __KVRNetworkCoordinator::submitPackage(const Package& package) {
  __KVRTransferLimits limits;
  {
    std::lock_guard<std::mutex> lock(_transferLimitsMutex);
    limits = _transferLimits;
  }
  // A transfer still running after the short time is long: it keeps its slot while one of the places
  // for long transfers is free, and otherwise gives it up as soon as a package waits for one.
  const auto started = std::chrono::steady_clock::now();
  bool placed = false;
  auto mayGoOn = [&] {
    if (placed || std::chrono::steady_clock::now() - started < kShortTransfer) return true;
    for (int taken = _longTransfers.load(); !placed && taken < _packageSlots - 1;) {
      placed = _longTransfers.compare_exchange_weak(taken, taken + 1);
    }
    return placed || !_packagesWaiting.load();
  };
  __KVRApiTransfer transfer(*package->_request, limits, &_transfersCancelled, mayGoOn);
  package->_response = transfer.perform();
  if (placed) _longTransfers.fetch_sub(1);
  return package->_response;
}

bool __KVRNetworkCoordinator::isFinalCode(__KVRHttpResponseCode code) {
  return code == __KVRHttpResponseCode::BadRequest || code == __KVRHttpResponseCode::NotFound;
}

bool __KVRNetworkCoordinator::isDropCode(__KVRHttpResponseCode code) {
  switch (KVR::toInteger(code)) {
    case 301:
    case 302:
    case 303:
    case 305:
    case 308:
    case 400:
    case 404:
    case 500:
      return true;
    default:
      return false;
  }
}

void __KVRNetworkCoordinator::handleResponse(const Package& package, std::shared_ptr<__KVRApiResponse> response) {
  if (!response) {
    response = std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable, "Request Error", "No response");
  }
  package->_response = response;
  if (response->isSuccess()) {
    handleSuccess(package, response);
  } else {
    handleFailure(package, response);
  }
  _availablePackageSlots.fetch_add(1);
}

void __KVRNetworkCoordinator::handleSuccess(const Package& package, const std::shared_ptr<__KVRApiResponse>& response) {
  KVR_LOG_VERBOSE("Package successful with code %d: %s", KVR::toInteger(response->_code), package->toString().c_str());
  ++_requestsServed;
  ++_requestsServedInARow;
  _requestsFailedInARow = 0;
  removeFromStorage(package->_id);
  package->runCallback();
}

void __KVRNetworkCoordinator::removeFromStorage(int64_t id) {
  if (!_packageQueue.isStorageOpen()) return;
  KVR_LOG_VERBOSE("Removing from storage, package id=%lld", static_cast<long long>(id));
  _packageQueue.removeFromStorage(id);
}

void __KVRNetworkCoordinator::handleFailure(const Package& package, const std::shared_ptr<__KVRApiResponse>& response) {
  const __KVRHttpResponseCode code = response->_code;
  const bool mayHoldSecret = package->_request && package->_request->answerMayHoldSecret();
  KVR_LOG_WARNING("Package failed with code %d (%s, %s): %s", KVR::toInteger(code), response->_message.c_str(),
                  KVR::bodyForLog(response->_details, mayHoldSecret).c_str(), package->toString().c_str());
  // An HTML page where JSON was expected (a captive portal answers so) delivered nothing, whatever its
  // status: it is retried like a transport failure.
  const bool html = response->isUnexpectedHtml();
  const bool unauthorized = !html && code == __KVRHttpResponseCode::Unauthorized;
  const bool dropNow = !html && (isDropCode(code) || response->isRefusedRedirect());
  const bool willDrop = !unauthorized && (dropNow || (!package->_isPersistent && package->_retriesLeft < 1));
  ++_requestsFailed;
  _requestsServedInARow = 0;
  if (willDrop) ++_requestsFailedInARow;
  if (_cycle == 0) {
    KVR_LOG_INFO("Dropping package since NetworkCoordinator is stopped: %s", package->toString().c_str());
    package->runCallback();
    return;
  }
  if (unauthorized && package->_requiresAuthentication) {
    handleUnauthorizedResponse(package, response);
    return;
  }
  if (dropNow) {
    dropPackage(package);
    return;
  }
  if (!package->_isPersistent) {
    if (package->_retriesLeft < 1) {
      dropPackage(package);
      return;
    }
    --package->_retriesLeft;
  }
  ++package->_attempts;
  schedulePackageEnqueue(package);
}

void __KVRNetworkCoordinator::dropPackage(const Package& package) {
  KVR_LOG_INFO("Package dropped due to shouldBeDropped: %s", package->toString().c_str());
  // Only a final refusal loses the row; after a server error or a redirect the next start sends the
  // package again.
  const bool final = package->_response && isFinalCode(package->_response->_code);
  if (package->_isPersistent && final) removeFromStorage(package->_id);
  package->runCallback();
}

void __KVRNetworkCoordinator::schedulePackageEnqueue(const Package& package) {
  const int64_t scheduled =
      __KVRPackageQueue::scheduledCycle(_cycle, _configuration.flushCycles(), package->_attempts);
  _packageQueue.putOnHold(package, scheduled);
  KVR_LOG_VERBOSE("Scheduling package (%s) on cycle=%lld (%lld cycles from now)", package->toString().c_str(),
                  static_cast<long long>(scheduled), static_cast<long long>(scheduled - _cycle));
}

void __KVRNetworkCoordinator::handleUnauthorizedResponse(const Package& package,
                                                         const std::shared_ptr<__KVRApiResponse>& response) {
  const std::string token = package->_request->_jwtToken;
  if (_invalidTokens.count(token) == 0) {
    KVR_LOG_INFO("Putting package on [auth] hold: %s", package->toString().c_str());
    _packageQueue.putOnAuthenticationHold(package);
    _invalidTokens.insert(token);
    const std::vector<__KVRNetworkOnResponse> callbacks = _unauthorizedResponseCallbacks;
    for (const auto& callback : callbacks) {
      if (callback) callback(response);
    }
  } else {
    KVR_LOG_INFO("Package %s failed with an old access token, putting back to queue", package->toString().c_str());
    _packageQueue.insert(package);
  }
  // Until a new token is set, every package that needs one is held at dispatch.
  if (_jwtToken == token) _jwtToken.clear();
}
