/*
 * Checks how a language code selects the translations in force, and that each language's table
 * covers the same English texts. findLocalizationMap() both installs a map for the whole process
 * and returns it, and localize() reads whatever was installed last, so a test has to choose a
 * language before it looks anything up. A text without a translation comes back as it was given.
 */
#include "pathfinding/localization.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/md5.h"
#include "log_capture.h"
#include "pathfinding/route_instruction_templates.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

const std::vector<std::string> kTransitionNames = {
    "Elevator",         "Stairs",         "Moving Walkway", "Inter-Building Portal", "Angular Stairs", "Escalator",
    "Service Elevator", "Service Stairs", "Ramp",           "Skewed Lift",           "Travelator",     "Shuttle",
    "Security Control", "Border Control"};
// The tests over whole tables run through this list, so a language that is not added here is not
// covered by them.
const std::vector<std::string> kCodes = {"es", "de", "el", "zh-Hant", "en_GB", "fr", "pt", "zh", "hi", "tr"};

// The set in force is process-wide: every test starts and ends in English.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { __KVRLocalization::findLocalizationMap(""); }
  void TearDown() override { __KVRLocalization::findLocalizationMap(""); }
};

// The reference for the keys of each table. Being a set, it counts a text once even when it comes
// from two sources, which lets its size be compared with that of a map.
std::set<std::string> englishTexts() {
  std::set<std::string> texts(kTransitionNames.begin(), kTransitionNames.end());
  for (const auto& entry : KVR::instructionTemplates) texts.insert(entry.second);
  texts.insert({"Rotate Left", "Rotate Right", "Rotate Back"});
  return texts;
}

