#include "network/network_package.h"

#include <sstream>

#include "foundation/log.h"
#include "foundation/serialization_registry.h"
#include "foundation/text_form.h"
#include "foundation/time.h"
#include "network/crc64.h"

namespace {

const bool kPackageTypeRegistered = KVR::registerSerializedType<__KVRNetworkPackage>(
    __KVRNetworkPackage::kSerializedType, &__KVRNetworkPackage::isEqual);

int64_t currentMilliseconds() { return __KVRTime::microseconds(__KVRTime::now()) / 1000; }

}  // namespace

namespace KVR {

const char* toString(__KVRHttpPriority priority) {
  switch (priority) {
    case __KVRHttpPriority::Low:
      return "Low";
    case __KVRHttpPriority::Normal:
      return "Normal";
    case __KVRHttpPriority::High:
      return "High";
    case __KVRHttpPriority::Highest:
      return "Highest";
  }
  return "N/A";
}

const std::map<__KVRHttpPriority, int> defaultRetriesByPriority = {
    {__KVRHttpPriority::Low, 4},
    {__KVRHttpPriority::Normal, 8},
    {__KVRHttpPriority::High, 128},
    {__KVRHttpPriority::Highest, 256},
};

int defaultRetries(__KVRHttpPriority priority) {
  auto found = defaultRetriesByPriority.find(priority);
  return found == defaultRetriesByPriority.end() ? 0 : found->second;
}

}  // namespace KVR

__KVRNetworkPackage::__KVRNetworkPackage() : _timestamp(currentMilliseconds()) {}

uint64_t __KVRNetworkPackage::getSignature() {
  if (_signature != 0 || !_request) return _signature;
  _signature = KVR::crc64(_request->_requestData, KVR::crc64(_request->_url));
  return _signature;
}

void __KVRNetworkPackage::runCallback() {
  if (!_onResponse) {
    KVR_LOG_VERBOSE("No callback for package (%s)", toString().c_str());
    return;
  }
  _onResponse(_response);
}

std::string __KVRNetworkPackage::toString() const {
  std::ostringstream text;
  KVR::toStringClassHeader(text, "__KVRNetworkPackage");
  KVR::toStringField(_id, text, "_id", true);
  KVR::toStringField(_isPersistent, text, "_isPersistent", true);
  KVR::toStringField(_requiresAuthentication, text, "_requiresAuthentication", true);
  KVR::toStringField(_timestamp, text, "_timestamp", true);
  KVR::toStringField(std::string(KVR::toString(_priority)), text, "_priority", true);
  KVR::toStringField(_retriesLeft, text, "_retriesLeft", true);
  KVR::toStringField(_request ? _request->toString() : std::string("null"), text, "_request", false);
  text << "}";
  return text.str();
}

bool __KVRNetworkPackage::serialization(__KVRSerializationOperation op, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(op, stream, "__KVRNetworkPackage", 2);
  return record.stamp() && record.member("_id", _id) && record.member("_isPersistent", _isPersistent) &&
         record.member("_requiresAuthentication", _requiresAuthentication) &&
         record.member("_timestamp", _timestamp) && record.member("_priority", _priority) &&
         record.member("_request", _request);
}

bool __KVRNetworkPackage::isEqual(const __KVRNetworkPackage& a, const __KVRNetworkPackage& b) {
  if (a._id != b._id || a._isPersistent != b._isPersistent ||
      a._requiresAuthentication != b._requiresAuthentication || a._timestamp != b._timestamp ||
      a._priority != b._priority) {
    return false;
  }
  if (!a._request || !b._request) return !a._request && !b._request;
  return *a._request == *b._request;
}
