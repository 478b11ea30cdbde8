/*
 * Turns a language code into the set of translations in force and looks texts up in it. At load
 * the included tables become one constant map per language. findLocalizationMap splits a code into
 * language, region and script, tries the joined forms from the most to the least specific and
 * copies the match into _localizationMap, from which localize answers. The mutex guards that
 * shared copy; the constant maps are only read after load.
 */
#include "pathfinding/localization.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "foundation/log.h"
#include "foundation/string_helper.h"

namespace {

// The table is constant data, so that only a loop builds the maps from it at load: written as the
// maps' own initialiser, it compiled to about 23 kB of code that ran once.
struct Translation {
  const char* english;
  const char* text;
};
struct LanguageTable {
  const char* code;
  std::initializer_list<Translation> translations;
};
constexpr LanguageTable kLanguageTables[] = {
#include "pathfinding/route_instruction_texts.inc"
};

// As the maps' initialiser did, the first of equal codes or texts is kept.
std::unordered_map<std::string, __KVRLocalization::Map> mapsOfTables() {
  std::unordered_map<std::string, __KVRLocalization::Map> maps;
  for (const LanguageTable& table : kLanguageTables) {
    __KVRLocalization::Map map;
    for (const Translation& translation : table.translations) map.emplace(translation.english, translation.text);
    maps.emplace(table.code, std::move(map));
  }
  return maps;
}

}  // namespace

// Filled during static initialisation, whose order across source files is not fixed, so no static
// initialiser elsewhere may rely on it.
const std::unordered_map<std::string, __KVRLocalization::Map> __KVRLocalization::_localizationMaps = mapsOfTables();
__KVRLocalization::Map __KVRLocalization::_localizationMap;
std::mutex __KVRLocalization::_localizationMutex;

namespace {

struct LanguageCode {
  std::string language;
  std::string region;
  std::string script;
};

// language_region-script, language-script, language_region or language alone.
LanguageCode splitCode(const std::string& code) {
  LanguageCode parts;
  const size_t underscore = code.find('_');
  if (underscore != std::string::npos) {
    parts.language = code.substr(0, underscore);
    parts.region = code.substr(underscore + 1);
    const size_t regionDash = parts.region.find('-');
    const size_t languageDash = parts.language.find('-');
    // The script may follow either part: "zh_TW-Hant" and "zh-Hant_TW" both give zh, TW and Hant.
    if (regionDash != std::string::npos) {
      parts.script = parts.region.substr(regionDash + 1);
      parts.region.resize(regionDash);
    } else if (languageDash != std::string::npos) {
      parts.script = parts.language.substr(languageDash + 1);
      parts.language.resize(languageDash);
    }
    return parts;
  }
  const size_t dash = code.find('-');
  if (dash != std::string::npos) {
    parts.language = code.substr(0, dash);
    parts.script = code.substr(dash + 1);
  } else {
    parts.language = code;
  }
  return parts;
}

std::string joinCode(const LanguageCode& parts, bool withRegion, bool withScript) {
  if (parts.language.empty()) return std::string();
  std::string code = parts.language;
  if (withRegion && !parts.region.empty()) code += "_" + parts.region;
  if (withScript && !parts.script.empty()) code += "-" + parts.script;
  return code;
}

}  // namespace

__KVRLocalization::Map __KVRLocalization::findLocalizationMap(const std::string& code) {
  std::lock_guard<std::mutex> lock(_localizationMutex);
  // "zh__#Hant" becomes "zh_-Hant", which splits into an empty region and the script Hant, and so
  // is tried as "zh-Hant".
  const LanguageCode parts = splitCode(__KVRStringHelper::replaceAll(code, "_#", "-"));
  // The script outranks the region: "zh_TW-Hant" is followed by "zh-Hant", "zh_TW" and "zh".
  // Missing parts only repeat a candidate.
  const std::vector<std::string> candidates = {joinCode(parts, true, true), joinCode(parts, false, true),
                                               joinCode(parts, true, false), parts.language};
  for (const std::string& candidate : candidates) {
    const auto found = _localizationMaps.find(candidate);
    if (found != _localizationMaps.end()) {
      KVR_LOG_VERBOSE("Code used for translations: %s", candidate.c_str());
      _localizationMap = found->second;
    } else {
      // Drops the set of an earlier call, so that a code without any match falls back to English.
      _localizationMap.clear();
    }
    // A table entry without texts does not end the search; the next shorter form is tried.
    if (!_localizationMap.empty()) break;
  }
  return _localizationMap;
}

std::string __KVRLocalization::localize(const std::string& englishText) {
  std::lock_guard<std::mutex> lock(_localizationMutex);
  const auto found = _localizationMap.find(englishText);
  // The result is copied before the lock is released, since another thread may then replace the
  // map.
  return found == _localizationMap.end() ? englishText : found->second;
}