TEST_F(LocalizationTest, CodesResolveThroughTheirShorterForms) {
  struct Case {
    std::string code;
    std::string usedCode;  // empty: nothing matches, English stays
    std::string turnLeft;
  };
  // Regions are dropped until a table fits: "de_AT" ends at "de". A script after "#" is joined to
  // the language, so "zh_TW_#Hant" finds "zh-Hant". The separator matters: "zh-Hant_TW" keeps its
  // script, but "zh-Hant-TW" and "zh_Hant_TW" fall back to "zh". Letter case counts too, so "DE"
  // finds nothing.
  const std::vector<Case> cases = {
      {"de", "de", "Nach links abbiegen"},
      {"de_AT", "de", "Nach links abbiegen"},
      {"de_CH", "de", "Nach links abbiegen"},
      {"de_", "de", "Nach links abbiegen"},
      {"el_GR", "el", "Στρίψτε αριστερά"},
      {"pt_BR", "pt", "Vire à esquerda"},
      {"pt-BR", "pt", "Vire à esquerda"},
      {"es-419", "es", "Gire a la izquierda"},
      {"zh_TW_#Hant", "zh-Hant", "左轉"},
      {"zh_#Hant", "zh-Hant", "左轉"},
      {"zh-Hant_TW", "zh-Hant", "左轉"},
      {"zh_TW", "zh", "左转"},
      {"zh_HK", "zh", "左转"},
      {"zh-Hant-TW", "zh", "左转"},
      {"zh_Hant_TW", "zh", "左转"},
      {"zh_CN_#Hans", "zh", "左转"},
      {"tr", "tr", "Sola dön"},
      {"en_GB", "en_GB", "Turn Left"},
      {"en_US", "", "Turn Left"},
      {"DE", "", "Turn Left"},
      {"", "", "Turn Left"},
      {"_", "", "Turn Left"},
      {"-", "", "Turn Left"},
      {"_TW", "", "Turn Left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + c.code);
    // Starting from French shows that a code without a match really brings back English; starting
    // from English, a call that changed nothing would pass as well.
    __KVRLocalization::findLocalizationMap("fr");
    // Created after the choice of French, whose own log line would otherwise spoil the check that
    // a code without a match logs nothing.
    LogCapture log;
    const __KVRLocalization::Map inForce = __KVRLocalization::findLocalizationMap(c.code);
    EXPECT_EQ(__KVRLocalization::localize("Turn Left"), c.turnLeft);
    // An empty map is the sign that nothing matched. "en_GB" does match and returns a full table,
    // although its texts are the English ones.
    EXPECT_EQ(inForce.empty(), c.usedCode.empty());
    if (c.usedCode.empty()) {
      EXPECT_TRUE(log.lines().empty());
    } else {
      EXPECT_EQ(log.count(LogLevel::Verbose, "Code used for translations: " + c.usedCode), 1u);
      EXPECT_EQ(inForce.size(), englishTexts().size());
    }
  }
}

TEST_F(LocalizationTest, EveryLanguageTranslatesEveryTextKeepingItsPlaceholders) {
  const std::set<std::string> texts = englishTexts();
  // A new or reworded template shows up here or in the key comparison below, and then needs its
  // cell in each language.
  ASSERT_EQ(texts.size(), 37u);
  for (const std::string& code : kCodes) {
    SCOPED_TRACE("code " + code);
    const __KVRLocalization::Map map = __KVRLocalization::findLocalizationMap(code);
    std::set<std::string> keys;
    for (const auto& entry : map) {
      keys.insert(entry.first);
      for (const char* placeholder : {"{Transition}", "{Level}", "{Building}"}) {
        // Both sides must have the placeholder or both must lack it. Its place is free, since
        // Turkish, for one, moves {Transition} to the front.
        EXPECT_EQ(entry.first.find(placeholder) == std::string::npos,
                  entry.second.find(placeholder) == std::string::npos)
            << entry.first << " -> " << entry.second;
      }
      if (code == "en_GB") {
        EXPECT_EQ(entry.first, entry.second);
      }
    }
    // Comparing whole sets catches a text that a language lacks as well as a key that no English
    // text uses.
    EXPECT_EQ(keys, texts);
  }
}

TEST_F(LocalizationTest, LiteralCellsAndUnknownTextsComeBackAsGiven) {
  struct Case {
    std::string code;
    std::string english;
    std::string expected;
  };
  // Lookup is by the exact text: "turn left" in small letters has no cell and stays as it is.
  // Placeholders remain in the result, to be filled later.
  const std::vector<Case> cases = {
      {"fr", "Take {Transition} up to {Level}", "Prener le/les/l' {Transition} jusqu'au {Level}"},
      {"fr", "Escalator", "Escalier mécanique"},
      {"tr", "Go through {Transition}", "{Transition} üzerinden geç"},
      {"tr", "Rotate Left", "Sola dön"},
      {"tr", "Train", "Train"},
      {"es", "Rotate Back", "Rote hacia atrás"},
      {"zh", "Stairs", "阶梯"},
      // a ramp is not stairs: accessible routes name it to wheelchair users
      {"zh", "Ramp", "坡道"},
      {"zh-Hant", "Ramp", "緩坡道"},
      {"zh-Hant", "Keep moving for the system to calibrate", "請往前走幾步，以允許應用程式計算您目前的位置訊息"},
      {"hi", "Go to {Building}", "{Building} तक जाएँ"},
      {"de", "turn left", "turn left"},
  };
  for (const Case& c : cases) {
    __KVRLocalization::findLocalizationMap(c.code);
    EXPECT_EQ(__KVRLocalization::localize(c.english), c.expected) << c.code << ": " << c.english;
  }
}

// Every cell of every language but the mended simplified Chinese "Ramp" keeps its bytes: the digest of
// the sorted (code, English, text) triples without that cell is the one taken before the mend.
TEST_F(LocalizationTest, EveryOtherCellKeepsItsBytes) {
  // Sorted by code, then English, then text, so the digest does not depend on the order in which a
  // map lists its entries.
  std::set<std::vector<std::string>> cells;
  for (const std::string& code : kCodes) {
    for (const auto& [english, text] : __KVRLocalization::findLocalizationMap(code)) {
      if (code == "zh" && english == "Ramp") continue;
      cells.insert({code, english, text});
    }
  }
  // Ten codes with 37 texts each, less the one skipped cell, make 369.
  ASSERT_EQ(cells.size(), kCodes.size() * 37 - 1);
  __KVRMD5 digest;
  for (const std::vector<std::string>& cell : cells) {
    for (const std::string& part : cell) {
      digest.update(part);
      // A zero byte ends each part, so that "ab" with "c" and "a" with "bc" give different input.
      // The length is passed because "\0" read as a C string would be empty.
      digest.update("\0", 1);
    }
  }
  // A mismatch tells that some cell changed but not which one.
  EXPECT_EQ(digest.hexDigest(), "4136eed5afb3c0d34cc7ab3660d8774c");
}

TEST_F(LocalizationTest, InstructionTextsAreLocalizedBeforeTheirTransitionIsFilled) {
  __KVRLocalization::findLocalizationMap("fr");
  // The sentence is looked up while it still holds {Transition}, since a filled one would no
  // longer match its key. The name is translated on its own, and {Level} stays for a later step.
  EXPECT_EQ(KVR::fillTransition(KVR::instructionText(KVR::kMessageTakeTransitionUp), "Escalator"),
            "Prener le/les/l' Escalier mécanique jusqu'au {Level}");
  __KVRLocalization::findLocalizationMap("tr");
  EXPECT_EQ(KVR::fillTransition(KVR::instructionText(KVR::kMessageGoThroughTransition), "Train"),
            "Train üzerinden geç");
  EXPECT_EQ(KVR::instructionText(42), "");
  // A code that matches nothing drops the previous set rather than keeping it.
  __KVRLocalization::findLocalizationMap("xx_YY");
  EXPECT_EQ(KVR::instructionText(KVR::kMessageTurnBack), "Turn Back");
}

// Directions are worded on the path manager's queue while the user manager's queue changes the language.
TEST_F(LocalizationTest, LookupsDuringLanguageChangesSeeOneWholeSet) {
  std::atomic<bool> done{false};
  std::thread chooser([&done] {
    for (int i = 0; i < 300; ++i) {
      for (const char* code : {"de", "fr", "", "zh_TW_#Hant"}) __KVRLocalization::findLocalizationMap(code);
    }
    done = true;
  });
  // One text for each of the four codes chosen above; anything else would come from a map caught
  // in the middle of a change.
  const std::set<std::string> expected = {"Nach links abbiegen", "Tourner à gauche", "Turn Left", "左轉"};
  size_t lookups = 0;
  // The second condition makes sure of at least one lookup even if the other thread finishes
  // first.
  while (!done || lookups == 0) {
    const std::string text = __KVRLocalization::localize("Turn Left");
    ASSERT_EQ(expected.count(text), 1u) << text;
    ++lookups;
  }
  // Joined before the fixture puts English back, so that no late change can follow that reset.
  chooser.join();
}

}  // namespace
