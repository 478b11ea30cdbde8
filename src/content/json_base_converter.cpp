/*
 * Takes a JSON text apart level by level and hands each part to a step for global, site or
 * building data. convertJson parses the text and unwraps the payload, parseBody decides by its
 * shape whether it holds global data, sites or buildings, and parseSites and parseBuildings walk
 * the lists. A part that is refused returns false and stops its list, while a wrong JSON kind
 * throws __KVRJsonDataError, which convertJson turns into false. The current titles and external
 * identifiers are members, set before the data step of their site or building runs.
 */
#include "content/json_base_converter.h"

#include "foundation/json_arena.h"
#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"

namespace {

bool keyMatchesAny(const char* key, const char* first, const char* second, const char* third = nullptr) {
  return __KVRJsonBaseConverter::keyMatches(key, first) || __KVRJsonBaseConverter::keyMatches(key, second) ||
         (third != nullptr && __KVRJsonBaseConverter::keyMatches(key, third));
}

// Titles and external identifiers are texts; any other kind leaves the member as it was.
void readText(const JsonValue& value, std::string& out, const char* name) {
  if (value.type == JsonValueType::String) {
    out = value.text();
  } else {
    KVR_LOG_VERBOSE("'%s' is not a text (type %d), ignored", name, static_cast<int>(value.type));
  }
}

}  // namespace

// One pass without measuring the key first: most keys differ from the expected one at their first letter.
bool __KVRJsonBaseConverter::keyMatches(const char* key, const char* expected) {
  if (key == nullptr) return false;
  while (__KVRStringHelper::isBlank(static_cast<unsigned char>(*key))) ++key;
  // A key that is too short fails at its terminator, so nothing is read past its end: "site"
  // against "sites" compares '\0' with 's'. In the other direction, "siteTitle" against "site"
  // passes the loop and fails at the final test.
  for (; *expected != '\0'; ++key, ++expected) {
    if (__KVRStringHelper::toLowerAscii(*key) != __KVRStringHelper::toLowerAscii(*expected)) return false;
  }
  while (__KVRStringHelper::isBlank(static_cast<unsigned char>(*key))) ++key;
  return *key == '\0';
}

bool __KVRJsonBaseConverter::arrayContainsKey(const JsonValue& array, const std::string& key) {
  if (array.type != JsonValueType::Array) return false;
  for (const JsonEntry* element = array.firstEntry(); element != nullptr; element = element->next) {
    // A non-object element ends the search with false, unless an earlier element already had the
    // key. One element with the key is enough, and only its direct members are looked at.
    if (element->value.type != JsonValueType::Object) return false;
    for (const JsonEntry* member = element->value.firstEntry(); member != nullptr; member = member->next) {
      if (keyMatches(member->key, key.c_str())) return true;
    }
  }
  return false;
}

bool __KVRJsonBaseConverter::convertJson(const std::string& text, int siteId) {
  _siteId = siteId;
  if (text.empty()) {
    KVR_LOG_ERROR("Empty string passed, cannot convert to JSON");
    return false;
  }
  // The parser takes a mutable buffer, so it works on a copy. Buffer and arena are locals that
  // outlive the walk below; nothing pointing into the document may be kept after the return.
  std::string buffer(text);
  JsonArena arena;
  JsonValue document;
  char* end = nullptr;
  if (KVR::parseJson(buffer.data(), &end, document, arena) != JsonParseResult::Ok) {
    KVR_LOG_ERROR("Given JSON is not OK! %s", text.c_str());
    return false;
  }
  try {
    const JsonValue* payload = &document;
    if (document.type == JsonValueType::Object) {
      for (const JsonEntry* member = document.firstEntry(); member != nullptr; member = member->next) {
        if (keyMatchesAny(member->key, "body", "result", "results")) {
          payload = &member->value;
          // The first wrapper key wins. Without one, the whole document is the payload.
          break;
        }
      }
    }
    // finishParsing runs only when the body was accepted; after a false or a throw it is skipped.
    return parseBody(*payload) && finishParsing();
  } catch (const __KVRJsonDataError& error) {
    KVR_LOG_ERROR("An exception occurred while parsing json data: %s", error.what());
    return false;
  }
}

bool __KVRJsonBaseConverter::parseBody(const JsonValue& payload) {
  if (payload.type == JsonValueType::Object) {
    // Without a wrapper member the whole object counts as global data; with several, the last one
    // wins. Both parts are only noted in the loop, so global data is parsed before the sites
    // whatever their order in the text, and the sites are skipped when it is refused.
    const JsonValue* global = &payload;
    const JsonValue* sites = nullptr;
    for (const JsonEntry* member = payload.firstEntry(); member != nullptr; member = member->next) {
      if (keyMatchesAny(member->key, "data", "results", "result")) {
        global = &member->value;
      } else if (keyMatches(member->key, "sites")) {
        sites = &member->value;
      }
    }
    const bool ok = parseGlobalData(*global);
    return sites != nullptr && ok ? parseSites(*sites) : ok;
  }
  if (payload.type == JsonValueType::Array) {
    // Only direct members decide, so a list of sites with nested buildings does not match here and
    // goes on to the site test. Buildings listed without a site take the id passed to convertJson.
    if (arrayContainsKey(payload, "buildingInternalIdentifier")) return parseBuildings(payload, _siteId);
    if (arrayContainsKey(payload, "siteInternalIdentifier")) return parseSites(payload);
    // An empty array has no element to show its kind and is counted as a site list that was read;
    // a non-empty list of other things is not.
    _siteListRead = payload.firstEntry() == nullptr;
    return parseGlobalData(payload);
  }
  KVR_LOG_WARNING("Invalid JSON format, 'body' is not a JSON object");
  throw __KVRJsonDataError();
}

