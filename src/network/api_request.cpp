#include "network/api_request.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <sstream>

#include "foundation/log.h"
#include "foundation/serialization_registry.h"
#include "foundation/text_form.h"
#include "network/device_description.h"

namespace {

const bool kRequestTypeRegistered =
    KVR::registerSerializedType<__KVRApiRequest>(__KVRApiRequest::kSerializedType);

constexpr long kMaxRedirects = 25;
constexpr long kConnectTimeoutSeconds = 90;
constexpr long kLowSpeedLimitBytesPerSecond = 1;
constexpr size_t kHtmlProbeBytes = 60;
constexpr const char* kSharingTokensPath = "/location-sharing/tokens/";

std::atomic<long> gStallSeconds{120};
std::atomic<bool> gCaBundleWarningLogged{false};

bool startsWithIgnoreCase(const std::string& text, const char* prefix) {
  for (size_t i = 0; prefix[i] != '\0'; ++i) {
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

void lowerAsciiLetters(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

// Only a real byte-order mark is removed: EF BB BF (UTF-8) or FE FF (UTF-16, big-endian).
std::string withoutByteOrderMark(const std::string& raw) {
  if (raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) return raw.substr(3);
  if (raw.size() >= 2 && raw.compare(0, 2, "\xFE\xFF") == 0) return raw.substr(2);
  return raw;
}

bool looksLikeHtml(const std::string& raw) {
  std::string probe = raw.substr(0, std::min(raw.size(), kHtmlProbeBytes));
  lowerAsciiLetters(probe);
  return probe.find("<html") != std::string::npos || probe.find("doctype html") != std::string::npos;
}

std::shared_ptr<__KVRApiResponse> transportFailure(CURLcode result, const std::string& url) {
  const char* text = curl_easy_strerror(result);
  KVR_LOG_WARNING("curl_easy_perform() failed: %s (%d)", text, static_cast<int>(result));
  std::string details = std::string("curl_easy_perform() failed: ") + text;
  switch (result) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_NOT_BUILT_IN:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_HTTP_POST_ERROR:
      return std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::BadRequest, "Request Error", details);
    case CURLE_COULDNT_RESOLVE_HOST:
      return std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable, "Couldn't resolve host",
                                                details);
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
      return std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable, "Failed to connect", details);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSH:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      KVR_LOG_WARNING(
          "Request to %s failed due to SSL error. Certificate may be expired, invalid or not in the certificate "
          "list (cacert.pem)",
          KVR::urlForLog(url).c_str());
      return std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable,
                                                "Failed to connect due to SSL error", details);
    default:
      return std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable, "Request Error", details);
  }
}

std::shared_ptr<__KVRApiResponse> errorStatus(__KVRHttpResponseCode code, const std::string& url,
                                              const std::string& raw, const std::string& body) {
  try {
    nlohmann::json document = nlohmann::json::parse(body);
    if (document.is_object()) {
      std::string message = document.at("error").at("message").get<std::string>();
      KVR_LOG_WARNING("Request to %s failed: %s", KVR::urlForLog(url).c_str(), message.c_str());
      return std::make_shared<__KVRApiResponse>(code, "Request failed:" + message, body);
    }
  } catch (const nlohmann::json::exception&) {
    // Not the backend's error document; reported below.
  }
  KVR_LOG_WARNING("Failed to parse JSON from non 200 response: data:`%s`", raw.c_str());
  return std::make_shared<__KVRApiResponse>(code, "Request failed", body);
}

// The scheme of the URL decides which redirects may be followed: from https only to https, so that a
// body with the client credential never goes to a plain-HTTP address.
bool restrictRedirects(CURL* curl, const std::string& url) {
  const bool secure = startsWithIgnoreCase(url, "https://");
#if LIBCURL_VERSION_NUM >= 0x075500
  return curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https") == CURLE_OK;
#else
  long protocols = secure ? CURLPROTO_HTTPS : (CURLPROTO_HTTP | CURLPROTO_HTTPS);
  return curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, protocols) == CURLE_OK;
#endif
}

void setMethodAndBody(CURL* curl, __KVRHttpMethod method, const std::string& body) {
  switch (method) {
    case __KVRHttpMethod::Put:
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
      break;
    case __KVRHttpMethod::Delete:
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
      break;
    case __KVRHttpMethod::Post:
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
      break;
    case __KVRHttpMethod::Get:
      return;
  }
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
}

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

