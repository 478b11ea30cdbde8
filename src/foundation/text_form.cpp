/*
 * Prints the parts of an object's text straight into the caller's stream. Each field printer hands
 * writeField a small function that writes only the value, so the name, "=" and separator are
 * formed in one place. The header declares the general template without a body, so a new value
 * type needs its own specialisation here and its declaration there.
 */
#include "foundation/text_form.h"

#include <sstream>

#include "foundation/serialization.h"
#include "foundation/uuid.h"

namespace KVR {

namespace {

// Everything of a field but its value: "name=" before it, ", " after it when another field follows.
template <class WriteValue>
void writeField(std::ostream& stream, const char* name, bool more, WriteValue writeValue) {
  // "_wasInside" prints as "wasInside", and a name with two leading underscores keeps one. The
  // name must not be null, since its first character is read.
  stream << (name[0] == '_' ? name + 1 : name) << '=';
  writeValue();
  if (more) stream << ", ";
}

}  // namespace

void toStringClassHeader(std::ostream& stream, const char* classKey) { stream << '{' << classKey << ": "; }

void toStringHeader(std::ostream& stream, const char* signatureText) {
  // A key returned by value lives until the end of this full expression, so the pointer is valid
  // throughout the call.
  toStringClassHeader(stream, serializationClassKey(signatureText).c_str());
}

std::string toString(int value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

template <>
void toStringField<int32_t>(const int32_t& value, std::ostream& stream, const char* name, bool more) {
  // The digits are made in a separate stream, so a base set on the target stream does not change
  // them.
  writeField(stream, name, more, [&] { stream << toString(value); });
}

template <>
void toStringField<int64_t>(const int64_t& value, std::ostream& stream, const char* name, bool more) {
  writeField(stream, name, more, [&] { stream << value; });
}

template <>
void toStringField<uint16_t>(const uint16_t& value, std::ostream& stream, const char* name, bool more) {
  writeField(stream, name, more, [&] { stream << value; });
}

template <>
void toStringField<double>(const double& value, std::ostream& stream, const char* name, bool more) {
  // At the default precision 1234567.0 prints as 1.23457e+06, so the text does not always give
  // back the exact value.
  writeField(stream, name, more, [&] { stream << value; });
}

template <>
void toStringField<bool>(const bool& value, std::ostream& stream, const char* name, bool more) {
  // Writes a character rather than the bool, so std::boolalpha on the stream has no effect.
  writeField(stream, name, more, [&] { stream << (value ? '1' : '0'); });
}

template <>
void toStringField<std::string>(const std::string& value, std::ostream& stream, const char* name, bool more) {
  writeField(stream, name, more, [&] { stream << value; });
}

template <>
void toStringField<__KVRUuid>(const __KVRUuid& value, std::ostream& stream, const char* name, bool more) {
  writeField(stream, name, more, [&] { stream << value.toString(); });
}

template <>
void toStringField<__KVRTime::TimePoint>(const __KVRTime::TimePoint& value, std::ostream& stream,
                                         const char* name, bool more) {
  writeField(stream, name, more, [&] { stream << __KVRTime::toString(value); });
}

}  // namespace KVR
