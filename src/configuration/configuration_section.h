// The typed configuration items of one component (the position engine, path finding, ...): each item
// has an integer key unique in the section, a name matched without regard to ASCII case, optional
// aliases, a description, one of five value types, a default, a read-only flag, a required flag and
// extra attribute words. The derived section classes only register their items in their constructors.
//
// Read-only items refuse the setters that pass checkReadOnly (the Java layer, runtime configuration)
// but not JSON loading and merging; a section built immutable refuses every public setter.
//
// Components read an item by its key with the default that stands in when it cannot be read:
//   configuration->_pathManager->get<double, __KVRFloat>(13, -999999.0)
//   section.get(section._integerValues, 33, -999999LL)   // 64-bit integers; booleans pass false
//
// A section has no lock and no thread affinity. The configurations that hold sections share them
// read-only once built; changes build new sections (merge, loading), never write into a shared one.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "configuration/configuration_item_descriptor.h"
#include "configuration/nullable.h"
#include "foundation/json_reader.h"
#include "foundation/number_conversion.h"
#include "foundation/serialization.h"

namespace KVR::detail {

// clang-format off
template <typename Value, typename Container>
constexpr bool isSectionGetPair =
    (std::is_same_v<Value, long long> && std::is_same_v<Container, __KVRInteger>) ||
    (std::is_same_v<Value, double> && std::is_same_v<Container, __KVRFloat>) ||
    (std::is_same_v<Value, std::string> && std::is_same_v<Container, __KVRString>) ||
    (std::is_same_v<Value, bool> && std::is_same_v<Container, __KVRBoolean>) ||
    (std::is_same_v<Value, __KVRStringList> && std::is_same_v<Container, __KVRStringList>);

template <typename Value, typename Container>
constexpr bool isSectionSetPair =
    ((std::is_same_v<Value, int> || std::is_same_v<Value, long long>) &&
     std::is_same_v<Container, __KVRInteger>) ||
    (std::is_same_v<Value, double> && std::is_same_v<Container, __KVRFloat>) ||
    ((std::is_same_v<Value, std::string> || std::is_same_v<std::decay_t<Value>, const char*> ||
      std::is_same_v<std::decay_t<Value>, char*>) &&
     std::is_same_v<Container, __KVRString>) ||
    (std::is_same_v<Value, bool> && std::is_same_v<Container, __KVRBoolean>) ||
    ((std::is_same_v<Value, std::map<int, std::string>> || std::is_same_v<Value, __KVRStringList>) &&
     std::is_same_v<Container, __KVRStringList>);

template <typename Value, typename Container>
constexpr bool isSectionAddPair =
    (std::is_same_v<Value, int> && std::is_same_v<Container, __KVRInteger>) ||
    (std::is_same_v<Value, double> && std::is_same_v<Container, __KVRFloat>) ||
    (std::is_same_v<Value, std::string> && std::is_same_v<Container, __KVRString>) ||
    (std::is_same_v<Value, bool> && std::is_same_v<Container, __KVRBoolean>) ||
    (std::is_same_v<Value, std::map<int, std::string>> && std::is_same_v<Container, __KVRStringList>);
// clang-format on

}  // namespace KVR::detail

class __KVRConfigurationSection {
 public:
  // The class identifier of every section class in the binary form.
  static constexpr __KVRSerializedType kSerializedType = 42;
  // The result of a failed name lookup.
  static constexpr int kNoKey = KVR::kUnsetInteger;

  // The binary reader's empty section: no identifier, not mutable, no items.
  __KVRConfigurationSection();
  __KVRConfigurationSection(const std::string& identifier, bool isMutable);

  // Registers an item: refused (false, logged) when the key or the folded name is taken. Value and
  // Container are one of the pairs (int, __KVRInteger), (double, __KVRFloat), (std::string,
  // __KVRString), (bool, __KVRBoolean), (std::map<int, std::string>, __KVRStringList); values is the
  // section's own map of that type.
  template <typename Value, typename Container>
  bool addItem(std::unordered_map<int, Container>& values, int key, const std::string& name,
               const std::string& description, Value defaultValue, bool isReadOnly, bool hasDefault,
               const std::vector<std::string>& extraAttributes);