bool __KVRJsonBaseConverter::parseSites(const JsonValue& sites) {
  if (sites.type != JsonValueType::Array) {
    KVR_LOG_WARNING("Invalid JSON format, 'sites' is not a JSON array");
    throw __KVRJsonDataError();
  }
  // Set before the walk, so an empty list, or one that stops at a refused site, still counts as
  // read.
  _siteListRead = true;
  bool ok = true;
  for (const JsonEntry* element = sites.firstEntry(); element != nullptr && ok; element = element->next) {
    ok = parseSite(element->value);
  }
  return ok;
}

bool __KVRJsonBaseConverter::parseSite(const JsonValue& site) {
  if (site.type != JsonValueType::Object) {
    KVR_LOG_WARNING("Invalid JSON format, site is not a JSON object");
    throw __KVRJsonDataError();
  }
  // Cleared for each site, or one without a title would carry the title of the site before it.
  _currentSiteTitle.clear();
  _currentSiteExternalIdentifier.clear();
  // The id from convertJson stands in when the site names none. Buildings are only remembered in
  // the loop, because the id may come after them, as in {"buildings": [],
  // "siteInternalIdentifier": 7}.
  int id = _siteId;
  const JsonValue* buildings = nullptr;
  for (const JsonEntry* member = site.firstEntry(); member != nullptr; member = member->next) {
    const char* key = member->key;
    if (keyMatches(key, "siteInternalIdentifier")) {
      id = __KVRJsonHelper::intFromJsonValue(member->value);
    } else if (keyMatchesAny(key, "siteTitle", "title")) {
      readText(member->value, _currentSiteTitle, "siteTitle");
    } else if (keyMatches(key, "siteExternalIdentifier")) {
      readText(member->value, _currentSiteExternalIdentifier, "siteExternalIdentifier");
    } else if (keyMatchesAny(key, "buildings", "facilities")) {
      buildings = &member->value;
    }
  }
  // No id from either source: the site is refused, which also ends the walk in parseSites.
  if (id == KVR::kUnsetInteger) return false;
  const bool siteOk = parseSiteData(site, id);
  if (buildings == nullptr) return siteOk;
  // Either part succeeding counts the site as parsed, so the buildings run even after a refused site.
  const bool buildingsOk = parseBuildings(*buildings, id);
  return siteOk || buildingsOk;
}

bool __KVRJsonBaseConverter::parseBuildings(const JsonValue& buildings, int siteId) {
  if (buildings.type != JsonValueType::Array) {
    KVR_LOG_WARNING("Invalid JSON format, 'buildings' is not a JSON array");
    throw __KVRJsonDataError();
  }
  // An empty list is a success; otherwise the first refused building ends the walk and the
  // buildings after it are not parsed.
  bool ok = true;
  for (const JsonEntry* element = buildings.firstEntry(); element != nullptr && ok; element = element->next) {
    ok = parseBuilding(element->value, siteId);
  }
  return ok;
}

bool __KVRJsonBaseConverter::parseBuilding(const JsonValue& building, int siteId) {
  if (building.type != JsonValueType::Object) {
    KVR_LOG_WARNING("Invalid JSON format, building is not a JSON object");
    throw __KVRJsonDataError();
  }
  _currentBuildingTitle.clear();
  _currentBuildingExternalIdentifier.clear();
  // Without a "data" member the building object itself is passed on as its data.
  const JsonValue* data = &building;
  // Unlike a site, a building has no fallback id, so one that names none is refused.
  int id = KVR::kUnsetInteger;
  for (const JsonEntry* member = building.firstEntry(); member != nullptr; member = member->next) {
    const char* key = member->key;
    if (keyMatches(key, "buildingInternalIdentifier")) {
      id = __KVRJsonHelper::intFromJsonValue(member->value);
    } else if (keyMatchesAny(key, "buildingTitle", "title")) {
      readText(member->value, _currentBuildingTitle, "buildingTitle");
    } else if (keyMatches(key, "buildingExternalIdentifier")) {
      readText(member->value, _currentBuildingExternalIdentifier, "buildingExternalIdentifier");
    } else if (keyMatches(key, "data")) {
      data = &member->value;
    }
  }
  if (id == KVR::kUnsetInteger) return false;
  return parseBuildingData(*data, siteId, id);
}

// This and the other default steps accept without reading anything, so a level without handling of
// its own does not turn the result of the whole conversion to false.
bool __KVRJsonBaseConverter::parseGlobalData(const JsonValue& /*data*/) { return true; }

bool __KVRJsonBaseConverter::parseSiteData(const JsonValue& /*site*/, int /*siteId*/) { return true; }

bool __KVRJsonBaseConverter::parseBuildingData(const JsonValue& /*data*/, int /*siteId*/, int /*buildingId*/) {
  return true;
}

bool __KVRJsonBaseConverter::finishParsing() { return true; }

bool __KVRJsonBaseConverter::reset() { return true; }
