// __KVRPoi: a point of interest of a site's content (a shop, a desk, a restroom): a feature with texts in
// several languages. Its getters give the title, description, keywords and search type in the user's
// language through the translator that the loading of the site's points of interest attaches, or the
// POI's own texts without one. Filled once by the content converter or from its binary form, given its
// translator before it is published, then read-only: any thread may read it.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "geometry/feature.h"
#include "poi_model/poi_serialized_types.h"
#include "poi_model/translation_data.h"

class __KVRPoiSearchTexts;
class __KVRTranslator;

namespace KVR {

constexpr __KVRSerializedType kPoiSerializedType = 2;

}  // namespace KVR

class __KVRPoi : public __KVRFeature {
 public:
  __KVRPoi() = default;
  // Reads the feature part of one point-of-interest feature; throws __KVRJsonDataError as the feature
  // reader does. The translations are the converter's to fill.
  explicit __KVRPoi(const JsonValue& feature) : __KVRFeature(feature) {}

  // currentLanguage true with a translator: the user's language, falling back to the POI's own text.
  // The title's own text is the "name" property trimmed; the description's the "description" property.
  std::string getTitle(bool currentLanguage) const;
  std::string getDescription(bool currentLanguage) const;
  // The "keywords" property's elements (none when it is no array).
  std::vector<std::string> getKeywords(bool currentLanguage) const;
  // The type code (or its translation) in search form: normalised, special characters as spaces.
  std::string getSearchType(bool currentLanguage) const;

  // The texts the ranked search compares, for the translator's current language: made on first use and
  // again after a language change. Any thread.
  std::shared_ptr<const __KVRPoiSearchTexts> getSearchTexts() const;

  // Stamp, the feature's record, then the translation data; the translator is not stored.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kPoiSerializedType; }
  std::string toString() const override;

  // The feature parts and the translation data.
  static bool isEqual(const __KVRPoi& a, const __KVRPoi& b);

  __KVRTranslationData _translations;
  std::shared_ptr<__KVRTranslator> _translator;

 private:
  // Read and replaced only through the atomic shared-pointer operations.
  mutable std::shared_ptr<const __KVRPoiSearchTexts> _searchTexts;
};
