/*
 * Turns a type code into a readable name, first through a table of known synonyms and otherwise by
 * capitalising the code's own words.
 */
#include "graph_model/type_code_display_name.h"

#include <unordered_map>

#include "foundation/string_helper.h"

namespace {

// Keyed by the letters-only form, so spellings with blanks, dashes or capitals meet one entry.
const std::unordered_map<std::string, std::string>& knownDisplayNames() {
  static const std::unordered_map<std::string, std::string> names = {
      {"lift", "Elevator"},
      {"servicelift", "Elevator"},
      {"skewedlift", "Elevator"},
      {"serviceelevator", "Elevator"},
      {"skewedelevator", "Elevator"},
      {"rotationalstairs", "Stairs"},
      {"angularstairs", "Stairs"},
      {"servicestairs", "Stairs"},
      {"travelator", "Moving Walkway"},
      {"movingband", "Moving Walkway"},
      {"interbuildingportal", "Inter-Building Portal"},
      {"interfacilityportal", "Inter-Building Portal"},
  };
  return names;
}

}  // namespace

namespace KVR {

std::string typeCodeDisplayName(const std::string& typeCode) {
  const std::string code = __KVRStringHelper::replaceAll(typeCode, "-node", "");
  const auto& names = knownDisplayNames();
  // For example, "service-lift-node" loses "-node", is looked up as "servicelift" and returns
  // "Elevator".
  auto found = names.find(__KVRStringHelper::normalizeToLetters(code));
  if (found != names.end()) return found->second;

  // Starts from the code with its dashes, not from the letters-only key, because the dashes mark
  // where words begin.
  std::string words = __KVRStringHelper::replaceAll(code, "-", " ");
  bool wordStart = true;
  for (char& c : words) {
    // Only a to z are raised and other characters stay as they are, so "fire-EXIT" gives "Fire
    // EXIT".
    if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    wordStart = c == ' ';
  }
  return words;
}

}  // namespace KVR
