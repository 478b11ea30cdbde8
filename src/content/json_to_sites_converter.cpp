/*
 * Builds the tree of sites, buildings and levels out of the pieces handed to the parse methods. A
 * site has to be in _sites before its buildings arrive, because parseBuildingData looks it up
 * there to attach them. Identifiers and titles come from the _current members, which this code
 * only reads. How far an error reaches depends on where it is caught: parseLevel catches those of
 * a level's members, parseBuildingData those of a building, and parseSiteData none.
 */
#include "content/json_to_sites_converter.h"

#include <string>

#include "foundation/json_helper.h"
#include "foundation/log.h"

namespace {

// Extra data: member names as written, values as trimmed texts; the first of two equal names wins.
std::map<std::string, std::string> readExtraData(const JsonValue& value) {
  return __KVRJsonHelper::stringMapFromJsonValue(value);
}

}  // namespace

bool __KVRJsonToSitesConverter::parseGlobalData(const JsonValue& data) {
  // A value of another kind is not judged here; finishParsing decides whether a list was read.
  if (data.type != JsonValueType::Array) return true;
  for (const JsonEntry* element = data.firstEntry(); element != nullptr; element = element->next) {
    if (element->value.type != JsonValueType::Object) {
      KVR_LOG_WARNING("Invalid JSON format, site is not a JSON object");
      throw __KVRJsonDataError();
    }
  }
  return true;
}

bool __KVRJsonToSitesConverter::finishParsing() {
  // The flag decides, not the size of _sites, since a valid empty list also leaves _sites empty.
  if (_siteListRead) return true;
  KVR_LOG_WARNING("Invalid JSON format, no list of sites");
  return false;
}

bool __KVRJsonToSitesConverter::parseSiteData(const JsonValue& site, int siteId) {
  auto parsed = std::make_shared<__KVRSite>(siteId, _currentSiteExternalIdentifier, _currentSiteTitle);
  for (const JsonEntry* member = site.firstEntry(); member != nullptr; member = member->next) {
    if (keyMatches(member->key, "geometry")) {
      parsed->_geometry = __KVRGeoPolygon(member->value);
    } else if (keyMatches(member->key, "siteExtraData")) {
      parsed->_extraData = readExtraData(member->value);
    }
  }
  // Tested after the loop and before storing, so a rejected site never enters _sites and
  // parseBuildingData drops its buildings.
  if (parsed->_title.empty() || siteId == KVR::kUnsetInteger) return false;
  // The earlier site goes together with the buildings already attached to it; buildings read from
  // here on join the new one.
  _sites[siteId] = parsed;
  return true;
}

// Returns true on every normal path: a building that cannot be used is logged and left out without
// being reported as a failure.
bool __KVRJsonToSitesConverter::parseBuildingData(const JsonValue& data, int siteId, int buildingId) {
  auto site = _sites.find(siteId);
  if (site == _sites.end()) {
    // Its site was not kept (an empty title, or buildings given without a site): nowhere to attach it.
    KVR_LOG_WARNING("Building internalId=%d of site %d has no site to belong to, dropped", buildingId, siteId);
    return true;
  }
  auto building = std::make_shared<__KVRBuilding>(buildingId, _currentBuildingExternalIdentifier,
                                                  _currentBuildingTitle, site->second);
  try {
    readBuildingMembers(data, building);
  } catch (const __KVRJsonDataError& error) {
    KVR_LOG_WARNING("An exception occurred while parsing building: %s", error.what());
    return true;
  }
  if (building->_title.empty() || buildingId == KVR::kUnsetInteger) {
    KVR_LOG_WARNING("Building internalId=%d, externalId=%s, title=%s is invalid", buildingId,
                    building->_externalIdentifier.c_str(), building->_title.c_str());
    return true;
  }
  // Attached only after all checks, so a partly read building never shows up in the site.
  site->second->_buildings.push_back(building);
  return true;
}

