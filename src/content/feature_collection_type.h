// The "type" member of a content feature collection: read as text, it must be "FeatureCollection"
// (ASCII case ignored); anything else is logged and refuses the document with __KVRJsonDataError.
#pragma once

#include "foundation/json_reader.h"

namespace KVR {

void checkFeatureCollectionType(const JsonValue& value, const char* key);

}  // namespace KVR
