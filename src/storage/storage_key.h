// KVR::generateStorageKey: the run-time derivation of the 32-byte database key from built-in material
// (a build setting) and one input string. The key is stored nowhere, so the same input must give the
// same bytes in every run and with every standard library: the generator and the uniform draw are
// coded here rather than taken from <random>. A pure function; any thread.
#pragma once

#include <string>

namespace KVR {

// 32 raw bytes of any value, zeros included; pass them on with their length, never as C text.
std::string generateStorageKey(const std::string& input);

}  // namespace KVR