void __KVRJsonToSitesConverter::readBuildingMembers(const JsonValue& data,
                                                    const std::shared_ptr<__KVRBuilding>& building) const {
  if (data.type != JsonValueType::Object) {
    // An array's elements or a text's characters are no members.
    KVR_LOG_WARNING("Invalid json format, building data is not a json object");
    throw __KVRJsonDataError();
  }
  // A repeated "levels" member adds to the levels already read, while a repeated "geometry" or
  // "buildingExtraData" replaces the earlier value.
  for (const JsonEntry* member = data.firstEntry(); member != nullptr; member = member->next) {
    const char* key = member->key;
    if (keyMatches(key, "levels")) {
      parseLevels(member->value, building);
    } else if (keyMatches(key, "geometry")) {
      building->_geometry = __KVRGeoPolygon(member->value);
    } else if (keyMatches(key, "buildingExtraData")) {
      building->_extraData = readExtraData(member->value);
    } else if (keyMatches(key, "buildingUtcTimeOffsetSeconds")) {
      building->_utcTimeOffsetSeconds = __KVRJsonHelper::intFromJsonValue(member->value);
    }
  }
}

bool __KVRJsonToSitesConverter::parseLevels(const JsonValue& levels,
                                            const std::shared_ptr<__KVRBuilding>& building) const {
  if (levels.type != JsonValueType::Array) {
    KVR_LOG_WARNING("Invalid json format, levels is not a json array");
    throw __KVRJsonDataError();
  }
  for (const JsonEntry* element = levels.firstEntry(); element != nullptr; element = element->next) {
    // The result is not looked at, so a dropped level leaves its neighbours in place. A throw, for
    // an element that is no object, ends the loop and costs the whole building.
    parseLevel(element->value, building);
  }
  return true;
}

bool __KVRJsonToSitesConverter::parseLevel(const JsonValue& level,
                                           const std::shared_ptr<__KVRBuilding>& building) const {
  // Stands outside the try below, so that the exception reaches parseBuildingData instead of
  // merely dropping this level.
  if (level.type != JsonValueType::Object) {
    KVR_LOG_WARNING("Invalid json format, level is not a json object");
    throw __KVRJsonDataError();
  }
  // Filled in place; its building link stays empty until the manager loads it.
  auto parsed = std::make_shared<__KVRLevel>();
  try {
    for (const JsonEntry* member = level.firstEntry(); member != nullptr; member = member->next) {
      const char* key = member->key;
      // Both names fill the same field, so either spelling gives the level its short title.
      if (keyMatches(key, "levelTitle") || keyMatches(key, "levelShortTitle")) {
        __KVRJsonHelper::parseString(member->value, parsed->_shortTitle, key);
      } else if (keyMatches(key, "levelLongTitle")) {
        __KVRJsonHelper::parseString(member->value, parsed->_longTitle, key);
      } else if (keyMatches(key, "levelDescription")) {
        __KVRJsonHelper::parseString(member->value, parsed->_description, key);
      } else if (keyMatches(key, "levelIndex") || keyMatches(key, "index")) {
        double number = 0.0;
        __KVRJsonHelper::parseDouble(member->value, number, key);
        parsed->_index = KVR::checkedIntegerFromDouble<int>(number);
      } else if (keyMatches(key, "geometry")) {
        parsed->_geometry = __KVRGeoPolygon(member->value);
      }
    }
  } catch (const __KVRJsonDataError& error) {
    KVR_LOG_WARNING("An exception occurred while parsing level: %s", error.what());
    return false;
  }
  // A level with only the short title "G" gets "G" as its long title too. This has to wait for the
  // end of the loop, as the long title may come after the short one.
  if (parsed->_longTitle.empty()) parsed->_longTitle = parsed->_shortTitle;
  // The unset value marks a missing index, so a level that states -999999 as its index is dropped
  // as well.
  if (parsed->_index == KVR::kUnsetInteger) return false;
  building->_levels.push_back(std::move(parsed));
  return true;
}
