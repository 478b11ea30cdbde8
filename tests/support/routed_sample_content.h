// A copy of the sample site's content with one routing node and one wall on site 42, so that the site's
// content can be complete (Poi, Obstacles and Graph for every building). Header-only.
#pragma once

#include <filesystem>
#include <string>

#include "foundation/file_helper.h"

namespace KVR::test {

inline std::string routedSampleContent(const std::string& sampleDirectory, const std::string& directory) {
  std::filesystem::copy(sampleDirectory, directory, std::filesystem::copy_options::recursive);
  const std::string properties = R"("fid": "0f8fad5b-d9cb-469f-a165-70867728950e", "sid": 42, "typeCode": )";
  const std::string feature = R"({"type": "FeatureCollection", "features": [{"type": "Feature", "geometry": )";
  __KVRFileHelper::createFile(directory + "/42/graphs.json",
                              feature + R"({"type": "Point", "coordinates": [8.5, 47.5]}, "properties": {)" +
                                  properties + R"("corridor"}}]})");
  __KVRFileHelper::createFile(directory + "/42/obstacles.json",
                              feature +
                                  R"({"type": "Polygon", "coordinates": [[[8.5, 47.5], [8.5001, 47.5], [8.5001, 47.5001],)"
                                  R"( [8.5, 47.5]]]}, "properties": {)" +
                                  properties + R"("wall"}}]})");
  return directory;
}

}  // namespace KVR::test
