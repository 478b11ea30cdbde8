#include "configuration/configuration_section.h"

#include <utility>

#include "foundation/log.h"
#include "foundation/string_helper.h"

namespace {

constexpr uint32_t kSectionRevision = 7;

std::string fold(const std::string& text) { return __KVRStringHelper::toLowerAscii(text); }

size_t typedItemCount(const __KVRConfigurationSection& section) {
  return section._integerValues.size() + section._floatValues.size() + section._stringValues.size() +
         section._booleanValues.size() + section._stringListValues.size();
}

template <typename Holder>
bool registerItem(__KVRConfigurationSection& section, std::unordered_map<int, Holder>& values, int key,
                  const std::string& name, const std::string& description,
                  typename Holder::ValueType defaultValue, bool isReadOnly, bool hasDefault,
                  const std::vector<std::string>& extraAttributes) {
  if (section._isReadOnly.count(key) != 0) {
    KVR_LOG_ERROR("Key %d already exists, cannot add config item %s", key, name.c_str());
    return false;
  }
  std::string folded = fold(name);
  if (section._aliases.count(folded) != 0) {
    KVR_LOG_WARNING("Config item %s is already added, skipping", name.c_str());
    return false;
  }
  values.insert_or_assign(key, Holder(std::move(defaultValue), hasDefault));
  section._isReadOnly[key] = isReadOnly;
  section._names[key] = name;
  section._descriptions[key] = description;
  section._extraAttributes[key] = extraAttributes;
  section._aliases[folded] = key;
  if (!hasDefault) section._requiredItems.insert(key);
  // Only a map that is not the section's own (or a hand-made entry in one) can cause this.
  if (typedItemCount(section) != section._isReadOnly.size()) {
    KVR_LOG_ERROR("Size mismatch after adding config item %s", name.c_str());
  }
  return true;
}

template <typename Holder>
const Holder* findForRead(const __KVRConfigurationSection& section,
                          const std::unordered_map<int, Holder>& values, int key) {
  auto found = values.find(key);
  if (found != values.end()) return &found->second;
  if (section._isReadOnly.count(key) != 0) {
    KVR_LOG_WARNING("Config item %s has a different type", section.getName(key).c_str());
  } else {
    KVR_LOG_ERROR("Config item with key %d does not exist", key);
  }
  return nullptr;
}

template <typename Holder>
Holder* findForWrite(const __KVRConfigurationSection& section, std::unordered_map<int, Holder>& values,
                     int key, bool checkReadOnly) {
  auto flag = section._isReadOnly.find(key);
  if (flag == section._isReadOnly.end()) {
    KVR_LOG_ERROR("Config item with key %d does not exist", key);
    return nullptr;
  }
  if (flag->second && checkReadOnly) {
    KVR_LOG_WARNING("Config item %s is read-only", section.getName(key).c_str());
    return nullptr;
  }
  auto found = values.find(key);
  if (found == values.end()) {
    KVR_LOG_WARNING("Config item %s has a different type", section.getName(key).c_str());
    return nullptr;
  }
  return &found->second;
}

template <typename Holder>
bool requiredItemsHaveValues(const __KVRConfigurationSection& section,
                             const std::unordered_map<int, Holder>& values) {
  for (const auto& [key, holder] : values) {
    if (!holder._hasValue && section._requiredItems.count(key) != 0) {
      KVR_LOG_WARNING("Config item %s does not have a value but it is required",
                      section.getName(key).c_str());
      return false;
    }
  }
  return true;
}

// Lays the set items of one typed map of the overlaying section onto the target's map of that type.
template <typename Holder>
void applySetItems(const std::unordered_map<int, Holder>& overlay, __KVRConfigurationSection& target,
                   std::unordered_map<int, Holder>& targetValues) {
  for (const auto& [key, holder] : overlay) {
    if (holder._isSet) target.set(targetValues, key, holder.effectiveValue(), false);
  }
}

// The public setters' refusal while the section is immutable.
bool refusesImmutable(const __KVRConfigurationSection& section, const std::string& name) {
  if (section._isMutable) return false;
  KVR_LOG_WARNING("Configuration is immutable, won't set config item %s", name.c_str());
  return true;
}

bool refusesImmutable(const __KVRConfigurationSection& section, int key) {
  if (section._isMutable) return false;
  KVR_LOG_WARNING("Configuration is immutable, won't set config item with key %d", key);
  return true;
}

std::vector<std::string> attributeList(const __KVRConfigurationItemAttributes& attributes) {
  std::vector<std::string> list;
  if (attributes.first) list.emplace_back(attributes.first);
  if (attributes.second) list.emplace_back(attributes.second);
  return list;
}

}  // namespace

__KVRConfigurationSection::__KVRConfigurationSection() : _isMutable(false) {}

