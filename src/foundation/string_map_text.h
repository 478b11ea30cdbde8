// The text form of a string-to-string map, shared by the records that print one (points of interest,
// translations, feature types, decoded beacon values): "{", each entry as key, ": " and value, entries
// separated by ", " in the map's iteration order, "}". An empty map gives "{}".
#pragma once

#include <string>
#include <unordered_map>

namespace KVR {

std::string toString(const std::unordered_map<std::string, std::string>& map);

}  // namespace KVR
