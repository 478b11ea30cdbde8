/*
 * Performs one request over libcurl and turns whatever happens into a single response object.
 * perform builds the headers and the easy handle, then runs that handle once per hop and checks a
 * redirect target before the next hop goes. While a hop runs, libcurl calls back into the same
 * transfer object: accept collects the body and shouldEnd decides whether to abort. Both leave
 * flags that perform reads afterwards to choose between endedEarly, handleCURLResponse and another
 * hop. The stall time, the CA bundle warning flag and libcurl's initialisation are process-wide;
 * the body, pace and flags belong to one transfer.
 */
#include "network/api_transfer.h"

#include <curl/curl.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>

#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "network/device_description.h"

namespace {

constexpr long kMaxRedirects = 25;
constexpr long kConnectTimeoutSeconds = 90;
constexpr long kLowSpeedLimitBytesPerSecond = 1;
constexpr size_t kHtmlProbeBytes = 60;

std::atomic<long> gStallSeconds{120};
std::atomic<bool> gCaBundleWarningLogged{false};

// Changes only A to Z, whatever the locale, so the bytes of a multi-byte UTF-8 character stay as
// they are.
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

// Searches only the first 60 bytes, in any letter case, so the cost does not grow with the body. A
// "<html" that starts at offset 55 is still found; one that starts at offset 56 is cut off and
// missed.
bool looksLikeHtml(const std::string& raw) {
  std::string probe = raw.substr(0, std::min(raw.size(), kHtmlProbeBytes));
  lowerAsciiLetters(probe);
  return probe.find("<html") != std::string::npos || probe.find("doctype html") != std::string::npos;
}

// Sorts libcurl failures into final and retryable ones. Errors that lie in the request itself,
// such as a malformed URL, become BadRequest; host lookup, connection, time-out, TLS and unlisted
// errors become Retryable. The HTTP status plays no part here.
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

// Builds the response for an answer whose status is not a success. With a body of
// {"error":{"message":"No such key"}} the response message is "Request failed:No such key";
// otherwise it is plain "Request failed". The body is handed on in both cases.
std::shared_ptr<__KVRApiResponse> errorStatus(__KVRHttpResponseCode code, const std::string& url,
                                              const std::string& raw, const std::string& body, bool mayHoldSecret) {
  // A large body is never parsed: a deeply nested document costs far more memory than its size.
  if (body.size() <= KVR::kSmallBodyBytes) {
    try {
      nlohmann::json document = nlohmann::json::parse(body);
      if (document.is_object()) {
        // at and get throw when a member is absent or has another type, and those exceptions
        // derive from json::exception. An unexpected object therefore reaches the same fallback as
        // text that is not JSON.
        std::string message = document.at("error").at("message").get<std::string>();
        KVR_LOG_WARNING("Request to %s failed: %s", KVR::urlForLog(url).c_str(), message.c_str());
        return std::make_shared<__KVRApiResponse>(code, "Request failed:" + message, body);
      }
    } catch (const nlohmann::json::exception&) {
      // Not the backend's error document; reported below.
    }
  }
  KVR_LOG_WARNING("Failed to parse JSON from non 200 response: data:`%s`",
                  KVR::bodyForLog(raw, mayHoldSecret).c_str());
  return std::make_shared<__KVRApiResponse>(code, "Request failed", body);
}

struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
};

// Scheme, host and port (the scheme's default when none is given); false when the text is no URL.
bool originOf(const std::string& url, Origin& origin) {
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return false;
  // The flag makes the parser accept schemes that libcurl cannot transfer, so that redirectRefusal
  // can judge the scheme itself.
  bool ok = curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
  const std::pair<CURLUPart, std::string*> parts[] = {
      {CURLUPART_SCHEME, &origin.scheme}, {CURLUPART_HOST, &origin.host}, {CURLUPART_PORT, &origin.port}};
  for (const auto& [part, target] : parts) {
    char* text = nullptr;
    // After the first failure the remaining parts are not read, and their strings keep what they
    // held. Each text that curl_url_get returns belongs to the caller, hence the curl_free below.
    ok = ok && curl_url_get(parsed, part, &text, part == CURLUPART_PORT ? CURLU_DEFAULT_PORT : 0) == CURLUE_OK;
    if (text != nullptr) {
      *target = text;
      curl_free(text);
    }
  }
  curl_url_cleanup(parsed);
  // Scheme and host do not depend on letter case, so both are lowered before redirectRefusal
  // compares them as plain strings.
  lowerAsciiLetters(origin.scheme);
  lowerAsciiLetters(origin.host);
  return ok;
}

