// The parsers of the location sharing answers. Answers are read with nlohmann::json; a member of the
// wrong type throws, which ends the list at that element (the records before it are kept).
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "network/non_versioned_requests.h"

namespace {

constexpr double kHalfTurn = 3.141592653589793;

using Element = const nlohmann::json&;

// An array's elements in order, an object's values in name order, nothing for null, and any other value
// as the single element.
void forEachElement(const nlohmann::json& container, const std::function<void(Element)>& visit) {
  if (container.is_null()) return;
  if (container.is_array() || container.is_object()) {
    for (const auto& element : container) visit(element);
    return;
  }
  visit(container);
}

// The frame of the list parsers: the envelope's "body", element by element; a failure is logged with
// the answer's length (it holds other people's positions and sharing tokens) and keeps what was read.
template <class Record>
std::vector<Record> parseList(const std::string& text, const std::function<void(Element, std::vector<Record>&)>& read) {
  std::vector<Record> records;
  try {
    nlohmann::json document = nlohmann::json::parse(text);
    const nlohmann::json body = document["body"];
    forEachElement(body, [&](Element element) { read(element, records); });
  } catch (const std::exception& e) {
    KVR_LOG_WARNING("Failed to parse JSON data from data:`%zu bytes`: %s", text.size(), e.what());
  }
  return records;
}

// A text member; empty when missing. Throws when the element is not an object or the member not text.
std::string textMember(Element element, const char* name) { return element.value(name, std::string()); }

bool isTextMember(Element element, const char* name) {
  auto found = element.find(name);
  return found != element.end() && found->is_string();
}

// A text member when it is text, else the empty text.
std::string textIfText(Element element, const char* name) {
  return isTextMember(element, name) ? element.find(name)->get<std::string>() : std::string();
}

// The user's name, else an asset's identifier.
std::string nameOf(Element element) {
  return isTextMember(element, "userName") ? textIfText(element, "userName") : textIfText(element, "assetIdentifier");
}

// A number read as a 64-bit integer (a floating number truncated toward zero, out-of-range values
// clamped); booleans as 0 or 1 when allowed.
int64_t integer64(const nlohmann::json& value, bool booleans) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
  if (value.is_number_unsigned()) {
    const uint64_t number = value.get<uint64_t>();
    return number > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(number);
  }
  if (value.is_number_float()) return KVR::checkedIntegerFromDouble<long long>(value.get<double>());
  if (booleans && value.is_boolean()) return value.get<bool>() ? 1 : 0;
  throw std::invalid_argument("type must be number, but is " + std::string(value.type_name()));
}

int32_t integer32(const nlohmann::json& value) {
  if (value.is_number_float()) return KVR::checkedIntegerFromDouble<int>(value.get<double>());
  const int64_t number = integer64(value, false);
  return number > INT32_MAX ? INT32_MAX : (number < INT32_MIN ? INT32_MIN : static_cast<int32_t>(number));
}

double number(const nlohmann::json& value) {
  if (!value.is_number()) throw std::invalid_argument("type must be number, but is " + std::string(value.type_name()));
  return value.get<double>();
}

// The member read by `read` when present, `missing` otherwise; `read` throws on a wrong type.
template <class T, class Read>
T memberOr(Element element, const char* name, T missing, Read read) {
  auto found = element.find(name);
  return found == element.end() ? missing : read(*found);
}

// The member when it is a number, `otherwise` for a missing member and any other type.
template <class T, class Read>
T numberOr(Element element, const char* name, T otherwise, Read read) {
  auto found = element.find(name);
  return found != element.end() && found->is_number() ? read(*found) : otherwise;
}

}  // namespace

std::shared_ptr<__KVROnlineLocation> __KVRNonVersionedRequests::parseOnlineLocation(nlohmann::json element) {
  auto location = std::make_shared<__KVROnlineLocation>();
  location->_deviceIdentifier = textMember(element, "deviceIdentifier");
  location->_externalUserId = textMember(element, "externalUserId");
  if (location->_deviceIdentifier.empty()) {
    KVR_LOG_WARNING("device Identifier is empty, skipping");
    return nullptr;
  }
  location->_timestamp =
      memberOr<int64_t>(element, "timestamp", 0, [](const nlohmann::json& value) { return integer64(value, true); });
  location->_name = nameOf(element);
  const double lon = memberOr<double>(element, "lon", KVR::kUnsetCoordinate, number);
  const double lat = memberOr<double>(element, "lat", KVR::kUnsetCoordinate, number);
  const int32_t level = memberOr<int32_t>(element, "level", KVR::kUnsetInteger, integer32);
  location->_rotation = numberOr<double>(element, "rotation", KVR::kUnsetCoordinate, [](const nlohmann::json& value) {
    return value.get<double>() / 180.0 * kHalfTurn;
  });
  const int32_t building = numberOr<int32_t>(element, "buildingInternalIdentifier", KVR::kUnsetInteger, integer32);
  const int32_t site = numberOr<int32_t>(element, "siteInternalIdentifier", KVR::kUnsetInteger, integer32);
  location->_location = __KVRLocation(__KVRGeoPoint(lat, lon), level, site, building);
  return location;
}

std::shared_ptr<__KVRIdentifierPair> __KVRNonVersionedRequests::parseIdentifierPair(nlohmann::json element) {
  auto pair = std::make_shared<__KVRIdentifierPair>();
  pair->_deviceIdentifier = textMember(element, "deviceIdentifier");
  if (pair->_deviceIdentifier.empty()) {
    KVR_LOG_WARNING("device Identifier is empty, skipping");
    return nullptr;
  }
  pair->_identifier = nameOf(element);
  return pair;
}

std::vector<__KVROnlineLocation> __KVRNonVersionedRequests::parseOnlineLocations(const std::string& text) {
  return parseList<__KVROnlineLocation>(text, [](Element element, std::vector<__KVROnlineLocation>& records) {
    if (auto location = parseOnlineLocation(element)) records.push_back(*location);
  });
}

std::vector<__KVRIdentifierPair> __KVRNonVersionedRequests::parseAssetsList(const std::string& text) {
  return parseList<__KVRIdentifierPair>(text, [](Element element, std::vector<__KVRIdentifierPair>& records) {
    if (auto pair = parseIdentifierPair(element)) records.push_back(*pair);
  });
}

std::vector<__KVRLocationSharingSubscriberData> __KVRNonVersionedRequests::parseSubscribers(const std::string& text) {
  return parseList<__KVRLocationSharingSubscriberData>(
      text, [](Element given, std::vector<__KVRLocationSharingSubscriberData>& records) {
        const nlohmann::json element = given.is_null() ? nlohmann::json::object() : given;
        if (!element.is_object()) {
          throw std::invalid_argument("subscriber entry is not an object but " + std::string(element.type_name()));
        }
        __KVRLocationSharingSubscriberData record;
        record._token = textIfText(element, "token");
        record._expiryDate = numberOr<int64_t>(element, "expiryDate", 0,
                                               [](const nlohmann::json& value) { return integer64(value, false); });
        auto subscribers = element.find("subscribers");
        if (subscribers != element.end()) {
          forEachElement(*subscribers, [&record](Element subscriber) {
            if (auto pair = parseIdentifierPair(subscriber)) record._subscribers.push_back(*pair);
          });
        }
        records.push_back(std::move(record));
      });
}
