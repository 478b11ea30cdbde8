// The translator chain of one load of a site's points of interest: a simple and a shared translator
// under a composite, all on the default language until the preferred language arrives. The shared
// translator learns every translation of the given points of interest under their untranslated texts,
// so it must be made before any of them has a translator.
#pragma once

#include <memory>
#include <vector>

class __KVRPoi;
class __KVRTranslatorComposite;

namespace KVR {

std::shared_ptr<__KVRTranslatorComposite> makeTranslatorChain(const std::vector<std::shared_ptr<__KVRPoi>>& pois);

}  // namespace KVR