// Why a redirect from the request's URL to the target must not be followed; null when it may.
const char* redirectRefusal(const std::string& url, const std::string& target, bool mayLeaveItsHost) {
  Origin from;
  Origin to;
  // The order of the checks decides which reason is reported. perform passes the request's first
  // URL here, not the previous hop, so a chain of redirects cannot drift away from the original
  // host step by step.
  if (!originOf(url, from) || !originOf(target, to)) return "the target is not a usable URL";
  if (to.scheme != "http" && to.scheme != "https") return "the target is neither http nor https";
  if (from.scheme == "https" && to.scheme != "https") return "it would leave https";
  const bool sameHost = from.scheme == to.scheme && from.host == to.host && from.port == to.port;
  if (!sameHost && !mayLeaveItsHost) return "it would take a body or a credential to another host";
  return nullptr;
}

std::shared_ptr<__KVRApiResponse> refusedRedirect(__KVRHttpResponseCode code, const std::string& url,
                                                  const std::string& target, const char* reason) {
  // The result of originOf is ignored because the target may be the very text that failed to
  // parse; parts that were not read are logged as empty. Path and query of the target stay out of
  // the log line.
  Origin to;
  originOf(target, to);
  KVR_LOG_WARNING("Redirect from %s to %s://%s:%s refused: %s", KVR::urlForLog(url).c_str(), to.scheme.c_str(),
                  to.host.c_str(), to.port.c_str(), reason);
  return std::make_shared<__KVRApiResponse>(code, __KVRApiResponse::kRedirectRefusedMessage,
                                            std::string("Redirect refused: ") + reason);
}

// libcurl takes a return value other than the number of bytes offered as a write error and ends
// the transfer. perform recognises that case by _bodyTooLarge, not by the result code.
size_t writeCallback(char* data, size_t size, size_t count, void* transfer) {
  const size_t bytes = size * count;
  return static_cast<__KVRApiTransfer*>(transfer)->accept(data, bytes) ? bytes : 0;
}

// Called at least once a second while a transfer runs, so a cancel or a too slow body takes effect
// within a second even on a connection that trickles.
int progressCallback(void* transfer, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
  const uint64_t bytes = received > 0 ? static_cast<uint64_t>(received) : 0;
  // A non-zero return makes curl_easy_perform end with CURLE_ABORTED_BY_CALLBACK, which perform
  // pairs with the cancel, yield and pace flags.
  return static_cast<__KVRApiTransfer*>(transfer)->shouldEnd(bytes) ? 1 : 0;
}

// Returns a list that the caller must free, and only once the transfer is over. curl_slist_append
// copies its text, so the temporary strings built here may go at once.
curl_slist* prepareHeaders(const __KVRApiRequest& request) {
  curl_slist* headers = nullptr;
  if (!request._deviceIdentifier.empty()) {
    headers = curl_slist_append(headers, ("deviceIdentifier: " + request._deviceIdentifier).c_str());
  }
  if (!request._jwtToken.empty()) {
    headers = curl_slist_append(headers, ("Authorization: Bearer " + request._jwtToken).c_str());
  }
  KVR_LOG_VERBOSE("deviceIdentifier=%s", request._deviceIdentifier.c_str());
  if (request._taskType == __KVRApiTaskType::Data) {
    headers = curl_slist_append(headers, "Content-Type: application/json");
  }
  const __KVRDeviceDescription description = KVR::deviceDescription();
  // The version header is sent only when the major version was parsed; with kUnsetInteger it is
  // left out. The platform header below is always added, in lower case: "Android" goes out as
  // "android".
  if (description._libraryMajorVersion != KVR::kUnsetInteger) {
    headers = curl_slist_append(headers, ("version: " + description._libraryVersion).c_str());
  }
  headers = curl_slist_append(headers, "consumer: mobileSdk");
  std::string platform = description._deviceOs;
  lowerAsciiLetters(platform);
  headers = curl_slist_append(headers, ("platform: " + platform).c_str());
  return headers;
}

// Giving libcurl post fields turns a request into a POST. GET therefore returns before the body is
// set, while PUT and DELETE replace the verb and still send the body the way a POST does.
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
  // The size must be set before CURLOPT_COPYPOSTFIELDS, which copies at that moment. Without it
  // libcurl would measure the text itself and cut a body at its first zero byte.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
}

void setupSSL(CURL* curl, const __KVRApiRequest& request) {
  if (!request._caBundleFilename.empty()) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_CAINFO, request._caBundleFilename.c_str());
    return;
  }
  // exchange returns the previous value, so just one caller in the process sees false and logs,
  // even when several threads get here together.
  if (!gCaBundleWarningLogged.exchange(true)) {
    KVR_LOG_WARNING("CA bundle file is not set: HTTPS requests will fail on Android unless its location is set");
  }
}

