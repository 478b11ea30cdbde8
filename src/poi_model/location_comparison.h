// __KVRLocationComparison: the order in which groups and containers put points of interest; true when the
// first comes before the second. A strict weak ordering, never empty.
#pragma once

#include <functional>
#include <memory>

#include "geometry/location_aware.h"

using __KVRLocationComparison =
    std::function<bool(const std::shared_ptr<__KVRLocationAware>&, const std::shared_ptr<__KVRLocationAware>&)>;
