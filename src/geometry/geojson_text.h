// Reading GeoJSON from text for the text entry points of geometries and features: the text is parsed
// from a private copy and the root handed on; a failure of any step is logged at ERROR and reported as
// false, never thrown. Reentrant.
#pragma once

#include <functional>
#include <string>

struct JsonValue;

namespace KVR {

// Empty text: logs emptyTextMessage. Malformed JSON: "Given GeoJSON is not OK! %s". A
// __KVRJsonDataError from read: "An exception occurred while parsing json data: %s". The parser's
// entries are released before returning.
bool readGeoJsonText(const std::string& text, const char* emptyTextMessage,
                     const std::function<void(const JsonValue&)>& read);

}  // namespace KVR
