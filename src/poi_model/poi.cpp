/*
 * Each text getter starts from the stored property or type code and, when a translator is attached
 * and the current language is asked for, passes it on as the fallback text. The search's prepared
 * texts are cached per object and replaced without a lock. Serialization and equality add the
 * translation data to the feature's part, and neither covers the translator or the cache.
 */
#include "poi_model/poi.h"

#include <sstream>

#include "foundation/string_helper.h"
#include "foundation/text_form.h"
#include "poi_model/poi_search_texts.h"
#include "poi_model/translator.h"

namespace {

// A missing key answers one shared default value, static so that the returned reference outlives
// the call.
const __KVRValue& property(const __KVRFeature::Properties& properties, const char* key) {
  static const __KVRValue kMissing;
  auto found = properties.find(key);
  return found == properties.end() ? kMissing : found->second;
}

}  // namespace

std::string __KVRPoi::getTitle(bool currentLanguage) const {
  const std::string own = __KVRStringHelper::trim(property(_properties, "name").getData());
  if (_translator && currentLanguage) return _translator->translate(_translations, "name", own, false);
  return own;
}

std::string __KVRPoi::getDescription(bool currentLanguage) const {
  const std::string& own = property(_properties, "description").getData();
  if (_translator && currentLanguage) return _translator->translate(_translations, "description", own, false);
  return own;
}

std::vector<std::string> __KVRPoi::getKeywords(bool currentLanguage) const {
  std::vector<std::string> own;
  // A null element becomes an empty string, so the result keeps the array's length and positions.
  for (const auto& element : property(_properties, "keywords").getArray()) own.push_back(element ? element->getData() : "");
  if (_translator && currentLanguage) return _translator->translateVector(_translations, "keywords", own, false);
  return own;
}

std::string __KVRPoi::getSearchType(bool currentLanguage) const {
  std::string text = _typeCode;
  if (_translator && currentLanguage) text = _translator->translate(_translations, "type", _typeCode, false);
  return __KVRStringHelper::normalize(text, false);
}

// Cached texts count only for the same translator and language generation: made at generation 3,
// they are remade once the translator reports 4. Two threads may both make them; the last store
// stays, and each caller's shared pointer keeps its own result alive.
std::shared_ptr<const __KVRPoiSearchTexts> __KVRPoi::getSearchTexts() const {
  std::shared_ptr<const __KVRPoiSearchTexts> texts = std::atomic_load(&_searchTexts);
  const uint64_t generation = _translator ? _translator->getLanguageGeneration() : 0;
  if (texts && texts->_translator == _translator.get() && texts->_languageGeneration == generation) return texts;
  texts = std::make_shared<const __KVRPoiSearchTexts>(*this);
  std::atomic_store(&_searchTexts, texts);
  return texts;
}

// A record whose feature part fails is refused rather than handed on half read.
bool __KVRPoi::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRPoi", 10);
  if (!record.isReading() && !record.isWriting()) {
    __KVRFeature::serialization(operation, stream);
    return stream.good();
  }
  // The && chain stops at the first part that fails. fail() ignores a mere end-of-file mark, which
  // good() would not.
  return record.stamp() && __KVRFeature::serialization(operation, stream) &&
         record.check("_translations", _translations.serialization(operation, stream)) && !stream.fail();
}

std::string __KVRPoi::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRPoi");
  stream << "translations=" << _translations.toString() << ",  / " << __KVRFeature::toString() << "}";
  return stream.str();
}

bool __KVRPoi::isEqual(const __KVRPoi& a, const __KVRPoi& b) {
  return __KVRFeature::isEqual(a, b) && a._translations == b._translations;
}
