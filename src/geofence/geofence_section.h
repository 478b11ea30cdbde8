// The "Geofence" section of the global configuration as the checker and the manager read it.
#pragma once

#include <memory>

class __KVRConfigurationManager;
class __KVRConfigurationSection;

namespace KVR {

// The manager's current section; the section's defaults when there is no manager or no section.
std::shared_ptr<__KVRConfigurationSection> geofenceSection(const __KVRConfigurationManager* manager);

}  // namespace KVR
