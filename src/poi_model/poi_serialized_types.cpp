/*
 * Enters the point-of-interest classes in the class table, each with the function that compares
 * two objects of its type, and keeps the outcome for later calls.
 */
#include "poi_model/poi_serialized_types.h"

#include "foundation/serialization_registry.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi_model/poi_group.h"

namespace {

bool registerAll() {
  using namespace KVR;
  bool ok = registerSerializedType<__KVRPoi, __KVRFeature, __KVRLocationAware>(kPoiSerializedType, &__KVRPoi::isEqual);
  // &= does not short-circuit, so a failed registration does not stop the later ones.
  ok &= registerSerializedType<__KVRTranslationData>(kTranslationDataSerializedType,
                                                     &detail::equalByOperator<__KVRTranslationData>);
  ok &= registerSerializedType<__KVRPoiGroup>(kPoiGroupSerializedType, &__KVRPoiGroup::isEqual);
  ok &= registerSerializedType<__KVRPoiContainer>(kPoiContainerSerializedType, &__KVRPoiContainer::isEqual);
  return ok;
}

}  // namespace

namespace KVR {

bool registerPoiSerializedTypes() {
  // The function-local static runs registerAll once, however many initialisers call in.
  static const bool registered = registerAll();
  return registered;
}

}  // namespace KVR
