/*
 * Builds the text by appending each entry in turn, with a flag that holds back the first
 * separator.
 */
#include "foundation/string_map_text.h"

namespace KVR {

std::string toString(const std::unordered_map<std::string, std::string>& map) {
  std::string text = "{";
  bool first = true;
  for (const auto& [key, value] : map) {
    if (!first) text += ", ";
    text += key + ": " + value;
    first = false;
  }
  return text + "}";
}

}  // namespace KVR
