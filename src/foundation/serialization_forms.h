// The template bodies of the generic forms of the binary serialization: numbers, containers, pointers
// and objects held by value, with the helpers they share. Declared, and documented, in serialization.h,
// which includes this header at its end; include serialization.h, not this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "foundation/serialization_registry.h"

namespace KVR {

namespace detail {

bool writeLittleEndian(std::iostream& stream, uint64_t bits, size_t width);
bool readLittleEndian(std::iostream& stream, uint64_t& bits, size_t width);
// A count or length in 4 bytes; a container too large for them is refused (the stream fails).
bool writeCount(std::iostream& stream, size_t count);
bool readCount(std::iostream& stream, uint32_t& count);
// The common start of every reader: false at the end of the stream, without a log line; false after
// logging the mismatch, under the reader's signature, when the stamp is not the expected one.
bool readStamp(std::iostream& stream, uint32_t expected, const char* signature, int line);
// The stamp and the class identifier of a pointer form.
bool readHeldType(std::iostream& stream, uint32_t stamp, __KVRSerializedType& type, const char* signature,
                  int line);
void logFailedItem(const char* signature, int line);
void logFailedMapEntry(const char* signature, int line);

template <class T>
constexpr size_t wireWidth() {
  if constexpr (std::is_same_v<T, bool>) {
    return 1;
  } else if constexpr (std::is_enum_v<T>) {
    return 4;
  } else {
    static_assert(sizeof(T) <= 8 && (!std::is_floating_point_v<T> || sizeof(T) == 4 || sizeof(T) == 8),
                  "no wire form for this number type");
    return sizeof(T);
  }
}

template <class T>
using FloatBits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;

template <class T>
uint64_t toWireBits(T value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? 1 : 0;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<uint32_t>(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    FloatBits<T> bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
  } else {
    return static_cast<std::make_unsigned_t<T>>(value);
  }
}

template <class T>
T fromWireBits(uint64_t bits) {
  if constexpr (std::is_same_v<T, bool>) {
    return bits != 0;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(
        static_cast<std::underlying_type_t<T>>(static_cast<int32_t>(static_cast<uint32_t>(bits))));
  } else if constexpr (std::is_floating_point_v<T>) {
    FloatBits<T> narrowed = static_cast<FloatBits<T>>(bits);
    T value;
    std::memcpy(&value, &narrowed, sizeof(value));
    return value;
  } else {
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
  }
}

template <class T, class = void>
struct HasSerializedTypeMethod : std::false_type {};
template <class T>
struct HasSerializedTypeMethod<T, std::void_t<decltype(std::declval<const T&>().getSerializedType())>>
    : std::true_type {};

template <class T, class = void>
struct HasFixedSerializedType : std::false_type {};
template <class T>
struct HasFixedSerializedType<T, std::void_t<decltype(T::kSerializedType)>> : std::true_type {};

// The identifier written before an object held through a pointer.
template <class T>
__KVRSerializedType serializedTypeOf(const T& object) {
  if constexpr (HasSerializedTypeMethod<T>::value) {
    return object.getSerializedType();
  } else {
    static_assert(HasFixedSerializedType<T>::value,
                  "a class held through a pointer needs getSerializedType() or kSerializedType");
    return T::kSerializedType;
  }
}

template <class Container>
bool writeElements(std::iostream& stream, uint32_t stamp, const Container& elements) {
  if (!writeLittleEndian(stream, stamp, 4) || !writeCount(stream, elements.size())) return false;
  for (const auto& element : elements) {
    if (!serialize(stream, element)) return false;
  }
  return stream.good();
}

template <class Map>
bool writeEntries(std::iostream& stream, const Map& entries) {
  if (!writeLittleEndian(stream, kMapStamp, 4) || !writeCount(stream, entries.size())) return false;
  for (const auto& entry : entries) {
    if (!serialize(stream, entry.first) || !serialize(stream, entry.second)) return false;
  }
  return stream.good();
}

// Reads elements one by one into fresh values and hands each to `add`; the count read is never used to
// reserve memory, so a damaged count ends in a failed element at the end of the stream.
template <class Element, class Add>
bool readElements(std::iostream& stream, uint32_t stamp, const char* signature, int line, Add add) {
  uint32_t count = 0;
  if (!readStamp(stream, stamp, signature, line) || !readCount(stream, count)) return false;
  for (uint32_t index = 0; index < count; ++index) {
    Element element{};
    if (!deserialize(stream, element)) {
      logFailedItem(signature, line);
      return false;
    }
    add(std::move(element));
  }
  return true;
}

template <class Map>
bool readEntries(std::iostream& stream, Map& entries, const char* signature, int line) {
  uint32_t count = 0;
  if (!readStamp(stream, kMapStamp, signature, line) || !readCount(stream, count)) return false;
  for (uint32_t index = 0; index < count; ++index) {
    typename Map::key_type key{};
    typename Map::mapped_type value{};
    if (!deserialize(stream, key) || !deserialize(stream, value)) {
      logFailedMapEntry(signature, line);
      return false;
    }
    entries.insert_or_assign(std::move(key), std::move(value));
  }
  return stream.good();
}

template <class T>
bool writeHeldObject(std::iostream& stream, uint32_t stamp, T* object) {
  __KVRSerializedType type = object ? serializedTypeOf(*object) : 0;
  if (!writeLittleEndian(stream, stamp, 4) || !serialize(stream, type)) return false;
  if (!object) return true;
  // serialization serves both directions and so is not const; writing leaves the object unchanged.
  auto* writable = const_cast<std::remove_const_t<T>*>(object);
  return writable->serialization(__KVRSerializationOperation::Serialize, stream) && stream.good();
}

}  // namespace detail

template <class T, std::enable_if_t<detail::IsNumber<T>::value, int>>
bool serialize(std::iostream& stream, T value) {
  return detail::writeLittleEndian(stream, detail::toWireBits(value), detail::wireWidth<T>());
}

template <class T, std::enable_if_t<detail::IsNumber<T>::value, int>>
bool deserialize(std::iostream& stream, T& value) {
  uint64_t bits = 0;
  if (!detail::readLittleEndian(stream, bits, detail::wireWidth<T>())) return false;
  value = detail::fromWireBits<T>(bits);
  return true;
}

template <class T, class Allocator>
bool serialize(std::iostream& stream, const std::vector<T, Allocator>& elements) {
  return detail::writeElements(stream, kVectorStamp, elements);
}

template <class T, class Allocator>
bool deserialize(std::iostream& stream, std::vector<T, Allocator>& elements) {
  return detail::readElements<T>(stream, kVectorStamp, __PRETTY_FUNCTION__, __LINE__,
                                 [&elements](T&& element) { elements.push_back(std::move(element)); });
}

template <class K, class V, class Compare, class Allocator>
bool serialize(std::iostream& stream, const std::map<K, V, Compare, Allocator>& entries) {
  return detail::writeEntries(stream, entries);
}

template <class K, class V, class Compare, class Allocator>
bool deserialize(std::iostream& stream, std::map<K, V, Compare, Allocator>& entries) {
  return detail::readEntries(stream, entries, __PRETTY_FUNCTION__, __LINE__);
}

template <class K, class V, class Hash, class Equal, class Allocator>
bool serialize(std::iostream& stream, const std::unordered_map<K, V, Hash, Equal, Allocator>& entries) {
  return detail::writeEntries(stream, entries);
}

template <class K, class V, class Hash, class Equal, class Allocator>
bool deserialize(std::iostream& stream, std::unordered_map<K, V, Hash, Equal, Allocator>& entries) {
  return detail::readEntries(stream, entries, __PRETTY_FUNCTION__, __LINE__);
}

template <class T, class Hash, class Equal, class Allocator>
bool serialize(std::iostream& stream, const std::unordered_set<T, Hash, Equal, Allocator>& elements) {
  return detail::writeElements(stream, kHashedSetStamp, elements);
}

template <class T, class Hash, class Equal, class Allocator>
bool deserialize(std::iostream& stream, std::unordered_set<T, Hash, Equal, Allocator>& elements) {
  return detail::readElements<T>(stream, kHashedSetStamp, __PRETTY_FUNCTION__, __LINE__,
                                 [&elements](T&& element) { elements.insert(std::move(element)); });
}

template <class T>
bool serialize(std::iostream& stream, const std::shared_ptr<T>& pointer) {
  return detail::writeHeldObject(stream, kSharedPointerStamp, pointer.get());
}

template <class T>
bool deserialize(std::iostream& stream, std::shared_ptr<T>& pointer) {
  __KVRSerializedType type = 0;
  if (!detail::readHeldType(stream, kSharedPointerStamp, type, __PRETTY_FUNCTION__, __LINE__)) return false;
  if (type == 0) {
    pointer.reset();
    return true;
  }
  pointer = std::static_pointer_cast<T>(detail::makeSharedSerializable(type, typeid(T)));
  return pointer && pointer->serialization(__KVRSerializationOperation::Deserialize, stream) && stream.good();
}

template <class T, std::enable_if_t<detail::HasSerialization<T>::value, int>>
bool serialize(std::iostream& stream, T* object) {
  return detail::writeHeldObject(stream, kPlainPointerStamp, object);
}

template <class T, std::enable_if_t<detail::HasSerialization<T>::value, int>>
bool deserialize(std::iostream& stream, T*& object) {
  __KVRSerializedType type = 0;
  if (!detail::readHeldType(stream, kPlainPointerStamp, type, __PRETTY_FUNCTION__, __LINE__)) return false;
  if (type == 0) {
    object = nullptr;
    return true;
  }
  std::unique_ptr<T> built(static_cast<T*>(detail::makeSerializable(type, typeid(T))));
  if (!built || !built->serialization(__KVRSerializationOperation::Deserialize, stream) || !stream.good()) {
    return false;
  }
  object = built.release();
  return true;
}

template <class T, std::enable_if_t<detail::HasSerialization<T>::value, int>>
bool serialize(std::iostream& stream, const T& object) {
  // serialization serves both directions and so is not const; writing leaves the object unchanged.
  return const_cast<T&>(object).serialization(__KVRSerializationOperation::Serialize, stream);
}

template <class T, std::enable_if_t<detail::HasSerialization<T>::value, int>>
bool deserialize(std::iostream& stream, T& object) {
  return object.serialization(__KVRSerializationOperation::Deserialize, stream);
}

}  // namespace KVR
