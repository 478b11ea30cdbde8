// The document walk shared by the converters of GeoJSON feature collections: every member of the
// document in order, "type" checked by KVR::checkFeatureCollectionType, the last "features" kept, any
// other key logged at verbose under the signature and line of the converter operation that asks, so
// the line reads as that operation's own.
#pragma once

#include "foundation/json_reader.h"

namespace KVR {

// The value of the last "features" member; null when there is none. A "type" that is not a text, a
// number or null, or that names another type, throws __KVRJsonDataError ("err_json_format" for the
// latter, after the warning "Unexpected geojson type %s, expected %s").
const JsonValue* featuresOfCollection(const JsonValue& document, const char* signature, int line);

}  // namespace KVR
