// __KVRApiResponse: the outcome of one backend request. Every request ends in exactly one response,
// whatever happened: the HTTP status of a completed transfer with the body of a success, or a code,
// a short message and details for a failure. Made once (std::make_shared) by the transfer, the
// coordinator or the package queue, never changed afterwards, and shared freely between threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// HTTP status codes by value, plus the library's own markers: Retryable for a transport failure that
// may succeed later, Undefined for a package that the queue discarded, and the range markers.
enum class __KVRHttpResponseCode : int32_t {
  Retryable = -1,
  Undefined = 0,
  Continue = 100,
  SwitchingProtocols = 101,
  Processing = 102,
  OK = 200,
  Created = 201,
  Accepted = 202,
  NonAuthoritativeInformation = 203,
  NoContent = 204,
  ResetContent = 205,
  PartialContent = 206,
  MultiStatus = 207,
  AlreadyReported = 208,
  IMUsed = 226,
  SuccessRangeEnd = 227,
  RedirectionStart = 299,
  MultipleChoices = 300,
  MovedPermanently = 301,
  Found = 302,
  SeeOther = 303,
  NotModified = 304,
  UseProxy = 305,
  SwitchProxy = 306,
  TemporaryRedirect = 307,
  PermanentRedirect = 308,
  RedirectionEnd = 309,
  BadRequest = 400,
  Unauthorized = 401,
  PaymentRequired = 402,
  Forbidden = 403,
  NotFound = 404,
  MethodNotAllowed = 405,
  NotAcceptable = 406,
  ProxyAuthenticationRequired = 407,
  RequestTimeout = 408,
  Conflict = 409,
  Gone = 410,
  LengthRequired = 411,
  PreconditionFailed = 412,
  PayloadTooLarge = 413,
  URITooLong = 414,
  UnsupportedMediaType = 415,
  RangeNotSatisfiable = 416,
  ExpectationFailed = 417,
  IamATeapot = 418,
  MisdirectedRequest = 421,
  UnprocessableEntity = 422,
  Locked = 423,
  FailedDependency = 424,
  UpgradeRequired = 426,
  PreconditionRequired = 428,
  TooManyRequests = 429,
  RequestHeaderFieldsTooLarge = 431,
  UnavailableForLegalReasons = 451,
  ClientErrorRangeEnd = 452,
  InternalServerError = 500,
  NotImplemented = 501,
  BadGateway = 502,
  ServiceUnavailable = 503,
  GatewayTimeout = 504,
  HttpVersionNotSupported = 505,
  VariantAlsoNegotiates = 506,
  InsufficientStorage = 507,
  LoopDetected = 508,
  NotExtended = 510,
  NetworkAuthenticationRequired = 511,
  ServerErrorRangeEnd = 512,
};

namespace KVR {

// "OK (200)" for a named code, "Unexpected code range end marker (227)" for a range marker, the
// decimal value alone for any other.
std::string toString(__KVRHttpResponseCode code);

inline int32_t toInteger(__KVRHttpResponseCode code) { return static_cast<int32_t>(code); }

// Error bodies up to this size are parsed for the server's message and may appear in log lines.
constexpr size_t kSmallBodyBytes = 64 * 1024;
// A body as log lines show it: the text itself when it is small and cannot hold a secret, otherwise
// only its length.
std::string bodyForLog(const std::string& body, bool mayHoldSecret = false);

}  // namespace KVR

class __KVRApiResponse {
 public:
  // The message of the answer that is an HTML page where JSON was expected (a captive portal, a proxy
  // error page): whatever its status, nothing was delivered.
  static constexpr const char* kUnexpectedHtmlMessage = "Unexpected HTML response";
  // The message of a redirect the transfer did not follow (it would leave https, or take a body or a
  // credential to another host); the code is the redirect's status.
  static constexpr const char* kRedirectRefusedMessage = "Redirect refused";

  // A success: the code and the body; no message, no details.
  __KVRApiResponse(__KVRHttpResponseCode code, std::string body);
  // A failure: no body; empty details are replaced by the message.
  __KVRApiResponse(__KVRHttpResponseCode code, std::string message, std::string details);

  // Only 200, 201 and 204 count as success.
  static bool isSuccessCode(__KVRHttpResponseCode code);
  // A success code, and not the HTML page answered with a success status.
  bool isSuccess() const { return isSuccessCode(_code) && !isUnexpectedHtml(); }
  bool isUnexpectedHtml() const { return _message == kUnexpectedHtmlMessage; }
  bool isRefusedRedirect() const { return _message == kRedirectRefusedMessage; }

  __KVRHttpResponseCode _code;
  std::string _body;
  std::string _message;
  std::string _details;
};

// The callback of every backend request: called once, on "NetworkCoordinatorQueue", with the final
// response or the discard response.
using __KVRNetworkOnResponse = std::function<void(std::shared_ptr<__KVRApiResponse>)>;
