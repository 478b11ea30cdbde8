// __KVRIdentifierPair: a peer of location sharing as the backend lists it: its device identifier and
// the identifier that goes with it (the user name, or an asset's identifier). Filled by the location
// sharing answer parsers and handed to their callers by value.
#pragma once

#include <string>

struct __KVRIdentifierPair {
  std::string _deviceIdentifier;
  std::string _identifier;
};