// A new easy handle with every option but TLS. Redirects are not followed by libcurl: perform checks
// each hop before it goes.
CURL* setupCURLRequest(const __KVRApiRequest& request, const std::string& url, curl_slist* headers,
                       __KVRApiTransfer* transfer, size_t maxBodyBytes) {
  KVR_LOG_VERBOSE("url=%s", KVR::urlForLog(url).c_str());
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return nullptr;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // libcurl keeps the pointer to this list and does not copy it, so the list has to outlive every
  // perform on the handle.
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeCallback);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progressCallback);
  // Progress calls are off by default. Without this line shouldEnd would never run, and cancel,
  // yield and the pace limit would have no effect.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  // Ends a transfer early when the server announces a larger size. An answer without an announced
  // length, or one that grows when decoded, is held to the limit by accept.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "K++");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for time-outs, which is required where transfers run on
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  // Together with the next option this ends a stalled transfer. No limit on the total time is set,
  // so a long body may go on for as long as shouldEnd allows it.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedLimitBytesPerSecond);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, __KVRApiTransfer::stallSeconds());
  curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  if (!request._proxy.empty()) curl_easy_setopt(curl, CURLOPT_PROXY, request._proxy.c_str());
  setMethodAndBody(curl, request._method, request._requestData);
  return curl;
}

}  // namespace

// _limits is declared before _pace and so is initialised first; the pace is built from the
// adjusted limits, not from those the caller passed.
__KVRApiTransfer::__KVRApiTransfer(const __KVRApiRequest& request, const __KVRTransferLimits& limits,
                                   const std::atomic<bool>* cancelled, std::function<bool()> mayGoOn)
    : _request(request),
      _limits(limits.withUsablePace()),
      _cancelled(cancelled),
      _mayGoOn(std::move(mayGoOn)),
      _pace(_limits._slowWindowSeconds, _limits._slowFloorBytesPerSecond) {}

bool __KVRApiTransfer::accept(const char* data, size_t size) {
  const size_t maxBodyBytes = _limits._maxBodyBytes;
  // Compares with the room left instead of adding the sizes, so nothing can overflow. With a limit
  // of 100 and 90 bytes held, a piece of 10 is appended and a piece of 11 is refused whole.
  if (size > maxBodyBytes - std::min(maxBodyBytes, _body.size())) {
    _bodyTooLarge = true;
    return false;
  }
  _body.append(data, size);
  return true;
}

std::shared_ptr<__KVRApiResponse> __KVRApiTransfer::perform() {
  // The cast to unsigned turns a negative value into a large one, so this single comparison lets
  // only 0 and 1 through.
  if (static_cast<uint32_t>(_request._taskType) > 1) {
    // Never performable, so the code is final rather than retryable.
    return std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::BadRequest, "Unknown task type.",
                                              "Unknown task type.");
  }
  const std::string url = _request.getFullUrl(_request._baseUrl);
  const std::string loggedUrl = KVR::urlForLog(url);
  KVR_LOG_VERBOSE("Submitting request to %s (baseUrl=%s, full=%s)", loggedUrl.c_str(), _request._baseUrl.c_str(),
                  loggedUrl.c_str());
  curl_slist* headers = prepareHeaders(_request);
  CURL* curl = setupCURLRequest(_request, url, headers, this, _limits._maxBodyBytes);
  if (curl == nullptr) {
    curl_slist_free_all(headers);
    return std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable, "Request Error",
                                              "Failed to set up the transfer");
  }
  setupSSL(curl, _request);
  std::string current = url;
  std::shared_ptr<__KVRApiResponse> response;
  // redirects counts the hops already followed. With a limit of 25 up to 26 requests can go out;
  // if the last one redirects again, the transfer ends with CURLE_TOO_MANY_REDIRECTS. Method, body
  // and headers stay set on the handle and are sent again on each hop.
  for (long redirects = 0; !response; ++redirects) {
    // Each hop starts afresh: the body of a redirect answer must not precede the final one, and
    // libcurl counts received bytes from zero again, so the pace needs a new start too.
    _body.clear();
    _bodyTooLarge = false;
    _pace = __KVRTransferPace(_limits._slowWindowSeconds, _limits._slowFloorBytesPerSecond);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    const auto code = static_cast<__KVRHttpResponseCode>(static_cast<int32_t>(status));
    char* target = nullptr;
    // libcurl gives the redirect target as an absolute URL, or null when the answer names none.
    // Such a 3xx answer is then mapped by handleCURLResponse like any other status.
    if (result == CURLE_OK && status >= 300 && status < 400) curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &target);
    // The flags count only together with an abort, so a hop that finished just before a cancel
    // still delivers its answer. The size cases come with other result codes and are tested on
    // their own.
    if ((result == CURLE_ABORTED_BY_CALLBACK && (isCancelled() || _yielded || _tooSlow)) || _bodyTooLarge ||
        result == CURLE_FILESIZE_EXCEEDED) {
      response = endedEarly(current);
    } else if (target == nullptr) {
      response = handleCURLResponse(code, result, current, _body, _request.answerMayHoldSecret());
    } else if (redirects >= kMaxRedirects) {
      response = transportFailure(CURLE_TOO_MANY_REDIRECTS, current);
    } else if (const char* refusal = redirectRefusal(url, target, _request.mayLeaveItsHost())) {
      response = refusedRedirect(code, current, target, refusal);
    } else {
      // target points into memory owned by the handle, so it is copied before the handle is
      // changed or used again.
      current = target;
      curl_easy_setopt(curl, CURLOPT_URL, current.c_str());
    }
  }
  // The handle goes first because it still refers to the header list.
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  return response;
}

