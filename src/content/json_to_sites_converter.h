// __KVRJsonToSitesConverter: reads the sites document into sites that own their buildings, which own
// their levels. Made by the data updater for one document; after a successful convertJson (with site
// -999999) the caller takes _sites in ascending identifier order. A building or level that cannot be
// read is dropped with a warning; a site that cannot be read fails the document.
#pragma once

#include <map>
#include <memory>

#include "content/json_base_converter.h"
#include "geometry/site.h"

class __KVRJsonToSitesConverter : public __KVRJsonBaseConverter {
 public:
  // By site internal identifier; a later site of the same identifier replaces the earlier one.
  std::map<int, std::shared_ptr<__KVRSite>> _sites;

 protected:
  // The levels of a "levels" value, appended to the building; throws __KVRJsonDataError (logged) when
  // the value is not an array or one of its elements is not an object.
  bool parseLevels(const JsonValue& levels, const std::shared_ptr<__KVRBuilding>& building) const;
  // One level; a level whose members cannot be read, or without an index, is dropped.
  bool parseLevel(const JsonValue& level, const std::shared_ptr<__KVRBuilding>& building) const;
  // A body array that holds anything but objects is no list of sites and fails the document, so that
  // it cannot replace the stored sites with none.
  bool parseGlobalData(const JsonValue& data) override;
  bool parseSiteData(const JsonValue& site, int siteId) override;
  bool parseBuildingData(const JsonValue& data, int siteId, int buildingId) override;
  // A document that holds no list of sites (an object without "sites", an array of other things)
  // fails: only an empty list may replace the stored sites with none.
  bool finishParsing() override;

 private:
  // Reads the building's members into it; throws __KVRJsonDataError on a member that cannot be read.
  void readBuildingMembers(const JsonValue& data, const std::shared_ptr<__KVRBuilding>& building) const;
};
