// __KVRJsonBaseConverter: the common front end of every content JSON converter. convertJson parses the
// text once, in place, takes the payload out of the backend's envelope and hands its parts to the hooks
// in a fixed order: the global data at most once, then each site followed by its buildings, then
// finishParsing. A converter overrides only the hooks it needs and keeps its results in its own
// members, which the caller reads after a successful conversion.
//
// Keys are matched whole after trimming blanks at both ends, ignoring ASCII case.
//
// Errors: convertJson is a converter's one public step, and it answers with its result alone. Inside,
// the steps throw __KVRJsonDataError for a document of the wrong shape, as the JSON readers and the
// models' JSON constructors do, and return false for content they refuse; convertJson catches the
// throw, logs it and reports false. Any other exception passes to the caller. So the steps stay
// protected: no caller sees both a throw and a false. One converter per document, used by one thread.
#pragma once

#include <string>

#include "foundation/json_reader.h"
#include "foundation/number_conversion.h"

class __KVRJsonBaseConverter {
 public:
  __KVRJsonBaseConverter() = default;
  virtual ~__KVRJsonBaseConverter() = default;
  __KVRJsonBaseConverter(const __KVRJsonBaseConverter&) = delete;
  __KVRJsonBaseConverter& operator=(const __KVRJsonBaseConverter&) = delete;

  // The only entry point: true when the document was understood and the hooks reported success.
  // siteId is the site the document belongs to (-999999 for client-wide content); sites and buildings
  // without an identifier of their own take it.
  bool convertJson(const std::string& text, int siteId);

  // True when value is a non-empty array and one of its object elements has a member named key; the
  // search stops at the first element that is not an object.
  static bool arrayContainsKey(const JsonValue& array, const std::string& key);
  // Whether a member name matches expected: whole, blanks at both ends ignored, ASCII case ignored.
  // Null names never match.
  static bool keyMatches(const char* key, const char* expected);

 protected:
  // The hooks; each returns true in the base.
  virtual bool parseGlobalData(const JsonValue& data);
  virtual bool parseSiteData(const JsonValue& site, int siteId);
  virtual bool parseBuildingData(const JsonValue& data, int siteId, int buildingId);
  // Called once after a successful parse; its result is the result of convertJson.
  virtual bool finishParsing();
  // Empties the subclass's results.
  virtual bool reset();

  bool parseBody(const JsonValue& payload);
  bool parseSites(const JsonValue& sites);
  bool parseSite(const JsonValue& site);
  bool parseBuildings(const JsonValue& buildings, int siteId);
  bool parseBuilding(const JsonValue& building, int siteId);

  // The title and external identifier of the building and of the site being parsed; each element
  // clears those of its kind first, so after convertJson they hold those of the last ones.
  std::string _currentBuildingTitle;
  std::string _currentBuildingExternalIdentifier;
  std::string _currentSiteTitle;
  std::string _currentSiteExternalIdentifier;
  int _siteId = KVR::kUnsetInteger;
  // Set once the walk meets a list of sites: a body object's "sites" array, a body array of sites, or
  // an empty body array.
  bool _siteListRead = false;
};
