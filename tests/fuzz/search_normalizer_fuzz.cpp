// Search texts come from content documents and from Java: any bytes must normalise without throwing,
// and what comes out must keep the shape every caller relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/string_helper.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void checkSearchForm(const std::string& form) {
  require(form.empty() || form.back() != ' ');
  for (char c : form) require(!(c >= 'A' && c <= 'Z'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkSearchForm(__KVRStringHelper::normalize(text, false));
  checkSearchForm(__KVRStringHelper::normalize(text, true));
  for (char c : __KVRStringHelper::normalizeToLetters(text)) require(c >= 'a' && c <= 'z');
  return 0;
}
