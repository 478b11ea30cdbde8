#include "input_model/beacon_codec_interface.h"

#include "foundation/log.h"

std::string __KVRBeaconCodecInterface::encode(const Values& /*values*/, size_t length) const {
  KVR_LOG_ERROR("Trying to encode using a Codec implementation that does not support encoding");
  return std::string(length, '\0');
}

void __KVRBeaconCodecInterface::dump() const { KVR_LOG_INFO("%s", toString().c_str()); }

bool __KVRBeaconCodecInterface::serializeInterfacePart(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRBeaconCodecInterface", 1);
  return record.stamp();
}
