#include "foundation/serialization_registry.h"

#include <mutex>
#include <shared_mutex>
#include <typeindex>
#include <unordered_map>

#include "foundation/log.h"

namespace KVR {

namespace {

// Filled while the subsystems start, read by every pointer form afterwards. Entries are never removed,
// and a node-based map keeps their addresses, so a found entry stays valid after the lock is released.
struct SerializedTypeTable {
  std::shared_mutex mutex;
  std::unordered_map<__KVRSerializedType, detail::SerializedTypeEntry> entries;
};

SerializedTypeTable& table() {
  static SerializedTypeTable instance;  // built on first use, so registrations from statics are safe
  return instance;
}

const detail::SerializedTypeEntry* findEntry(__KVRSerializedType type) {
  SerializedTypeTable& registry = table();
  std::shared_lock<std::shared_mutex> lock(registry.mutex);
  auto found = registry.entries.find(type);
  return found == registry.entries.end() ? nullptr : &found->second;
}

const detail::SerializedTypeView* findView(const detail::SerializedTypeEntry& entry,
                                           const std::type_info& asType) {
  for (const detail::SerializedTypeView& view : entry.views) {
    if (*view.type == asType) return &view;
  }
  return nullptr;
}

// The entry that builds objects usable as `asType`; logs and gives null for any other identifier.
const detail::SerializedTypeEntry* buildableEntry(__KVRSerializedType type, const std::type_info& asType,
                                                  const detail::SerializedTypeView** view) {
  if (type == 0) return nullptr;
  const detail::SerializedTypeEntry* entry = findEntry(type);
  *view = entry && entry->create ? findView(*entry, asType) : nullptr;
  if (!*view) {
    KVR_LOG_ERROR("Invalid type for deserialization %d", type);
    return nullptr;
  }
  return entry;
}

}  // namespace

namespace detail {

bool registerSerializedTypeEntry(__KVRSerializedType type, SerializedTypeEntry entry) {
  if (type == 0) {
    KVR_LOG_ERROR("Serialized type 0 means no object and cannot be registered");
    return false;
  }
  SerializedTypeTable& registry = table();
  std::unique_lock<std::shared_mutex> lock(registry.mutex);
  auto found = registry.entries.find(type);
  if (found == registry.entries.end()) {
    registry.entries.emplace(type, std::move(entry));
    return true;
  }
  if (*found->second.objectType == *entry.objectType) return true;
  KVR_LOG_ERROR("Serialized type %d is registered already for another class", type);
  return false;
}

std::shared_ptr<void> makeSharedSerializable(__KVRSerializedType type, const std::type_info& asType) {
  const SerializedTypeView* view = nullptr;
  const SerializedTypeEntry* entry = buildableEntry(type, asType, &view);
  if (!entry) return nullptr;
  std::shared_ptr<void> object = entry->createShared();
  // Shares the object's own control block, so it is destroyed as the class it was built as.
  return std::shared_ptr<void>(object, view->fromObject(object.get()));
}

void* makeSerializable(__KVRSerializedType type, const std::type_info& asType) {
  const SerializedTypeView* view = nullptr;
  const SerializedTypeEntry* entry = buildableEntry(type, asType, &view);
  return entry ? view->fromObject(entry->create()) : nullptr;
}

bool serializedTypeIsEqualAs(__KVRSerializedType type, const std::type_info& asType, const void* a,
                             const void* b) {
  if (type == 0 || !a || !b) return a == b;
  const SerializedTypeEntry* entry = findEntry(type);
  const SerializedTypeView* view = entry ? findView(*entry, asType) : nullptr;
  if (!view) {
    KVR_LOG_ERROR("Invalid type for is equal compare %d", type);
    return false;
  }
  const void* objectA = view->toObject(a);
  const void* objectB = view->toObject(b);
  return objectA && objectB && entry->isEqual(objectA, objectB);
}

}  // namespace detail

void* deserializationFactory(__KVRSerializedType type) {
  if (type == 0) return nullptr;
  const detail::SerializedTypeEntry* entry = findEntry(type);
  if (!entry || !entry->create) {
    KVR_LOG_ERROR("Invalid type for deserialization %d", type);
    return nullptr;
  }
  return entry->create();
}

bool serializedTypeIsEqual(__KVRSerializedType type, const void* a, const void* b) {
  if (type == 0 || !a || !b) return a == b;
  const detail::SerializedTypeEntry* entry = findEntry(type);
  if (!entry) {
    KVR_LOG_ERROR("Invalid type for is equal compare %d", type);
    return false;
  }
  return entry->isEqual(a, b);
}

}  // namespace KVR
