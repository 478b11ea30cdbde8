// Reads the value of a string-list configuration item (the beacon UUID list) from configuration JSON.
// The JSON accessors of the foundation cannot know the configuration's holder type, so this reader
// lives with the configuration. Stateless; any thread, while the caller's parse stays alive.
#pragma once

#include "configuration/nullable.h"
#include "foundation/json_reader.h"

namespace KVR {

// The indexed list of an array of strings (indices 0, 1, ...), an array of objects {"index": n,
// "uuid" or "value": text} (index defaulting to the number of entries so far), mixed arrays, or an
// object of strings whose member names are decimal indices. A later text at a taken index replaces
// the earlier one. The holder has the list as value, the empty list as default, and both flags set.
// Throws __KVRJsonDataError ("INVALID_JSON_TYPE" or "INVALID_JSON_FORMAT") after a warning for other
// shapes; nothing is kept then.
__KVRStringList stringListFromJsonValue(const JsonValue& value);

}  // namespace KVR
