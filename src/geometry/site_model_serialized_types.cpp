/*
 * Registers the three site model classes and combines their results into one.
 */
#include "geometry/site_model_serialized_types.h"

#include "geometry/site.h"

namespace KVR {

bool registerSiteModelSerializedTypes() {
  bool ok = registerSerializedType<__KVRSite>(kSiteSerializedType, &__KVRSite::isEqual);
  // Unlike &&, &= still runs this registration after an earlier one has failed.
  ok &= registerSerializedType<__KVRBuilding>(kBuildingSerializedType, &__KVRBuilding::isEqual);
  ok &= registerSerializedType<__KVRLevel>(kLevelSerializedType, &__KVRLevel::isEqual);
  return ok;
}

}  // namespace KVR