__KVRConfigurationSection::__KVRConfigurationSection(const std::string& identifier, bool isMutable)
    : _identifier(identifier), _isMutable(isMutable) {}

template <typename Holder>
bool __KVRConfigurationSection::addTypedItem(std::unordered_map<int, Holder>& values, int key,
                                             const std::string& name, const std::string& description,
                                             typename Holder::ValueType defaultValue, bool isReadOnly,
                                             bool hasDefault, const std::vector<std::string>& extraAttributes) {
  return registerItem(*this, values, key, name, description, std::move(defaultValue), isReadOnly, hasDefault,
                      extraAttributes);
}

void __KVRConfigurationSection::addItems(const __KVRConfigurationItemDescriptor* items, size_t count) {
  for (size_t index = 0; index < count; ++index) {
    const __KVRConfigurationItemDescriptor& item = items[index];
    const __KVRConfigurationItemDefault& value = item.defaultValue;
    std::vector<std::string> attributes = attributeList(item.extraAttributes);
    switch (value.type) {
      case __KVRConfigurationItemType::Integer:
        addItem(_integerValues, item.key, item.name, item.description, value.integer, item.isReadOnly,
                value.hasDefault, attributes);
        break;
      case __KVRConfigurationItemType::Float:
        addItem(_floatValues, item.key, item.name, item.description, value.real, item.isReadOnly,
                value.hasDefault, attributes);
        break;
      case __KVRConfigurationItemType::String:
        addItem(_stringValues, item.key, item.name, item.description, std::string(value.text),
                item.isReadOnly, value.hasDefault, attributes);
        break;
      case __KVRConfigurationItemType::Boolean:
        addItem(_booleanValues, item.key, item.name, item.description, value.boolean, item.isReadOnly,
                value.hasDefault, attributes);
        break;
      case __KVRConfigurationItemType::StringList:
        addItem(_stringListValues, item.key, item.name, item.description, std::map<int, std::string>(),
                item.isReadOnly, value.hasDefault, attributes);
        break;
    }
  }
}

void __KVRConfigurationSection::addItemAliases(const __KVRConfigurationAliasDescriptor* aliases,
                                               size_t count) {
  for (size_t index = 0; index < count; ++index) addItemAlias(aliases[index].alias, aliases[index].key);
}

bool __KVRConfigurationSection::addItemAlias(const std::string& alias, int key) {
  if (_isReadOnly.count(key) == 0) {
    KVR_LOG_ERROR("Config item with key %d does not exist", key);
    return false;
  }
  _aliases[fold(alias)] = key;
  return true;
}

int __KVRConfigurationSection::getKey(const std::string& name) const {
  auto found = _aliases.find(fold(name));
  if (found != _aliases.end()) return found->second;
  KVR_LOG_WARNING("Config item %s does not exist", name.c_str());
  return kNoKey;
}

std::string __KVRConfigurationSection::getName(int key) const {
  auto found = _names.find(key);
  if (found != _names.end()) return found->second;
  KVR_LOG_ERROR("Config item with key %d does not exist", key);
  return std::string();
}

template <typename Holder>
__KVRConfigurationSection::ReadResult<Holder> __KVRConfigurationSection::getItem(
    const std::unordered_map<int, Holder>& values, int key, const ReadResult<Holder>& defaultValue) const {
  const Holder* holder = findForRead(*this, values, key);
  if (!holder) return defaultValue;
  if constexpr (std::is_same_v<Holder, __KVRStringList>) {
    // Value and default both the list, so that any reader of the result gets it.
    return __KVRStringList(holder->effectiveValue(), false);
  } else {
    return holder->effectiveValue();
  }
}

template <typename Holder>
bool __KVRConfigurationSection::setItem(std::unordered_map<int, Holder>& values, int key,
                                        const typename Holder::ValueType& value, bool checkReadOnly) {
  Holder* holder = findForWrite(*this, values, key, checkReadOnly);
  if (holder) holder->assign(value);
  return holder != nullptr;
}

bool __KVRConfigurationSection::setItem(std::unordered_map<int, __KVRStringList>& values, int key,
                                        const __KVRStringList& given, bool checkReadOnly) {
  __KVRStringList* holder = findForWrite(*this, values, key, checkReadOnly);
  if (!holder) return false;
  // The holder form replaces the default as well (a list read from JSON brings the empty default).
  holder->_value = given._value;
  holder->_defaultValue = given._defaultValue;
  holder->_hasValue = given._hasValue;
  holder->_isSet = true;
  return true;
}

bool __KVRConfigurationSection::setInteger(int key, int value, bool checkReadOnly) {
  if (refusesImmutable(*this, key)) return false;
  return set(_integerValues, key, value, checkReadOnly);
}

bool __KVRConfigurationSection::setInteger(const std::string& name, int value, bool checkReadOnly) {
  if (refusesImmutable(*this, name)) return false;
  int key = getKey(name);
  return key != kNoKey && set(_integerValues, key, value, checkReadOnly);
}

