// __KVRLocalization: the translations of the route-instruction texts and transition names, one set of
// them in force for the whole process. The table of every language is compiled in and never changes;
// the user manager chooses the set from a language code, and the direction texts look their English
// text up in it. No set in force means English. Static members only; one mutex guards the set in
// force, so any thread may localize while the user manager's queue chooses.
#pragma once
#include <mutex>
#include <string>
#include <unordered_map>

class __KVRLocalization {
 public:
  using Map = std::unordered_map<std::string, std::string>;

  __KVRLocalization() = delete;

  // Chooses the translations of the code (exact bytes; "_#" read as "-"), trying the code itself and
  // then its shorter forms: language with region and script, with script, with region, alone. The
  // first form that names a table entry wins; none leaves English in force. Returns a copy of what is
  // in force afterwards.
  static Map findLocalizationMap(const std::string& code);
  // The text in force for the English text, or the English text itself when there is none.
  static std::string localize(const std::string& englishText);

 private:
  static const std::unordered_map<std::string, Map> _localizationMaps;
  static Map _localizationMap;
  static std::mutex _localizationMutex;
};
