#include "network/api_request.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "foundation/serialization_registry.h"
#include "foundation/text_form.h"
#include "network/api_transfer.h"

namespace {

const bool kRequestTypeRegistered =
    KVR::registerSerializedType<__KVRApiRequest>(__KVRApiRequest::kSerializedType);

constexpr const char* kSharingSessionsPath = "/location-sharing/tokens";
constexpr const char* kSharingTokensPath = "/location-sharing/tokens/";
constexpr const char* kCredentialField = "client_secret";

}  // namespace

namespace KVR {

const char* toString(__KVRHttpMethod method) {
  switch (method) {
    case __KVRHttpMethod::Get:
      return "Get";
    case __KVRHttpMethod::Post:
      return "Post";
    case __KVRHttpMethod::Delete:
      return "Delete";
    case __KVRHttpMethod::Put:
      return "Put";
  }
  return "N/A";
}

const char* toString(__KVRApiTaskType taskType) {
  switch (taskType) {
    case __KVRApiTaskType::Data:
      return "Data";
    case __KVRApiTaskType::Download:
      return "Download";
  }
  return "N/A";
}

std::string urlForLog(const std::string& url) {
  const size_t found = url.find(kSharingTokensPath);
  if (found == std::string::npos) return url;
  const size_t start = found + std::char_traits<char>::length(kSharingTokensPath);
  const size_t end = std::min(url.find_first_of("/?#", start), url.size());
  const std::string segment = url.substr(start, end - start);
  if (segment.empty() || segment == "all" || segment == "geofence") return url;
  return url.substr(0, start) + "<" + std::to_string(segment.size()) + " chars>" + url.substr(end);
}

}  // namespace KVR

__KVRApiRequest::__KVRApiRequest(const std::string& url, __KVRHttpMethod method, const std::string& requestData,
                                 __KVRApiTaskType taskType)
    : _url(url),
      _method(method),
      _requestData(requestData),
      _taskType(taskType),
      _isRelative(url.find("://") == std::string::npos) {}

std::string __KVRApiRequest::getFullUrl(const std::string& baseUrl) const {
  if (baseUrl.empty() || !_isRelative) return _url;
  std::string joined = baseUrl;
  if (joined.back() != '/') joined += '/';
  joined += "api/v8";
  const bool urlHasSlash = !_url.empty() && _url.front() == '/';
  if (urlHasSlash) {
    joined += _url;
  } else {
    joined += '/';
    joined += _url;
  }
  size_t firstQuery = joined.find('?');
  if (firstQuery != std::string::npos) {
    std::replace(joined.begin() + static_cast<std::ptrdiff_t>(firstQuery) + 1, joined.end(), '?', '&');
  }
  return joined;
}

std::shared_ptr<__KVRApiResponse> __KVRApiRequest::submit() const { return __KVRApiTransfer(*this).perform(); }

bool __KVRApiRequest::carriesCredential() const { return _requestData.find(kCredentialField) != std::string::npos; }

bool __KVRApiRequest::answerMayHoldSecret() const {
  if (carriesCredential()) return true;
  // Starting a location sharing session: the answer holds the session's token.
  const std::string path = _url.substr(0, _url.find('?'));
  const std::string sessions = kSharingSessionsPath;
  return _method == __KVRHttpMethod::Post && path.size() >= sessions.size() &&
         path.compare(path.size() - sessions.size(), sessions.size(), sessions) == 0;
}

bool __KVRApiRequest::mayLeaveItsHost() const { return _requestData.empty() && _jwtToken.empty(); }

bool __KVRApiRequest::serialization(__KVRSerializationOperation op, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(op, stream, "__KVRApiRequest", 1);
  return record.stamp() && record.member("_method", _method) && record.member("_taskType", _taskType) &&
         record.member("_isRelative", _isRelative) && record.member("_url", _url) &&
         record.member("_requestData", _requestData);
}

std::string __KVRApiRequest::toString() const {
  std::ostringstream text;
  KVR::toStringClassHeader(text, "__KVRApiRequest");
  KVR::toStringField(std::string(KVR::toString(_method)), text, "_method", true);
  KVR::toStringField(std::string(KVR::toString(_taskType)), text, "_taskType", true);
  KVR::toStringField(_isRelative, text, "_isRelative", true);
  KVR::toStringField(KVR::urlForLog(_url), text, "_url", true);
  KVR::toStringField(carriesCredential() ? std::string() : _requestData, text, "_requestData", false);
  text << "}";
  return text.str();
}

bool __KVRApiRequest::operator==(const __KVRApiRequest& other) const {
  return _method == other._method && _taskType == other._taskType && _url == other._url &&
         _requestData == other._requestData && _isRelative == other._isRelative;
}
