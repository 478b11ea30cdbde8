// The table of serialized classes: for each class identifier, how to build an empty object (the
// factory behind the pointer forms of the binary serialization) and how to compare two objects (the
// equality by identifier). The foundation knows no model class; each subsystem registers its own
// classes once, before its objects are read, for example from a static in the class's source file:
//
//   static const bool kRegistered =
//       KVR::registerSerializedType<__KVRGeoPolygon, __KVRGeometry>(59, &__KVRGeoPolygon::isEqual);
//
// Such a static must sit in a source file that is linked for other reasons: the linker drops an object
// file of a static library that nothing references, registrar and all. A registration function that the
// subsystem's owner calls at start is the safe alternative.
//
// A registration names the class, the identifier, the equality and the bases through which readers may
// hold the object (a pointer of another class never receives it). The table is process-wide; any thread
// may register or look up (a reader-writer lock guards it). Entries are never removed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

// The 32-bit class identifier that stands before every object held through a pointer; 0 = no object.
using __KVRSerializedType = int32_t;

namespace KVR {

namespace detail {
template <class C>
bool equalByOperator(const C& a, const C& b);
}  // namespace detail

// A new default-constructed object of the class registered for the identifier, owned by the caller
// (the pointer points at that class, converted to void*). Null for 0 (silently) and for identifiers that
// the factory does not build (logged: "Invalid type for deserialization %d").
void* deserializationFactory(__KVRSerializedType type);

// The same as a shared pointer of T, the class the caller holds the object as: null (logged as above)
// also when the registered class is not T nor declared with T as a base.
template <class T>
std::shared_ptr<T> deserializationFactory(__KVRSerializedType type);

// Deep equality of two objects of the identifier's class, given as that class converted to void*.
// 0: the two addresses are the same. An identifier without equality logs
// "Invalid type for is equal compare %d" and gives false. A null object equals only another null.
bool serializedTypeIsEqual(__KVRSerializedType type, const void* a, const void* b);

// The same for two objects held as T (the registered class or one of its declared bases); two objects
// of which one is not of the registered class are unequal.
template <class T, std::enable_if_t<!std::is_void_v<T>, int> = 0>
bool serializedTypeIsEqual(__KVRSerializedType type, const T* a, const T* b);

// The argument order some callers use: (a, identifier, b).
template <class T>
bool serializedTypeIsEqual(const T* a, __KVRSerializedType type, const T* b) {
  return serializedTypeIsEqual(type, a, b);
}

// Registers class C under the identifier: the factory builds C() and the equality calls isEqual
// (operator== of C when none is given). Bases are the classes of C's family through which readers may
// hold a C; each must have a virtual destructor. Registering the same class again is harmless; another
// class under a taken identifier, or identifier 0, is refused (false).
template <class C, class... Bases>
bool registerSerializedType(__KVRSerializedType type,
                            bool (*isEqual)(const C&, const C&) = &detail::equalByOperator<C>);

// Registers the equality only, for classes that the factory does not build (abstract ones, or those
// stored by value): the factory refuses the identifier.
template <class C, class... Bases>
bool registerSerializedTypeEquality(__KVRSerializedType type,
                                    bool (*isEqual)(const C&, const C&) = &detail::equalByOperator<C>);

// Implementation details below.

namespace detail {

// One class the registered object may be used as: C itself or a declared base.
struct SerializedTypeView {
  const std::type_info* type;
  void* (*fromObject)(void* object);          // C* to view*
  const void* (*toObject)(const void* view);  // view* to C*; null when the object is no C
};

struct SerializedTypeEntry {
  const std::type_info* objectType = nullptr;
  void* (*create)() = nullptr;  // null: the factory does not build this class
  std::shared_ptr<void> (*createShared)() = nullptr;
  std::function<bool(const void*, const void*)> isEqual;
  std::vector<SerializedTypeView> views;
};

bool registerSerializedTypeEntry(__KVRSerializedType type, SerializedTypeEntry entry);

// A new object of the identifier's class viewed as `asType` (already converted to that class), or null
// (logged) when the identifier is 0, unknown, not built, or its class cannot be used as `asType`.
std::shared_ptr<void> makeSharedSerializable(__KVRSerializedType type, const std::type_info& asType);
void* makeSerializable(__KVRSerializedType type, const std::type_info& asType);

bool serializedTypeIsEqualAs(__KVRSerializedType type, const std::type_info& asType, const void* a,
                             const void* b);

template <class C>
bool equalByOperator(const C& a, const C& b) {
  return a == b;
}

template <class C, class View>
SerializedTypeView makeSerializedTypeView() {
  static_assert(std::is_same_v<C, View> || std::is_base_of_v<View, C>, "a view must be a base of the class");
  static_assert(std::is_same_v<C, View> || std::has_virtual_destructor_v<View>,
                "a base through which objects are held needs a virtual destructor");
  SerializedTypeView view;
  view.type = &typeid(View);
  view.fromObject = [](void* object) -> void* { return static_cast<View*>(static_cast<C*>(object)); };
  view.toObject = [](const void* held) -> const void* {
    const View* asView = static_cast<const View*>(held);
    if constexpr (std::is_same_v<C, View>) {
      return asView;
    } else {
      return dynamic_cast<const C*>(asView);  // the held object may be of a sibling class
    }
  };
  return view;
}

template <class C, class... Bases>
SerializedTypeEntry makeSerializedTypeEntry(bool (*isEqual)(const C&, const C&)) {
  SerializedTypeEntry entry;
  entry.objectType = &typeid(C);
  entry.views = {makeSerializedTypeView<C, C>(), makeSerializedTypeView<C, Bases>()...};
  entry.isEqual = [isEqual](const void* a, const void* b) {
    return isEqual(*static_cast<const C*>(a), *static_cast<const C*>(b));
  };
  return entry;
}

}  // namespace detail

template <class C, class... Bases>
bool registerSerializedType(__KVRSerializedType type, bool (*isEqual)(const C&, const C&)) {
  static_assert(std::is_default_constructible_v<C>, "the factory builds default objects");
  detail::SerializedTypeEntry entry = detail::makeSerializedTypeEntry<C, Bases...>(isEqual);
  entry.create = []() -> void* { return new C(); };
  entry.createShared = []() -> std::shared_ptr<void> { return std::make_shared<C>(); };
  return detail::registerSerializedTypeEntry(type, std::move(entry));
}

template <class C, class... Bases>
bool registerSerializedTypeEquality(__KVRSerializedType type, bool (*isEqual)(const C&, const C&)) {
  return detail::registerSerializedTypeEntry(type, detail::makeSerializedTypeEntry<C, Bases...>(isEqual));
}

template <class T>
std::shared_ptr<T> deserializationFactory(__KVRSerializedType type) {
  return std::static_pointer_cast<T>(detail::makeSharedSerializable(type, typeid(T)));
}

template <class T, std::enable_if_t<!std::is_void_v<T>, int>>
bool serializedTypeIsEqual(__KVRSerializedType type, const T* a, const T* b) {
  return detail::serializedTypeIsEqualAs(type, typeid(T), a, b);
}

}  // namespace KVR
