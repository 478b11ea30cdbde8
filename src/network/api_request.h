// __KVRApiRequest: one call of the backend's REST interface: a URL or path, a method, a body and a
// task type, with the five connection settings of its next attempt. Request builders create it; the
// network coordinator keeps it in a package, writes the connection settings into it right before each
// attempt (on its own queue, in a synchronous task the dispatcher thread waits for) and has it
// performed by an __KVRApiTransfer on a dispatcher thread. Held through std::shared_ptr; its identity
// (the first five fields) never changes after construction or reading.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "foundation/serialization.h"
#include "network/api_response.h"

enum class __KVRHttpMethod : int32_t { Get = 0, Post = 1, Delete = 2, Put = 3 };

// Data sends "Content-Type: application/json"; Download sends no content type.
enum class __KVRApiTaskType : int32_t { Data = 0, Download = 1 };

namespace KVR {
// "Get", "Post", "Delete", "Put"; "N/A" for any other value.
const char* toString(__KVRHttpMethod method);
// "Data", "Download"; "N/A" for any other value.
const char* toString(__KVRApiTaskType taskType);
// The URL or path as log lines show it: a location sharing token in the path (the segment after
// "/location-sharing/tokens/", unless it is "all" or "geofence") is replaced by its length, since
// whoever holds the token may follow that user.
std::string urlForLog(const std::string& url);
}  // namespace KVR

class __KVRApiRequest {
 public:
  static constexpr __KVRSerializedType kSerializedType = 6;

  // The empty request that deserialization fills.
  __KVRApiRequest() = default;
  __KVRApiRequest(const std::string& url, __KVRHttpMethod method, const std::string& requestData,
                  __KVRApiTaskType taskType);

  // The URL actually requested: an absolute URL, or a relative one with an empty base URL, unchanged;
  // otherwise the base URL, "api/v8" and the path joined by single slashes, with every "?" after the
  // first turned into "&".
  std::string getFullUrl(const std::string& baseUrl) const;

  // Performs the transfer synchronously on the calling thread with the default limits and maps its
  // outcome to a response; never throws.
  std::shared_ptr<__KVRApiResponse> submit() const;

  // The body carries the client credential (the device registration).
  bool carriesCredential() const;
  // The answer may carry a secret (the registration's token, a location sharing session's token), so
  // its body never reaches a log line.
  bool answerMayHoldSecret() const;
  // Redirects to another host (scheme, host or port) may be followed only by a request that carries
  // neither a body nor a bearer token.
  bool mayLeaveItsHost() const;

  bool serialization(__KVRSerializationOperation op, std::iostream& stream);
  // The text form for log lines; a body carrying the client credential is left out.
  std::string toString() const;
  // Equality of the identity fields; the connection settings are ignored.
  bool operator==(const __KVRApiRequest& other) const;
  bool operator!=(const __KVRApiRequest& other) const { return !(*this == other); }

  std::string _url;
  __KVRHttpMethod _method = __KVRHttpMethod::Get;
  std::string _requestData;
  __KVRApiTaskType _taskType = __KVRApiTaskType::Data;
  bool _isRelative = false;

  // Connection settings, written by the coordinator before every attempt; never serialized.
  std::string _baseUrl;
  std::string _deviceIdentifier;
  std::string _jwtToken;
  std::string _caBundleFilename;
  std::string _proxy;
};
