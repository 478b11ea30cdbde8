// The versioned binary format in which the library stores objects and hands them to Java as bytes.
// Every value is little-endian with no padding. A 4-byte stamp stands before every object, text, time
// point and container: the checksum of a class key plus the class's revision, or of "KVR" plus the
// addend of a generic form. A 32-bit class identifier (0 for none) stands before every object held
// through a pointer; the registry (serialization_registry.h) builds the object for it.
//
// Writers return whether the stream is still good; readers return whether the value was read
// completely. A reader at the end of the stream fails silently (a missing optional tail); a wrong stamp
// logs the version mismatch. Lengths and counts from the stream are never trusted for allocation, so
// damaged data fails the read instead of exhausting memory. Nothing is thrown.
//
// Every function is reentrant and touches only the stream and the objects it is given; callers keep an
// object unchanged while it is written (the managers serialize on their own queues).
//
// A class takes part by a method `bool serialization(__KVRSerializationOperation, std::iostream&)`,
// written with __KVRSerializationRecord (below), one line per member. Held through a pointer, it also
// names its identifier: `__KVRSerializedType getSerializedType() const` in a polymorphic family, or a
// `static constexpr __KVRSerializedType kSerializedType` otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/checksum.h"
#include "foundation/serialization_registry.h"
#include "foundation/time.h"

// The first argument of every serialization method. Any other value reads and writes nothing.
enum class __KVRSerializationOperation : int32_t { Deserialize = 0, Serialize = 1 };

namespace KVR {

// checksum32(key) + addend, modulo 2^32. The key texts are fixed constants of each class, not taken
// from the compiler's signature texts, so builds of different compilers read each other's bytes.
constexpr uint32_t serializationStamp(std::string_view key, uint32_t addend) {
  return checksum32(key) + addend;
}

// The key of the generic forms and their stamps (the map stamp serves ordered and hashed maps alike).
inline constexpr std::string_view kGenericSerializationKey = "KVR";
inline constexpr uint32_t kVectorStamp = serializationStamp(kGenericSerializationKey, 1000);
inline constexpr uint32_t kMapStamp = serializationStamp(kGenericSerializationKey, 2000);
inline constexpr uint32_t kTextStamp = serializationStamp(kGenericSerializationKey, 3000);
inline constexpr uint32_t kTimePointStamp = serializationStamp(kGenericSerializationKey, 4000);
inline constexpr uint32_t kHashedSetStamp = serializationStamp(kGenericSerializationKey, 6000);
inline constexpr uint32_t kSharedPointerStamp = serializationStamp(kGenericSerializationKey, 7000);
inline constexpr uint32_t kPlainPointerStamp = serializationStamp(kGenericSerializationKey, 8000);

// The rule that cuts a class key out of a serializing function's signature text
// ("virtual bool __KVRGeofence::serialization(...)" gives "__KVRGeofence"). Stamps do not use it: their
// keys are constants; it documents where those constants come from.
std::string serializationClassKey(const std::string& signatureText);

namespace detail {

template <class T>
struct IsNumber : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T>> {};

template <class T, class = void>
struct HasSerialization : std::false_type {};
template <class T>
struct HasSerialization<T, std::void_t<decltype(std::declval<T&>().serialization(
                               __KVRSerializationOperation::Serialize, std::declval<std::iostream&>()))>>
    : std::true_type {};

}  // namespace detail

// Numbers: their raw little-endian bytes, no stamp. Integers in their own width (use fixed-width types:
// long differs between targets), float and double as IEEE 754 binary32 and binary64, bool as one byte
// 0 or 1, enumerations as 4 bytes (give them a fixed underlying type so every read value is valid).
template <class T, std::enable_if_t<detail::IsNumber<T>::value, int> = 0>
bool serialize(std::iostream& stream, T value);
template <class T, std::enable_if_t<detail::IsNumber<T>::value, int> = 0>
bool deserialize(std::iostream& stream, T& value);

// Text: stamp, 4-byte length, the bytes unchanged. Reading replaces the text.
bool serialize(std::iostream& stream, const std::string& text);
bool deserialize(std::iostream& stream, std::string& text);

// Time point: stamp, then the signed 64-bit count of microseconds since the epoch.
bool serialize(std::iostream& stream, __KVRTime::TimePoint time);
bool deserialize(std::iostream& stream, __KVRTime::TimePoint& time);

// Vector: stamp, 4-byte count, every element in its own form. Reading appends to what the vector holds
// and stops at the first element that fails ("Failed to deserialize vector item!").
template <class T, class Allocator>
bool serialize(std::iostream& stream, const std::vector<T, Allocator>& elements);
template <class T, class Allocator>
bool deserialize(std::iostream& stream, std::vector<T, Allocator>& elements);

// Maps, ordered and hashed: stamp, 4-byte count, then key and value of every entry in iteration order.
// Reading stores each entry, replacing one with the same key, and stops at the first entry that fails
// ("Serialization failed at map element").
template <class K, class V, class Compare, class Allocator>
bool serialize(std::iostream& stream, const std::map<K, V, Compare, Allocator>& entries);
template <class K, class V, class Compare, class Allocator>
bool deserialize(std::iostream& stream, std::map<K, V, Compare, Allocator>& entries);
template <class K, class V, class Hash, class Equal, class Allocator>
bool serialize(std::iostream& stream, const std::unordered_map<K, V, Hash, Equal, Allocator>& entries);
template <class K, class V, class Hash, class Equal, class Allocator>
bool deserialize(std::iostream& stream, std::unordered_map<K, V, Hash, Equal, Allocator>& entries);

// Hashed set: as the vector with its own stamp; reading inserts.
template <class T, class Hash, class Equal, class Allocator>
bool serialize(std::iostream& stream, const std::unordered_set<T, Hash, Equal, Allocator>& elements);
template <class T, class Hash, class Equal, class Allocator>
bool deserialize(std::iostream& stream, std::unordered_set<T, Hash, Equal, Allocator>& elements);

// Shared pointer: stamp, class identifier (0 for null), then the object's own serialization. Reading
// builds the object through the registry; an identifier whose class cannot be held as T leaves the
// pointer null and fails ("Invalid type for deserialization %d").
template <class T>
bool serialize(std::iostream& stream, const std::shared_ptr<T>& pointer);
template <class T>
bool deserialize(std::iostream& stream, std::shared_ptr<T>& pointer);

// Plain pointer: as the shared pointer with its own stamp. Reading sets the pointer only when the object
// was read completely (the caller then owns it); identifier 0 sets it to null.
template <class T, std::enable_if_t<detail::HasSerialization<T>::value, int> = 0>
bool serialize(std::iostream& stream, T* object);
template <class T, std::enable_if_t<detail::HasSerialization<T>::value, int> = 0>
bool deserialize(std::iostream& stream, T*& object);

// An object held by value: its own serialization method.
template <class T, std::enable_if_t<detail::HasSerialization<T>::value, int> = 0>
bool serialize(std::iostream& stream, const T& object);
template <class T, std::enable_if_t<detail::HasSerialization<T>::value, int> = 0>
bool deserialize(std::iostream& stream, T& object);

}  // namespace KVR

