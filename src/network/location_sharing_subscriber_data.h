// __KVRLocationSharingSubscriberData: one sharing token of this user with the peers subscribed to it
// and the token's expiry as the backend sends it (0 when it gives none). Filled by the subscriber list
// parser and handed to its caller by value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "network/identifier_pair.h"

struct __KVRLocationSharingSubscriberData {
  std::string _token;
  std::vector<__KVRIdentifierPair> _subscribers;
  int64_t _expiryDate = 0;
};
