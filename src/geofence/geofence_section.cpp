/*
 * Follows manager, configuration and section, each of which may be null, and makes a new defaults
 * object when the chain breaks, so callers can dereference the result without a check.
 */
#include "geofence/geofence_section.h"

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/geofence_manager_configuration.h"

namespace KVR {

std::shared_ptr<__KVRConfigurationSection> geofenceSection(const __KVRConfigurationManager* manager) {
  std::shared_ptr<__KVRConfiguration> configuration = manager ? manager->getGlobalConfiguration() : nullptr;
  std::shared_ptr<__KVRConfigurationSection> section = configuration ? configuration->_geofenceManager : nullptr;
  return section ? section : std::make_shared<__KVRGeofenceManagerConfiguration>(false);
}

}  // namespace KVR
