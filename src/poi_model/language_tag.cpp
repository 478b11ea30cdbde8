#include "poi_model/language_tag.h"

#include "foundation/string_helper.h"

namespace {

// The platform writes language, region and variant with "_", then "_#" and the script:
// zh_TW_#Hant. The script moves to the place it has in a tag: zh-Hant-TW.
std::string withScriptAfterLanguage(const std::string& tag) {
  const size_t marker = tag.find("_#");
  if (marker == std::string::npos) return tag;
  const std::string head = tag.substr(0, marker);
  const std::string script = tag.substr(marker + 2);
  const size_t separator = head.find_first_of("_-");
  if (separator == std::string::npos) return head + "-" + script;
  return head.substr(0, separator) + "-" + script + "-" + head.substr(separator + 1);
}

}  // namespace

namespace KVR {

std::string canonicalLanguageTag(const std::string& tag) {
  const std::string ordered = withScriptAfterLanguage(tag);
  std::string canonical;
  canonical.reserve(ordered.size());
  for (char c : ordered) {
    const bool separator = c == '-' || c == '_';
    if (separator && (canonical.empty() || canonical.back() == '-')) continue;  // an empty subtag
    canonical += separator ? '-' : __KVRStringHelper::toLowerAscii(c);
  }
  if (!canonical.empty() && canonical.back() == '-') canonical.pop_back();
  return canonical;
}

bool isCanonicalLanguageTag(const std::string& tag) {
  char previous = '-';  // so that a leading "-" counts as an empty subtag
  for (char c : tag) {
    if ((c >= 'A' && c <= 'Z') || c == '_' || (c == '-' && previous == '-')) return false;
    previous = c;
  }
  return previous != '-' || tag.empty();
}

std::vector<std::string> languageTagFallbacks(const std::string& tag) {
  std::vector<std::string> tags;
  for (std::string prefix = canonicalLanguageTag(tag); !prefix.empty();) {
    tags.push_back(prefix);
    const size_t last = prefix.rfind('-');
    prefix.resize(last == std::string::npos ? 0 : last);
  }
  return tags;
}

}  // namespace KVR
