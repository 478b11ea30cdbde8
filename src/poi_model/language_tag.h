// Language tags as the content, the platform and the user write them ("zh-Hant", "zh_hant",
// "zh_TW_#Hant", "zh-Hant-TW") compared in one canonical form: ASCII lower case, subtags joined by "-"
// ("_" counts as "-"), empty subtags dropped, and the platform's "_#Script" ending read as the script
// subtag that follows the language (zh_TW_#Hant is zh-hant-tw). Codes keep their own bytes wherever they
// are stored; only comparisons use the canonical form. Pure functions, any thread.
#pragma once

#include <string>
#include <vector>

namespace KVR {

std::string canonicalLanguageTag(const std::string& tag);
// Whether the tag is written in its canonical form already (as content codes usually are); no allocation.
bool isCanonicalLanguageTag(const std::string& tag);

// The canonical tag, then its shorter prefixes one subtag at a time (zh-hant-tw, zh-hant, zh); empty
// for a tag without any subtag.
std::vector<std::string> languageTagFallbacks(const std::string& tag);

// The entry of `languages` (keyed by codes as stored) whose code is the canonical tag: the code spelled
// exactly so, else the smallest code of that canonical form; end() when none.
template <class Map>
typename Map::const_iterator findLanguageTag(const Map& languages, const std::string& canonicalTag) {
  auto found = languages.find(canonicalTag);
  if (found != languages.end()) return found;
  for (auto entry = languages.begin(); entry != languages.end(); ++entry) {
    // A code in canonical form that is not the tag itself is another tag.
    if ((found == languages.end() || entry->first < found->first) && !isCanonicalLanguageTag(entry->first) &&
        canonicalLanguageTag(entry->first) == canonicalTag) {
      found = entry;
    }
  }
  return found;
}

}  // namespace KVR
