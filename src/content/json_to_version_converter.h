// __KVRJsonToVersionConverter: reads a versions document into version records, one per site identifier
// (the client-level record under -999999). Made by the data retriever for one document; after a
// successful convertJson the caller copies _versions.
#pragma once

#include <unordered_map>

#include "content/data_type_versions.h"
#include "content/json_base_converter.h"

class __KVRJsonToVersionConverter : public __KVRJsonBaseConverter {
 public:
  std::unordered_map<int, __KVRDataTypeVersions> _versions;

 protected:
  // The client-level versions (with siteId -999999) and "cdnUrl" of an object; throws
  // __KVRJsonDataError (logged) when data is not an object or a value has the wrong kind.
  bool parseDataWithSiteId(const JsonValue& data, int siteId);
  bool parseGlobalData(const JsonValue& data) override;
  bool parseSiteData(const JsonValue& site, int siteId) override;
  bool parseBuildingData(const JsonValue& data, int siteId, int buildingId) override;
};