bool __KVRConfigurationSection::setFloat(const std::string& name, double value, bool checkReadOnly) {
  if (refusesImmutable(*this, name)) return false;
  int key = getKey(name);
  return key != kNoKey && set(_floatValues, key, value, checkReadOnly);
}

bool __KVRConfigurationSection::setString(const std::string& name, const std::string& value,
                                          bool checkReadOnly) {
  if (refusesImmutable(*this, name)) return false;
  int key = getKey(name);
  return key != kNoKey && set(_stringValues, key, value, checkReadOnly);
}

bool __KVRConfigurationSection::setBoolean(int key, bool value, bool checkReadOnly) {
  if (refusesImmutable(*this, key)) return false;
  return set(_booleanValues, key, value, checkReadOnly);
}

bool __KVRConfigurationSection::setBoolean(const std::string& name, bool value, bool checkReadOnly) {
  if (refusesImmutable(*this, name)) return false;
  int key = getKey(name);
  return key != kNoKey && set(_booleanValues, key, value, checkReadOnly);
}

template <typename Holder>
bool __KVRConfigurationSection::isItemListValid(const std::unordered_map<int, Holder>& values) const {
  return requiredItemsHaveValues(*this, values);
}

bool __KVRConfigurationSection::isValid() const {
  return isListValid(_integerValues) && isListValid(_floatValues) && isListValid(_stringValues) &&
         isListValid(_booleanValues) && isListValid(_stringListValues);
}

std::shared_ptr<__KVRConfigurationSection> __KVRConfigurationSection::merge(
    const std::shared_ptr<__KVRConfigurationSection>& other) const {
  auto merged = std::make_shared<__KVRConfigurationSection>(*this);
  if (!other) return merged;
  applySetItems(other->_integerValues, *merged, merged->_integerValues);
  applySetItems(other->_floatValues, *merged, merged->_floatValues);
  applySetItems(other->_stringValues, *merged, merged->_stringValues);
  applySetItems(other->_booleanValues, *merged, merged->_booleanValues);
  applySetItems(other->_stringListValues, *merged, merged->_stringListValues);
  return merged;
}

bool __KVRConfigurationSection::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRConfigurationSection", kSectionRevision);
  return record.stamp() && record.member("_identifier", _identifier) &&
         record.member("_isMutable", _isMutable) && record.member("_integerValues", _integerValues) &&
         record.member("_floatValues", _floatValues) && record.member("_stringValues", _stringValues) &&
         record.member("_booleanValues", _booleanValues) &&
         record.member("_stringListValues", _stringListValues) && record.member("_isReadOnly", _isReadOnly) &&
         record.member("_aliases", _aliases) && record.member("_names", _names) &&
         record.member("_descriptions", _descriptions) && record.member("_requiredItems", _requiredItems) &&
         record.member("_extraAttributes", _extraAttributes);
}

bool __KVRConfigurationSection::operator==(const __KVRConfigurationSection& other) const {
  return _identifier == other._identifier && _isMutable == other._isMutable &&
         _integerValues == other._integerValues && _floatValues == other._floatValues &&
         _stringValues == other._stringValues && _booleanValues == other._booleanValues &&
         _stringListValues == other._stringListValues && _isReadOnly == other._isReadOnly &&
         _aliases == other._aliases && _names == other._names && _descriptions == other._descriptions &&
         _requiredItems == other._requiredItems && _extraAttributes == other._extraAttributes;
}

// The five holder types of the typed maps.
#define KVR_SECTION_HOLDER_OPERATIONS(Holder)                                                                \
  template bool __KVRConfigurationSection::addTypedItem<Holder>(                                             \
      std::unordered_map<int, Holder>&, int, const std::string&, const std::string&, Holder::ValueType, bool, \
      bool, const std::vector<std::string>&);                                                                \
  template __KVRConfigurationSection::ReadResult<Holder> __KVRConfigurationSection::getItem<Holder>(         \
      const std::unordered_map<int, Holder>&, int, const ReadResult<Holder>&) const;                         \
  template bool __KVRConfigurationSection::setItem<Holder>(std::unordered_map<int, Holder>&, int,            \
                                                           const Holder::ValueType&, bool);                  \
  template bool __KVRConfigurationSection::isItemListValid<Holder>(const std::unordered_map<int, Holder>&) const;
KVR_SECTION_HOLDER_OPERATIONS(__KVRInteger)
KVR_SECTION_HOLDER_OPERATIONS(__KVRFloat)
KVR_SECTION_HOLDER_OPERATIONS(__KVRString)
KVR_SECTION_HOLDER_OPERATIONS(__KVRBoolean)
KVR_SECTION_HOLDER_OPERATIONS(__KVRStringList)
#undef KVR_SECTION_HOLDER_OPERATIONS
