// __KVRApiRequest: one call of the backend's REST interface (a URL or path, a method, a body and a
// task type) and its transfer over libcurl. Request builders create it; the network coordinator keeps
// it in a package, writes the five connection settings into it right before each attempt (on its own
// queue, in a synchronous task the dispatcher thread waits for) and calls submit on a dispatcher
// thread. submit never throws and always returns a response. Held through std::shared_ptr; its
// identity (the first five fields) never changes after construction or reading.
#pragma once

#include <curl/curl.h>

#include <cstddef>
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

  // Performs the transfer synchronously on the calling thread and maps its outcome to a response.
  std::shared_ptr<__KVRApiResponse> submit();

  // The header list of this request; the caller frees it with curl_slist_free_all.
  curl_slist* prepareHeaders() const;
  // A new easy handle with every option but TLS; the body received is appended to *buffer. Null when
  // libcurl cannot make the handle or cannot restrict its redirects.
  CURL* setupCURLRequest(const std::string& url, curl_slist* headers, std::string* buffer) const;
  void setupSSL(CURL* curl) const;

  // Maps the libcurl result, the HTTP status and the raw body to a response; url is for log lines.
  static std::shared_ptr<__KVRApiResponse> handleCURLResponse(__KVRHttpResponseCode code, CURLcode result,
                                                              const std::string& url, const std::string& body);
  static size_t writeCallback(char* data, size_t size, size_t count, void* buffer);

  // A transfer that receives less than one byte per second for this long ends as a time-out, so a
  // stalled server never holds a dispatcher thread for ever. 120 s; tests shorten it.
  static void setStallSeconds(long seconds);
  static long stallSeconds();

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
