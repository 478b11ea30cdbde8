#include "network/jwt.h"

#include <botan/base64.h>
#include <botan/mac.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/string_helper.h"
#include "foundation/time.h"

namespace {

// "nbf" may lie this far ahead of the clock, in seconds.
constexpr double kNotBeforeLeewaySeconds = 60.0;

// Base64url (or standard Base64) with or without padding and with white space, to bytes; throws with
// Botan's message on a character outside both alphabets.
std::string decodeBase64Url(const std::string& piece) {
  std::string standard = __KVRStringHelper::replaceAll(piece, "_", "/");
  standard = __KVRStringHelper::replaceAll(standard, "-", "+");
  Botan::secure_vector<uint8_t> bytes = Botan::base64_decode(standard.data(), standard.size(), true);
  return std::string(bytes.begin(), bytes.end());
}

// A decoded header or payload as JSON text: it ends at the first zero byte, as a C text would.
std::string claimsText(const std::string& piece) {
  std::string text = decodeBase64Url(piece);
  const size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

std::string encodeBase64UrlWithoutPadding(const uint8_t* bytes, size_t size) {
  std::string text = Botan::base64_encode(bytes, size);
  text = __KVRStringHelper::replaceAll(text, "/", "_");
  text = __KVRStringHelper::replaceAll(text, "+", "-");
  return __KVRStringHelper::replaceAll(text, "=", "");
}

// HMAC-SHA256 over the signing input, compared with the signature piece as received.
bool signatureMatches(const std::vector<std::string>& pieces, const std::string& key) {
  const std::string keyBytes = decodeBase64Url(key);
  std::unique_ptr<Botan::MessageAuthenticationCode> mac = Botan::MessageAuthenticationCode::create_or_throw(
      "HMAC(SHA-256)");
  mac->set_key(reinterpret_cast<const uint8_t*>(keyBytes.data()), keyBytes.size());
  const std::string signingInput = pieces[0] + "." + pieces[1];
  mac->update(reinterpret_cast<const uint8_t*>(signingInput.data()), signingInput.size());
  const Botan::secure_vector<uint8_t> digest = mac->final();
  return encodeBase64UrlWithoutPadding(digest.data(), digest.size()) ==
         __KVRStringHelper::replaceAll(pieces[2], "=", "");
}

// The JSON library's reason for refusing a decoded piece, with the piece's length in place of the
// text it quotes ("last read: ..."), which is part of the token.
std::string parseFailureReason(const nlohmann::json::parse_error& error, size_t length) {
  std::string reason = error.what();
  const size_t quoted = reason.find("; last read");
  if (quoted != std::string::npos) reason.resize(quoted);
  return reason + " (" + std::to_string(length) + " bytes)";
}

}  // namespace

nlohmann::json __KVRJwt::parseJwt(const std::string& token, std::string& error, const std::string& key) {
  error.clear();
  const std::vector<std::string> pieces = __KVRStringHelper::split(token, ".", true);
  if (pieces.size() != 3) {
    error = "Malformed token, not exactly 3 parts";
    return nullptr;
  }
  std::vector<std::string> decoded;
  try {
    for (const std::string& piece : pieces) decoded.push_back(claimsText(piece));
  } catch (const std::exception& e) {
    error = std::string("Malformed token, failed to decode: ") + e.what();
    return nullptr;
  }
  size_t parsedLength = decoded[0].size();
  try {
    nlohmann::json header = nlohmann::json::parse(decoded[0]);
    if (header["alg"] != "HS256") {
      error = "Unsupported alg, only HS256 is supported";
      return nullptr;
    }
    if (header["typ"] != "JWT") {
      error = "Unsupported typ, only JWT is supported";
      return nullptr;
    }
    parsedLength = decoded[1].size();
    nlohmann::json payload = nlohmann::json::parse(decoded[1]);
    const double now = __KVRTime::seconds(__KVRTime::now());
    if (payload["nbf"].get<double>() - now > kNotBeforeLeewaySeconds) {
      error = "nbf is in the future";
      return nullptr;
    }
    if (!key.empty() && !signatureMatches(pieces, key)) {
      error = "Signature doesn't match";
      return nullptr;
    }
    if (now > payload["exp"].get<double>()) {
      error = "Expired token";
      return nullptr;
    }
    return payload;
  } catch (const nlohmann::json::parse_error& e) {
    const std::string reason = parseFailureReason(e, parsedLength);
    KVR_LOG_WARNING("Failed to parse JWT: %s", reason.c_str());
    error = "Failed to parse token json:" + reason;
    return nullptr;
  } catch (const std::exception& e) {
    KVR_LOG_WARNING("Failed to parse JWT: %s", e.what());
    error = std::string("Failed to parse token json:") + e.what();
    return nullptr;
  }
}
