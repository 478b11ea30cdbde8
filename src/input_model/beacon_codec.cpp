/*
 * Converts between a beacon payload and named values by means of a list of fields and a list of
 * byte operations. Encoding writes the fields and then applies the operations in order; decoding
 * undoes the operations in reverse before it reads the fields. The order of both lists is
 * therefore part of what a codec means, and equality compares it.
 */
#include "input_model/beacon_codec.h"

#include <sstream>

#include "foundation/log.h"
#include "foundation/text_form.h"

namespace {

template <class T>
std::string listText(const std::vector<std::shared_ptr<T>>& elements) {
  std::string text = "[";
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) text += ", ";
    text += elements[i] ? elements[i]->toString() : std::string("null");
  }
  return text + "]";
}

// The same length and, element by element, the same class and equal objects.
template <class T>
bool sameElements(const std::vector<std::shared_ptr<T>>& a, const std::vector<std::shared_ptr<T>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    __KVRSerializedType typeA = a[i] ? a[i]->getSerializedType() : 0;
    __KVRSerializedType typeB = b[i] ? b[i]->getSerializedType() : 0;
    // Types are compared first because serializedTypeIsEqual takes one type for both pointers. A
    // null element counts as type 0.
    if (typeA != typeB || !KVR::serializedTypeIsEqual(typeA, a[i].get(), b[i].get())) return false;
  }
  return true;
}

}  // namespace

__KVRBeaconCodecInterface::Values __KVRBeaconCodec::decode(const std::string& payload) const {
  // The operations change the bytes in place, so they work on a copy.
  std::string bytes = payload;
  // With operations A and B, encode applies A then B, so B has to be undone first.
  for (auto operation = _operations.rbegin(); operation != _operations.rend(); ++operation) {
    if (*operation) (*operation)->decode(bytes);
  }
  Values values;
  values.reserve(_fields.size());
  for (const auto& field : _fields) {
    if (!field) continue;
    __KVRValue value = field->decode(bytes);
    // A field that yields Null is left out, so its name is absent from the result. If two fields
    // share a name, the later non-null value wins.
    if (value.getType() != __KVRValueType::Null) values.insert_or_assign(field->_name, std::move(value));
  }
  return values;
}

std::string __KVRBeaconCodec::encode(const Values& values, size_t length) const {
  std::string payload(length, '\0');
  for (const auto& field : _fields) {
    if (!field) continue;
    auto found = values.find(field->_name);
    if (found == values.end()) {
      // The skipped field's bytes keep their zero fill unless another field writes them, and the
      // operations still run over them. Values without a matching field are ignored.
      KVR_LOG_WARNING("Encoding failed to find `%s` in values, skipping", field->_name.c_str());
      continue;
    }
    field->encode(payload, found->second);
  }
  for (const auto& operation : _operations) {
    if (operation) operation->encode(payload);
  }
  return payload;
}

std::string __KVRBeaconCodec::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRBeaconCodec");
  KVR::toStringField(listText(_fields), stream, "fields", true);
  KVR::toStringField(listText(_operations), stream, "operations", false);
  stream << "}";
  return stream.str();
}

bool __KVRBeaconCodec::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRBeaconCodec", 1);
  if (!record.stamp()) return false;
  serializeInterfacePart(operation, stream);  // a wrong stamp there is logged, and reading goes on
  // Fields come before operations in the record, and a failure in the first stops the second from
  // being processed.
  return record.member("_fields", _fields) && record.member("_operations", _operations) && !stream.fail();
}

bool __KVRBeaconCodec::isEqual(const __KVRBeaconCodec& a, const __KVRBeaconCodec& b) {
  return sameElements(a._fields, b._fields) && sameElements(a._operations, b._operations);
}
