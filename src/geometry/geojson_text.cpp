/*
 * Copies GeoJSON text into a scratch buffer, parses it there and runs the caller's function on the
 * root, turning empty text, bad JSON and data errors into a log line and false.
 */
#include "geometry/geojson_text.h"

#include <vector>

#include "foundation/json_helper.h"
#include "foundation/json_reader.h"
#include "foundation/log.h"

namespace KVR {

bool readGeoJsonText(const std::string& text, const char* emptyTextMessage,
                     const std::function<void(const JsonValue&)>& read) {
  if (text.empty()) {
    KVR_LOG_ERROR("%s", emptyTextMessage);
    return false;
  }
  // The reader rewrites its text in place.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  // Buffer and arena live until the function returns, so root stays usable throughout read but not
  // afterwards.
  JsonArena arena;
  JsonValue root;
  char* end = nullptr;
  if (parseJson(buffer.data(), &end, root, arena) != JsonParseResult::Ok) {
    KVR_LOG_ERROR("Given GeoJSON is not OK! %s", text.c_str());
    return false;
  }
  try {
    read(root);
  } catch (const __KVRJsonDataError& error) {
    KVR_LOG_ERROR("An exception occurred while parsing json data: %s", error.what());
    return false;
  }
  return true;
}

}  // namespace KVR
