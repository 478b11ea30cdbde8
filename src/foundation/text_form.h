// The text form of model objects for log lines and the Java layer:
//   {<class key>: name=value, name=value}
// A class's toString() opens an output string stream, writes the header with its own class key, one
// field printer per member ("more" true for all but the last) and "}":
//
//   std::string __KVRGeofenceStateData::toString() const {
//     std::ostringstream stream;
//     KVR::toStringClassHeader(stream, "__KVRGeofenceStateData");
//     KVR::toStringField(_timeEntered, stream, "_timeEntered", true);
//     KVR::toStringField(_wasInside, stream, "_wasInside", false);
//     stream << "}";
//     return stream.str();
//   }
//
// A field's name loses one leading underscore. A nested object prints its own text through the
// std::string printer. Stateless; any thread.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "foundation/time.h"

class __KVRUuid;

namespace KVR {

// Writes "{", the class key and ": ". The key is a constant of each class (the class name as written in
// the code), so the text is the same whichever compiler built the library.
void toStringClassHeader(std::ostream& stream, const char* classKey);

// The same with the key cut out of a signature text by serializationClassKey (for
// "virtual std::string __KVRGeofence::toString() const" the key is "__KVRGeofence"). The text a
// compiler gives for __PRETTY_FUNCTION__ differs between compilers; prefer toStringClassHeader.
void toStringHeader(std::ostream& stream, const char* signatureText);

// Writes the name without one leading underscore, "=", the value's text and, when more is true, ", ".
// One printer per value type, all defined in text_form.cpp: integers in decimal, doubles in the
// stream's default form (six significant digits), bools as 1 or 0, texts without quotes, identifiers
// in their 36-character form and time points as their local-time text.
template <class T>
void toStringField(const T& value, std::ostream& stream, const char* name, bool more);

template <>
void toStringField<int32_t>(const int32_t& value, std::ostream& stream, const char* name, bool more);
template <>
void toStringField<int64_t>(const int64_t& value, std::ostream& stream, const char* name, bool more);
template <>
void toStringField<uint16_t>(const uint16_t& value, std::ostream& stream, const char* name, bool more);
template <>
void toStringField<double>(const double& value, std::ostream& stream, const char* name, bool more);
template <>
void toStringField<bool>(const bool& value, std::ostream& stream, const char* name, bool more);
template <>
void toStringField<std::string>(const std::string& value, std::ostream& stream, const char* name, bool more);
template <>
void toStringField<__KVRUuid>(const __KVRUuid& value, std::ostream& stream, const char* name, bool more);
template <>
void toStringField<__KVRTime::TimePoint>(const __KVRTime::TimePoint& value, std::ostream& stream,
                                         const char* name, bool more);

// The decimal text of an integer, through an output string stream.
std::string toString(int value);

}  // namespace KVR