// One object in the class form, as its serialization method writes or reads it: the class stamp, then
// every member in a fixed order. The first member that fails logs "Failed to %sserialize %s" ("de-" when
// reading) with the member's name, under the signature of the method that made the record, and ends the
// chain. Made on the method's stack through KVR_SERIALIZATION_RECORD:
//
//   bool __KVRUuid::serialization(__KVRSerializationOperation op, std::iostream& stream) {
//     auto record = KVR_SERIALIZATION_RECORD(op, stream, "__KVRUuid", 1);
//     return record.stamp() && record.member("_a", _a) && record.member("_b", _b);
//   }
//
// A step in a form of the class's own (its base class's record, say) goes through check(). A record
// lives on the stack of one serialization call and is used on the caller's thread only.
class __KVRSerializationRecord {
 public:
  __KVRSerializationRecord(__KVRSerializationOperation operation, std::iostream& stream,
                           std::string_view classKey, uint32_t revision, const char* signature, int line)
      : _operation(operation),
        _stream(stream),
        _stamp(KVR::serializationStamp(classKey, revision)),
        _signature(signature),
        _line(line) {}
  __KVRSerializationRecord(const __KVRSerializationRecord&) = delete;
  __KVRSerializationRecord& operator=(const __KVRSerializationRecord&) = delete;

  // Writes the class stamp, or reads it and checks it (silent false at the end of the stream; the
  // version mismatch logged).
  bool stamp();

  // One member in its own form.
  template <class T>
  bool member(const char* name, T& value) {
    return check(name, transfer(value));
  }

  // The result of a step the class performed itself; logs the failure under `name`.
  bool check(const char* name, bool succeeded);

  bool isReading() const { return _operation == __KVRSerializationOperation::Deserialize; }
  bool isWriting() const { return _operation == __KVRSerializationOperation::Serialize; }
  __KVRSerializationOperation operation() const { return _operation; }
  std::iostream& stream() const { return _stream; }

 private:
  template <class T>
  bool transfer(T& value) {
    if (isWriting()) return KVR::serialize(_stream, value);
    if (isReading()) return KVR::deserialize(_stream, value);
    return true;
  }

  __KVRSerializationOperation _operation;
  std::iostream& _stream;
  uint32_t _stamp;
  const char* _signature;
  int _line;
};

#define KVR_SERIALIZATION_RECORD(operation, stream, classKey, revision) \
  __KVRSerializationRecord((operation), (stream), (classKey), (revision), __PRETTY_FUNCTION__, __LINE__)

// The bodies of the generic forms above.
#include "foundation/serialization_forms.h"
