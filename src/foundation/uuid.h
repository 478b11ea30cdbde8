// The 128-bit identifier of features, graph nodes, portal groups and devices: two unsigned 64-bit halves
// whose big-endian bytes, _a then _b, are the 16 bytes of the text form. The zero identifier (both halves
// 0) is the empty one: what default construction and a failed parse give.
//
// A value type without shared state: every operation is reentrant, except generate(), whose one engine
// is shared by all callers and guarded by a mutex, so any thread may generate at any time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

enum class __KVRSerializationOperation : int32_t;

class __KVRUuid {
 public:
  __KVRUuid() = default;
  __KVRUuid(uint64_t a, uint64_t b) : _a(a), _b(b) {}

  uint64_t getA() const { return _a; }
  uint64_t getB() const { return _b; }

  // 36 characters: 32 lower-case hex digits grouped 8-4-4-4-12, joined with "-".
  std::string toString() const;

  // The identifier of a text that passes isValidUuidString (either case); the zero identifier, with a
  // warning, for any other text.
  static __KVRUuid fromString(const std::string& text);

  // Exactly 36 characters in the 8-4-4-4-12 pattern of hex digits of either case. Only a wrong length
  // is logged, and only when logInvalidSize is true.
  static bool isValidUuidString(const std::string& text, bool logInvalidSize);

  // A new random identifier: version digit 4, variant digit 8 to b, and a last group that begins with
  // the five low bytes of the current time (__KVRTime::now()) in milliseconds, least significant first.
  static __KVRUuid generate();

  // Reseeds the engine of generate() as if the system random device had given these four numbers, so
  // tests get a known sequence. Takes the generator's mutex.
  static void seedGenerator(const std::array<uint32_t, 4>& deviceDraws);

  // Stamp of "__KVRUuid" revision 1, then _a and _b, each 8 bytes little-endian: 20 bytes.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);

  bool operator==(const __KVRUuid& other) const { return _a == other._a && _b == other._b; }
  bool operator!=(const __KVRUuid& other) const { return !(*this == other); }
  // The order of sorted lists and ordered containers: _b first, then _a, both unsigned.
  bool operator<(const __KVRUuid& other) const {
    return _b != other._b ? _b < other._b : _a < other._a;
  }

 private:
  uint64_t _a = 0;
  uint64_t _b = 0;
};

// Combines the standard hashes of _a and then _b into a seed that starts at 0, in the width of size_t;
// only the iteration order of hashed containers depends on it.
namespace std {
template <>
struct hash<__KVRUuid> {
  size_t operator()(const __KVRUuid& uuid) const;
};
}  // namespace std