std::shared_ptr<__KVRApiResponse> __KVRApiRequest::submit() {
  if (static_cast<uint32_t>(_taskType) > 1) {
    // Never performable, so the code is final rather than retryable.
    return std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::BadRequest, "Unknown task type.",
                                              "Unknown task type.");
  }
  const std::string url = getFullUrl(_baseUrl);
  const std::string loggedUrl = KVR::urlForLog(url);
  KVR_LOG_VERBOSE("Submitting request to %s (baseUrl=%s, full=%s)", loggedUrl.c_str(), _baseUrl.c_str(),
                  loggedUrl.c_str());
  curl_slist* headers = prepareHeaders();
  std::string buffer;
  CURL* curl = setupCURLRequest(url, headers, &buffer);
  if (curl == nullptr) {
    curl_slist_free_all(headers);
    return std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable, "Request Error",
                                              "Failed to set up the transfer");
  }
  setupSSL(curl);
  CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  return handleCURLResponse(static_cast<__KVRHttpResponseCode>(static_cast<int32_t>(status)), result, url, buffer);
}

curl_slist* __KVRApiRequest::prepareHeaders() const {
  curl_slist* headers = nullptr;
  if (!_deviceIdentifier.empty()) headers = curl_slist_append(headers, ("deviceIdentifier: " + _deviceIdentifier).c_str());
  if (!_jwtToken.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + _jwtToken).c_str());
  KVR_LOG_VERBOSE("deviceIdentifier=%s", _deviceIdentifier.c_str());
  if (_taskType == __KVRApiTaskType::Data) headers = curl_slist_append(headers, "Content-Type: application/json");
  const __KVRDeviceDescription description = KVR::deviceDescription();
  if (description._libraryMajorVersion != -999999) {
    headers = curl_slist_append(headers, ("version: " + description._libraryVersion).c_str());
  }
  headers = curl_slist_append(headers, "consumer: mobileSdk");
  std::string platform = description._deviceOs;
  lowerAsciiLetters(platform);
  headers = curl_slist_append(headers, ("platform: " + platform).c_str());
  return headers;
}

CURL* __KVRApiRequest::setupCURLRequest(const std::string& url, curl_slist* headers, std::string* buffer) const {
  KVR_LOG_VERBOSE("url=%s", KVR::urlForLog(url).c_str());
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return nullptr;
  if (!restrictRedirects(curl, url)) {
    curl_easy_cleanup(curl);
    return nullptr;
  }
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, buffer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &__KVRApiRequest::writeCallback);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "K++");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedLimitBytesPerSecond);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds());
  curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  if (!_proxy.empty()) curl_easy_setopt(curl, CURLOPT_PROXY, _proxy.c_str());
  setMethodAndBody(curl, _method, _requestData);
  return curl;
}

void __KVRApiRequest::setupSSL(CURL* curl) const {
  if (!_caBundleFilename.empty()) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_CAINFO, _caBundleFilename.c_str());
    return;
  }
  if (!gCaBundleWarningLogged.exchange(true)) {
    KVR_LOG_WARNING("CA bundle file is not set: HTTPS requests will fail on Android unless its location is set");
  }
}

std::shared_ptr<__KVRApiResponse> __KVRApiRequest::handleCURLResponse(__KVRHttpResponseCode code, CURLcode result,
                                                                      const std::string& url,
                                                                      const std::string& raw) {
  if (result != CURLE_OK) return transportFailure(result, url);
  if (looksLikeHtml(raw)) {
    return std::make_shared<__KVRApiResponse>(code, "Unexpected HTML response", "<HTML>");
  }
  std::string body = withoutByteOrderMark(raw);
  if (__KVRApiResponse::isSuccessCode(code)) return std::make_shared<__KVRApiResponse>(code, std::move(body));
  return errorStatus(code, url, raw, body);
}

size_t __KVRApiRequest::writeCallback(char* data, size_t size, size_t count, void* buffer) {
  const size_t bytes = size * count;
  static_cast<std::string*>(buffer)->append(data, bytes);
  return bytes;
}

void __KVRApiRequest::setStallSeconds(long seconds) { gStallSeconds.store(seconds); }

long __KVRApiRequest::stallSeconds() { return gStallSeconds.load(); }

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
  // The device registration's body carries the client credential.
  bool carriesCredential = _requestData.find("client_secret") != std::string::npos;
  KVR::toStringField(carriesCredential ? std::string() : _requestData, text, "_requestData", false);
  text << "}";
  return text.str();
}

bool __KVRApiRequest::operator==(const __KVRApiRequest& other) const {
  return _method == other._method && _taskType == other._taskType && _url == other._url &&
         _requestData == other._requestData && _isRelative == other._isRelative;
}
