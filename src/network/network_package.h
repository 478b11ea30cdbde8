// __KVRNetworkPackage: one request as the network coordinator keeps it, with its identifier,
// priority, persistence and authentication flags, creation time, retry and back-off counters, callback,
// last response and cached signature. The coordinator creates it; the package queue holds it in one
// of its lists (and, when persistent, in the package table); a dispatcher thread performs it. Every
// field is used on "NetworkCoordinatorQueue", except while the package is in flight, when only the
// dispatcher thread that performs it touches _request and stores _response.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>

#include "foundation/serialization.h"
#include "network/api_request.h"
#include "network/api_response.h"

// A higher value is dispatched earlier and discarded later.
enum class __KVRHttpPriority : int32_t { Low = 0, Normal = 1, High = 2, Highest = 3 };

namespace KVR {
// "Low", "Normal", "High", "Highest"; "N/A" for any other value.
const char* toString(__KVRHttpPriority priority);

// Retries of a non-persistent package made with the default count: Low 4, Normal 8, High 128,
// Highest 256.
extern const std::map<__KVRHttpPriority, int> defaultRetriesByPriority;
// The entry of that table, 0 for a priority outside it.
int defaultRetries(__KVRHttpPriority priority);
}  // namespace KVR

class __KVRNetworkPackage {
 public:
  static constexpr __KVRSerializedType kSerializedType = 5;

  // The empty package that deserialization fills: created now, priority Normal, unlimited retries.
  __KVRNetworkPackage();

  // The CRC-64 of the request's URL followed by its body; 0 without a request. Cached.
  uint64_t getSignature();
  // Calls _onResponse with _response; without a callback only logs.
  void runCallback();
  std::string toString() const;
  bool serialization(__KVRSerializationOperation op, std::iostream& stream);

  // Its own identity fields, then the requests.
  static bool isEqual(const __KVRNetworkPackage& a, const __KVRNetworkPackage& b);

  int64_t _id = 0;
  std::shared_ptr<__KVRApiRequest> _request;
  __KVRHttpPriority _priority = __KVRHttpPriority::Normal;
  bool _isPersistent = false;
  bool _requiresAuthentication = false;
  __KVRNetworkOnResponse _onResponse;
  std::shared_ptr<__KVRApiResponse> _response;
  // Milliseconds since the Unix epoch.
  int64_t _timestamp = 0;
  // 0 while not computed.
  uint64_t _signature = 0;
  // -1 means unlimited.
  int32_t _retriesLeft = -1;
  // Failed attempts so far: the multiplier of the retry delay.
  int32_t _attempts = 0;
};