  // Maps the folded alias to the key, taking it over from any item or alias that had it.
  bool addItemAlias(const std::string& alias, int key);

  // The key of the item named (name or alias, ASCII case ignored), or kNoKey with a warning.
  int getKey(const std::string& name) const;
  // The item's registered name, or "" with an error line.
  std::string getName(int key) const;

  // The item's effective value, or defaultValue (logged) when the key is no item of this type. Pairs:
  // (long long, __KVRInteger), (double, __KVRFloat), (std::string, __KVRString), (bool, __KVRBoolean),
  // (__KVRStringList, __KVRStringList); the last gives a holder whose value and default are the
  // item's effective list and whose flags are false.
  template <typename Value, typename Container>
  Value get(const std::unordered_map<int, Container>& values, int key, const Value& defaultValue) const {
    static_assert(KVR::detail::isSectionGetPair<Value, Container>, "no such typed read");
    return getItem(values, key, defaultValue);
  }
  // The same with the section's own map of the type: get<double, __KVRFloat>(key, -999999.0).
  template <typename Value, typename Container>
  Value get(int key, const Value& defaultValue) const {
    return get<Value, Container>(typedValues<Container>(), key, defaultValue);
  }

  // Stores the value and marks the item set; refused (false, logged) for an unknown key, another
  // type, or a read-only item when checkReadOnly is true. Ignores _isMutable. Pairs: (int or long long,
  // __KVRInteger), (double, __KVRFloat), (std::string or const char*, __KVRString), (bool,
  // __KVRBoolean), (std::map<int, std::string>, __KVRStringList) and (__KVRStringList,
  // __KVRStringList), the last taking the holder's value, default and has-value flag.
  template <typename Value, typename Container>
  bool set(std::unordered_map<int, Container>& values, int key, const Value& value, bool checkReadOnly) {
    static_assert(KVR::detail::isSectionSetPair<Value, Container>, "no such typed write");
    if constexpr (std::is_same_v<Value, int>) {
      return setItem(values, key, static_cast<long long>(value), checkReadOnly);
    } else if constexpr (std::is_pointer_v<std::decay_t<Value>>) {
      return setItem(values, key, std::string(value), checkReadOnly);
    } else {
      return setItem(values, key, value, checkReadOnly);
    }
  }

  // The public setters (Java layer, runtime configuration): refused while the section is immutable.
  bool setInteger(int key, int value, bool checkReadOnly);
  bool setInteger(const std::string& name, int value, bool checkReadOnly);
  bool setFloat(const std::string& name, double value, bool checkReadOnly);
  bool setString(const std::string& name, const std::string& value, bool checkReadOnly);
  bool setBoolean(int key, bool value, bool checkReadOnly);
  bool setBoolean(const std::string& name, bool value, bool checkReadOnly);

  // False, with a warning, at the first required item of the map that has no value.
  template <typename Container>
  bool isListValid(const std::unordered_map<int, Container>& values) const {
    return isItemListValid(values);
  }
  // All five maps, in the order integer, real, text, boolean, string list; at most one warning.
  bool isValid() const;

  // A new section: a copy of this one in which every item that other marks as set takes other's
  // effective value, read-only or not. Neither input changes; items this section lacks are logged.
  std::shared_ptr<__KVRConfigurationSection> merge(
      const std::shared_ptr<__KVRConfigurationSection>& other) const;

  // Applies the members of a configuration JSON object to the items, member by member; a member that
  // cannot be applied is logged and skipped. Fills immutable sections too. A value that is not an
  // object leaves the section unchanged.
  bool loadFromJson(const JsonValue& json);

  // The section record: stamp ("__KVRConfigurationSection" + 7), identifier, mutability, the eleven
  // containers. Reading adds to what the containers hold.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);

