/*
 * Joins default texts with "_" for lookup and splits answers at ",", so the two functions are not
 * inverses.
 */
#include "poi_model/translator.h"

#include "foundation/string_helper.h"

namespace KVR {

std::string joinedDefaults(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) {
    if (!joined.empty()) joined += "_";
    joined += text;
  }
  return joined;
}

std::vector<std::string> splitTranslatedList(const std::string& text) {
  return __KVRStringHelper::split(text, ",", true);
}

}  // namespace KVR
