// The display name of a portal type code ("lift-node" gives "Elevator", "moving-ramp" gives "Moving
// Ramp"), the name a graph node falls back to when its content gives it none. Stateless; any thread.
#pragma once

#include <string>

namespace KVR {

std::string typeCodeDisplayName(const std::string& typeCode);

}  // namespace KVR