  // All thirteen members, item by item; the first difference ends it.
  bool operator==(const __KVRConfigurationSection& other) const;
  bool operator!=(const __KVRConfigurationSection& other) const { return !(*this == other); }

  std::string _identifier;
  bool _isMutable;
  std::unordered_map<int, __KVRInteger> _integerValues;
  std::unordered_map<int, __KVRFloat> _floatValues;
  std::unordered_map<int, __KVRString> _stringValues;
  std::unordered_map<int, __KVRBoolean> _booleanValues;
  std::unordered_map<int, __KVRStringList> _stringListValues;
  // Every registered key, whatever its type: a key is an item of the section exactly when it is here.
  std::unordered_map<int, bool> _isReadOnly;
  // Folded names and folded aliases to their keys.
  std::unordered_map<std::string, int> _aliases;
  std::unordered_map<int, std::string> _names;
  std::unordered_map<int, std::string> _descriptions;
  std::unordered_set<int> _requiredItems;
  std::unordered_map<int, std::vector<std::string>> _extraAttributes;

 protected:
  // The section classes' constructors register their tables with these, in table order.
  void addItems(const __KVRConfigurationItemDescriptor* items, size_t count);
  void addItemAliases(const __KVRConfigurationAliasDescriptor* aliases, size_t count);
  template <size_t N>
  void addItems(const __KVRConfigurationItemDescriptor (&items)[N]) {
    addItems(items, N);
  }
  template <size_t N>
  void addItemAliases(const __KVRConfigurationAliasDescriptor (&aliases)[N]) {
    addItemAliases(aliases, N);
  }

 private:
  template <typename Container>
  const std::unordered_map<int, Container>& typedValues() const {
    if constexpr (std::is_same_v<Container, __KVRInteger>) {
      return _integerValues;
    } else if constexpr (std::is_same_v<Container, __KVRFloat>) {
      return _floatValues;
    } else if constexpr (std::is_same_v<Container, __KVRString>) {
      return _stringValues;
    } else if constexpr (std::is_same_v<Container, __KVRBoolean>) {
      return _booleanValues;
    } else {
      return _stringListValues;
    }
  }

  // What a typed read gives: the value, or for string lists the holder (see get).
  template <typename Holder>
  using ReadResult = std::conditional_t<std::is_same_v<Holder, __KVRStringList>, __KVRStringList,
                                        typename Holder::ValueType>;

  // One body per operation for the five holder types; defined and instantiated in the source file.
  template <typename Holder>
  bool addTypedItem(std::unordered_map<int, Holder>& values, int key, const std::string& name,
                    const std::string& description, typename Holder::ValueType defaultValue, bool isReadOnly,
                    bool hasDefault, const std::vector<std::string>& extraAttributes);
  template <typename Holder>
  ReadResult<Holder> getItem(const std::unordered_map<int, Holder>& values, int key,
                             const ReadResult<Holder>& defaultValue) const;
  template <typename Holder>
  bool setItem(std::unordered_map<int, Holder>& values, int key, const typename Holder::ValueType& value,
               bool checkReadOnly);
  // The holder form: takes the given holder's value, default and has-value flag.
  bool setItem(std::unordered_map<int, __KVRStringList>& values, int key, const __KVRStringList& holder,
               bool checkReadOnly);
  template <typename Holder>
  bool isItemListValid(const std::unordered_map<int, Holder>& values) const;
};

template <typename Value, typename Container>
bool __KVRConfigurationSection::addItem(std::unordered_map<int, Container>& values, int key,
                                        const std::string& name, const std::string& description,
                                        Value defaultValue, bool isReadOnly, bool hasDefault,
                                        const std::vector<std::string>& extraAttributes) {
  static_assert(KVR::detail::isSectionAddPair<Value, Container>, "no such item registration");
  return addTypedItem(values, key, name, description, defaultValue, isReadOnly, hasDefault, extraAttributes);
}