bool __KVRApiTransfer::shouldEnd(uint64_t bytesReceived) {
  if (isCancelled()) return true;
  // Both flags stay set once raised, so endedEarly can tell the reason after the abort. Once the
  // transfer has yielded, _mayGoOn is not asked again.
  _yielded = _yielded || (_mayGoOn && !_mayGoOn());
  _tooSlow = _tooSlow || _pace.isTooSlow(__KVRTransferPace::Clock::now(), bytesReceived);
  return _yielded || _tooSlow;
}

// Several reasons can hold at once; cancel comes before yield, and yield before the pace. The size
// limit is what remains when none of those is set. All four outcomes are retryable.
std::shared_ptr<__KVRApiResponse> __KVRApiTransfer::endedEarly(const std::string& url) const {
  const std::string loggedUrl = KVR::urlForLog(url);
  if (isCancelled()) {
    KVR_LOG_INFO("Transfer to %s cancelled", loggedUrl.c_str());
    return std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable, "Request cancelled",
                                              "Transfer cancelled");
  }
  if (_yielded) {
    KVR_LOG_INFO("Transfer to %s yielded its slot to waiting requests", loggedUrl.c_str());
    return std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable, "Transfer yielded",
                                              "Ran long while other requests waited for a slot");
  }
  if (_tooSlow) {
    KVR_LOG_WARNING("Response from %s too slow: %llu bytes in %.1f sec., under %g bytes/sec., transfer ended",
                    loggedUrl.c_str(), static_cast<unsigned long long>(_pace.lastWindowBytes()),
                    _pace.lastWindowSeconds(), _limits._slowFloorBytesPerSecond);
    return std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable, "Transfer too slow",
                                              "Response body arrives slower than the least speed allowed");
  }
  KVR_LOG_WARNING("Response from %s exceeds %zu bytes, transfer ended", loggedUrl.c_str(), _limits._maxBodyBytes);
  return std::make_shared<__KVRApiResponse>(
      __KVRHttpResponseCode::Retryable, "Response too large",
      "Response body exceeds " + std::to_string(_limits._maxBodyBytes) + " bytes");
}

std::shared_ptr<__KVRApiResponse> __KVRApiTransfer::handleCURLResponse(__KVRHttpResponseCode code, int result,
                                                                       const std::string& url, const std::string& raw,
                                                                       bool mayHoldSecret) {
  if (result != CURLE_OK) return transportFailure(static_cast<CURLcode>(result), url);
  // This test comes before the status is looked at, so an HTML page delivered with status 200 is
  // reported as unexpected instead of being passed on as a body.
  if (looksLikeHtml(raw)) {
    return std::make_shared<__KVRApiResponse>(code, __KVRApiResponse::kUnexpectedHtmlMessage, "<HTML>");
  }
  std::string body = withoutByteOrderMark(raw);
  if (__KVRApiResponse::isSuccessCode(code)) return std::make_shared<__KVRApiResponse>(code, std::move(body));
  return errorStatus(code, url, raw, body, mayHoldSecret);
}

// The value is read when a handle is set up, so a change affects later transfers and not one
// already running.
void __KVRApiTransfer::setStallSeconds(long seconds) { gStallSeconds.store(seconds); }

long __KVRApiTransfer::stallSeconds() { return gStallSeconds.load(); }

void __KVRApiTransfer::initializeLibraryOnce() {
  static std::mutex mutex;
  static bool initialized = false;
  // The lock is held during the initialisation, so a second thread returns only after libcurl is
  // ready.
  std::lock_guard<std::mutex> lock(mutex);
  if (initialized) return;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  initialized = true;
}
