#include "network/api_response.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

struct CodeName {
  int32_t code;
  const char* name;
};

// Ascending by code, for the binary search.
constexpr CodeName kCodeNames[] = {
    {-1, "Retryable"},
    {0, "Undefined"},
    {100, "Continue"},
    {101, "SwitchingProtocols"},
    {102, "Processing"},
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "NonAuthoritativeInformation"},
    {204, "NoContent"},
    {205, "ResetContent"},
    {206, "PartialContent"},
    {207, "MultiStatus"},
    {208, "AlreadyReported"},
    {226, "IMUsed"},
    {299, "RedirectionStart"},
    {300, "MultipleChoices"},
    {301, "MovedPermanently"},
    {302, "Found"},
    {303, "SeeOther"},
    {304, "NotModified"},
    {305, "UseProxy"},
    {306, "SwitchProxy"},
    {307, "TemporaryRedirect"},
    {308, "PermanentRedirect"},
    {309, "RedirectionEnd"},
    {400, "BadRequest"},
    {401, "Unauthorized"},
    {402, "PaymentRequired"},
    {403, "Forbidden"},
    {404, "NotFound"},
    {405, "MethodNotAllowed"},
    {406, "NotAcceptable"},
    {407, "ProxyAuthenticationRequired"},
    {408, "RequestTimeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "LengthRequired"},
    {412, "PreconditionFailed"},
    {413, "PayloadTooLarge"},
    {414, "URITooLong"},
    {415, "UnsupportedMediaType"},
    {416, "RangeNotSatisfiable"},
    {417, "ExpectationFailed"},
    {418, "IamATeapot"},
    {421, "MisdirectedRequest"},
    {422, "UnprocessableEntity"},
    {423, "Locked"},
    {424, "FailedDependency"},
    {426, "UpgradeRequired"},
    {428, "PreconditionRequired"},
    {429, "TooManyRequests"},
    {431, "RequestHeaderFieldsTooLarge"},
    {451, "UnavailableForLegalReasons"},
    {500, "InternalServerError"},
    {501, "NotImplemented"},
    {502, "BadGateway"},
    {503, "ServiceUnavailable"},
    {504, "GatewayTimeout"},
    {505, "HttpVersionNotSupported"},
    {506, "VariantAlsoNegotiates"},
    {507, "InsufficientStorage"},
    {508, "LoopDetected"},
    {510, "NotExtended"},
    {511, "NetworkAuthenticationRequired"},
};

}  // namespace

namespace KVR {

std::string toString(__KVRHttpResponseCode code) {
  const int32_t value = toInteger(code);
  const std::string number = std::to_string(value);
  if (code == __KVRHttpResponseCode::SuccessRangeEnd || code == __KVRHttpResponseCode::ClientErrorRangeEnd ||
      code == __KVRHttpResponseCode::ServerErrorRangeEnd) {
    return "Unexpected code range end marker (" + number + ")";
  }
  const auto* found = std::lower_bound(std::begin(kCodeNames), std::end(kCodeNames), value,
                                       [](const CodeName& entry, int32_t wanted) { return entry.code < wanted; });
  if (found != std::end(kCodeNames) && found->code == value) return std::string(found->name) + " (" + number + ")";
  return number;
}

std::string bodyForLog(const std::string& body, bool mayHoldSecret) {
  if (!mayHoldSecret && body.size() <= kSmallBodyBytes) return body;
  return "<" + std::to_string(body.size()) + " bytes>";
}

}  // namespace KVR

__KVRApiResponse::__KVRApiResponse(__KVRHttpResponseCode code, std::string body)
    : _code(code), _body(std::move(body)) {}

__KVRApiResponse::__KVRApiResponse(__KVRHttpResponseCode code, std::string message, std::string details)
    : _code(code), _message(std::move(message)), _details(std::move(details)) {
  if (_details.empty()) _details = _message;
}

bool __KVRApiResponse::isSuccessCode(__KVRHttpResponseCode code) {
  return code == __KVRHttpResponseCode::OK || code == __KVRHttpResponseCode::Created ||
         code == __KVRHttpResponseCode::NoContent;
}
