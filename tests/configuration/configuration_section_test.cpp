/*
 * Exercises a configuration section as a typed store: registering items and aliases, reading and
 * writing them, checking required items, merging and comparing. Most tests start from a fixture
 * section with one item of each type and pass the section's own typed map to get or set, which
 * look up the key there. The typed set checks the key, the type and, on request, the read-only
 * flag; the public setters also check mutability first and accept names. A write marks the item as
 * set, and merge later copies only items marked that way.
 */
#include "configuration/configuration_section.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>

#include "configuration/sdk_configuration.h"
#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

// What getKey returns for a name that matches neither an item nor an alias.
constexpr int kNoKey = __KVRConfigurationSection::kNoKey;

// One item of each type: 0 isEnabled, 1 numParticles (read-only), 2 ratio, 3 colour, 4 uuidList
// (required, read-only); alias "numParticleFilterParticles" for 1.
class SectionTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so changes to _section do not leak from
  // one test to the next.
  void SetUp() override { fill(_section); }

  // Static and given the section, so tests can also fill sections of their own, including
  // immutable ones. The two flags after the default mean read-only and optional: numParticles with
  // true, true is read-only but not required, while uuidList with true, false is read-only and
  // required.
  static void fill(__KVRConfigurationSection& section) {
    section.addItem(section._booleanValues, 0, "isEnabled", "Whether it runs", false, false, true, {});
    section.addItem(section._integerValues, 1, "numParticles", "", 3000, true, true, {"Private"});
    section.addItem(section._floatValues, 2, "ratio", "A ratio", 0.5, false, true, {});
    section.addItem(section._stringValues, 3, "colour", "", std::string("red"), false, true, {});
    section.addItem(section._stringListValues, 4, "uuidList", "", std::map<int, std::string>(), true, false,
                    {});
    // This has to follow the addItem for key 1, since an alias to an unknown key is refused.
    section.addItemAlias("numParticleFilterParticles", 1);
  }

  __KVRConfigurationSection _section{"Test", true};
};

TEST_F(SectionTest, NamesAndAliasesMatchWithoutRegardToAsciiCase) {
  struct Case {
    const char* name;
    int key;
  };
  const Case cases[] = {{"isEnabled", 0},    {"ISENABLED", 0},
                        {"isenabled", 0},    {"NUMPARTICLEFILTERPARTICLES", 1},
                        {"numParticles", 1}, {"UuidList", 4}};
  for (const Case& c : cases) EXPECT_EQ(_section.getKey(c.name), c.key) << c.name;
}

TEST_F(SectionTest, UnknownNamesAndNonAsciiCaseDifferencesAreNotFound) {
  __KVRConfigurationSection section("Test", true);
  section.addItem(section._booleanValues, 0, "\xC3\xA9tat", "", false, false, true, {});  // "état"
  LogCapture log;
  EXPECT_EQ(section.getKey("\xC3\x89TAT"), kNoKey);  // "ÉTAT": only A-Z fold
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Config item \xC3\x89TAT does not exist"));
  // The first letter has the same bytes as in the registered name, and the ASCII letters after it
  // fold, so this one matches.
  EXPECT_EQ(section.getKey("\xC3\xA9TAT"), 0);
}

// An unknown key is logged as an error, whereas an unknown name gives only a warning.
TEST_F(SectionTest, GetNameOfAnUnknownKeyIsEmpty) {
  LogCapture log;
  EXPECT_EQ(_section.getName(1), "numParticles");
  EXPECT_EQ(_section.getName(9), "");
  EXPECT_TRUE(log.contains(LogLevel::Error, "Config item with key 9 does not exist"));
}

TEST_F(SectionTest, RegistrationRefusesTakenKeysAndNames) {
  LogCapture log;
  __KVRConfigurationSection before = _section;
  // Keys are unique across all types: key 1 belongs to an integer item, so a real item cannot take
  // it either.
  EXPECT_FALSE(_section.addItem(_section._floatValues, 1, "other", "", 1.0, false, true, {}));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Key 1 already exists, cannot add config item other"));
  // Here the key is free but the name folds to isEnabled. The next call fails the same way against
  // an alias, so aliases reserve names too.
  EXPECT_FALSE(_section.addItem(_section._floatValues, 7, "ISENABLED", "", 1.0, false, true, {}));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Config item ISENABLED is already added, skipping"));
  EXPECT_FALSE(
      _section.addItem(_section._floatValues, 8, "numparticlefilterparticles", "", 1.0, false, true, {}));
  // The copy taken before the refused calls shows that none of them left a partly registered item
  // behind.
  EXPECT_EQ(_section, before);
}

TEST_F(SectionTest, RegisteringIntoAForeignMapIsReportedAsSizeMismatch) {
  LogCapture log;
  std::unordered_map<int, __KVRFloat> foreign;
  // The value goes into a map outside the section, so the section's own typed maps no longer add
  // up with its item records. The call logs this but still returns true.
  EXPECT_TRUE(_section.addItem(foreign, 9, "stray", "", 1.0, false, true, {}));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Size mismatch after adding config item stray"));
}

TEST_F(SectionTest, AliasesNeedAnExistingKeyAndTakeOverFoldedNames) {
  LogCapture log;
  EXPECT_FALSE(_section.addItemAlias("nothing", 42));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Config item with key 42 does not exist"));
  // An alias that folds to another item's name re-points that name.
  EXPECT_TRUE(_section.addItemAlias("IsEnabled", 2));
  // The name now leads to key 2, the ratio item, and no longer to key 0.
  EXPECT_EQ(_section.getKey("isEnabled"), 2);
}

TEST_F(SectionTest, FreshItemsReadAsTheirDefaults) {
  EXPECT_FALSE(_section.get(_section._booleanValues, 0, true));
  EXPECT_EQ(_section.get(_section._integerValues, 1, -999999LL), 3000);
  // This form takes no map; the value and holder types given as template arguments select it.
  EXPECT_EQ((_section.get<double, __KVRFloat>(2, -999999.0)), 0.5);
  EXPECT_EQ(_section.get(_section._stringValues, 3, std::string("fallback")), "red");
  EXPECT_TRUE(_section.get(_section._stringListValues, 4, __KVRStringList()).effectiveValue().empty());
  // Having a default does not make an item set.
  EXPECT_EQ(_section._integerValues.at(1)._isSet, false);
}

TEST_F(SectionTest, SetStoresTheValueAndKeepsTheDefault) {
  EXPECT_TRUE(_section.set(_section._floatValues, 2, 0.75, true));
  EXPECT_EQ(_section.get(_section._floatValues, 2, -1.0), 0.75);
  const __KVRFloat& holder = _section._floatValues.at(2);
  // Writing changes the value only; the registered default of 0.5 stays next to it.
  EXPECT_EQ(holder._defaultValue, 0.5);
  EXPECT_TRUE(holder._hasValue);
  EXPECT_TRUE(holder._isSet);

  EXPECT_TRUE(_section.set(_section._stringValues, 3, "blue", true));
  EXPECT_EQ(_section.get(_section._stringValues, 3, std::string()), "blue");
  // The final false skips the read-only check, which would refuse numParticles.
  EXPECT_TRUE(_section.set(_section._integerValues, 1, 12, false));  // an int widens to 64 bits
  EXPECT_EQ(_section.get(_section._integerValues, 1, 0LL), 12);
}

TEST_F(SectionTest, ReadsOfUnknownKeysAndOtherTypesGiveTheCallersDefault) {
  LogCapture log;
  // Key 1 is an integer item, so reading it through the real map gives the caller's -999999.0, not
  // the item's own default of 3000.
  EXPECT_EQ(_section.get(_section._floatValues, 1, -999999.0), -999999.0);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Config item numParticles has a different type"));
  EXPECT_EQ(_section.get(_section._integerValues, 47, -999999LL), -999999);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Config item with key 47 does not exist"));
}

TEST_F(SectionTest, WritesAreRefusedForUnknownKeysOtherTypesAndReadOnlyItems) {
  struct Case {
    int key;
    bool checkReadOnly;
    LogLevel level;
    const char* message;
  };
  // The columns are the key, whether the read-only flag is checked, and the expected log entry.
  // All three writes go to the integer map, so key 2, a real item, fails on its type.
  const Case cases[] = {
      {47, false, LogLevel::Error, "Config item with key 47 does not exist"},
      {2, false, LogLevel::Warning, "Config item ratio has a different type"},
      {1, true, LogLevel::Warning, "Config item numParticles is read-only"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    __KVRConfigurationSection before = _section;
    EXPECT_FALSE(_section.set(_section._integerValues, c.key, 5LL, c.checkReadOnly)) << c.message;
    EXPECT_TRUE(log.contains(c.level, c.message)) << c.message;
    EXPECT_EQ(_section, before) << c.message;
  }
  // The write refused in the last case succeeds once the read-only check is off.
  EXPECT_TRUE(_section.set(_section._integerValues, 1, 5LL, false));
}

TEST_F(SectionTest, PublicSettersCheckTheNameAndTheReadOnlyFlag) {
  LogCapture log;
  EXPECT_TRUE(_section.setBoolean("ISENABLED", true, true));
  // Each setter takes either a name or a key.
  EXPECT_TRUE(_section.setBoolean(0, false, true));
  EXPECT_TRUE(_section.setFloat("ratio", 2.0, true));
  EXPECT_TRUE(_section.setString("colour", "green", true));
  // The call uses the alias, but the warning names the item as it was registered.
  EXPECT_FALSE(_section.setInteger("numParticleFilterParticles", 10, true));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Config item numParticles is read-only"));
  EXPECT_TRUE(_section.setInteger(1, 10, false));
  EXPECT_FALSE(_section.setFloat("missing", 1.0, true));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Config item missing does not exist"));
  EXPECT_EQ(_section.get(_section._floatValues, 2, 0.0), 2.0);
  EXPECT_EQ(_section.get(_section._integerValues, 1, 0LL), 10);
}

TEST_F(SectionTest, ImmutableSectionRefusesPublicSettersBeforeLookingUpTheName) {
  __KVRConfigurationSection section("Test", false);
  fill(section);
  LogCapture log;
  // The name is unknown as well, so finding only the immutability message proves which check runs
  // first.
  EXPECT_FALSE(section.setFloat("missing", 1.0, false));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Configuration is immutable, won't set config item missing"));
  EXPECT_FALSE(log.contains(LogLevel::Warning, "does not exist"));
  EXPECT_FALSE(section.setBoolean(0, true, false));
  EXPECT_TRUE(
      log.contains(LogLevel::Warning, "Configuration is immutable, won't set config item with key 0"));
  EXPECT_TRUE(section.set(section._floatValues, 2, 1.0, true));  // the typed write ignores mutability
}

TEST_F(SectionTest, StringListHolderFormReplacesTheDefaultAndMapFormKeepsIt) {
  // The constructor's map becomes the holder's default; the value is assigned separately so that
  // the two can be told apart after the write.
  __KVRStringList given({{5, "x"}}, true);
  given._value = {{1, "y"}};
  EXPECT_TRUE(_section.set(_section._stringListValues, 4, given, false));
  const __KVRStringList& item = _section._stringListValues.at(4);
  EXPECT_EQ(item._defaultValue, (std::map<int, std::string>{{5, "x"}}));
  EXPECT_TRUE(item._isSet);

  EXPECT_TRUE(_section.set(_section._stringListValues, 4, std::map<int, std::string>{{0, "z"}}, false));
  EXPECT_EQ(item._defaultValue, (std::map<int, std::string>{{5, "x"}}));
  __KVRStringList read = _section.get(_section._stringListValues, 4, __KVRStringList());
  EXPECT_EQ(read._value, (std::map<int, std::string>{{0, "z"}}));
  // get does not hand out the stored holder. It returns a new one whose value and default are both
  // the list in effect, {0: "z"}, with both flags cleared, so the item's real default {5: "x"} has
  // to be read from the typed map.
  EXPECT_EQ(read._defaultValue, read._value);
  EXPECT_FALSE(read._hasValue);
  EXPECT_FALSE(read._isSet);
}

TEST_F(SectionTest, RequiredItemMakesTheSectionInvalidUntilItHasAValue) {
  LogCapture log;
  EXPECT_FALSE(_section.isValid());
  EXPECT_EQ(log.count(LogLevel::Warning, "Config item uuidList does not have a value but it is required"),
            1u);
  // isListValid looks at one typed map only. The integer item is not required, so this passes
  // while the whole section is still invalid.
  EXPECT_TRUE(_section.isListValid(_section._integerValues));
  // Even an empty list satisfies the requirement, because what counts is that a value was given.
  EXPECT_TRUE(_section.set(_section._stringListValues, 4, std::map<int, std::string>{}, false));
  EXPECT_TRUE(_section.isValid());
}

TEST(SdkSection, IsValidOnlyOnceItsThreeRequiredItemsHaveValues) {
  __KVRSdkConfiguration sdk(true);
  LogCapture log;
  EXPECT_FALSE(sdk.isValid());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "does not have a value but it is required"));
  EXPECT_TRUE(sdk.set(sdk._stringValues, 0, "https://backend.example", false));
  EXPECT_TRUE(sdk.set(sdk._stringValues, 1, "client", false));
  // Keys 0 and 1 now have values, but the UUID list at key 2 is still missing.
  EXPECT_FALSE(sdk.isValid());
  EXPECT_TRUE(sdk.set(sdk._stringListValues, 2, std::map<int, std::string>{{0, "uuid"}}, false));
  EXPECT_TRUE(sdk.isValid());
}

TEST_F(SectionTest, MergeTakesOnlySetItemsAndChangesNeitherInput) {
  auto base = std::make_shared<__KVRConfigurationSection>(_section);
  auto overlay = std::make_shared<__KVRConfigurationSection>("Test", false);
  fill(*overlay);
  EXPECT_EQ(*base->merge(overlay), *base);  // nothing set: an equal copy

  overlay->set(overlay->_integerValues, 1, 7LL, false);  // read-only items merge too
  overlay->set(overlay->_stringListValues, 4, std::map<int, std::string>{{0, "u"}}, false);
  // Writing the field directly bypasses set, so _isSet stays false and the merged ratio remains
  // 0.5, not 9.0.
  overlay->_floatValues.at(2)._value = 9.0;  // a value that is not marked as set stays behind
  // Both snapshots are taken after the edits to overlay and before the merge, so a later
  // difference can only come from the merge itself.
  __KVRConfigurationSection overlayBefore = *overlay;
  __KVRConfigurationSection baseBefore = *base;

  std::shared_ptr<__KVRConfigurationSection> merged = base->merge(overlay);
  EXPECT_EQ(merged->get(merged->_integerValues, 1, 0LL), 7);
  EXPECT_EQ(merged->get(merged->_floatValues, 2, 0.0), 0.5);
  EXPECT_EQ(merged->_stringListValues.at(4)._value, (std::map<int, std::string>{{0, "u"}}));
  EXPECT_TRUE(merged->_stringListValues.at(4)._defaultValue.empty());
  EXPECT_TRUE(merged->_isMutable);  // the identity of the lower section stays
  EXPECT_EQ(*base, baseBefore);
  EXPECT_EQ(*overlay, overlayBefore);
}

TEST_F(SectionTest, MergeLogsItemsTheLowerSectionLacksAndGoesOn) {
  auto lower = std::make_shared<__KVRConfigurationSection>("Test", false);
  // Key 1 is a real item here but an integer one in the upper section, and key 0 is left out. Of
  // the three items set above, only key 2 fits.
  lower->addItem(lower->_floatValues, 1, "numParticles", "", 1.0, false, true, {});
  lower->addItem(lower->_floatValues, 2, "ratio", "", 1.0, false, true, {});
  auto upper = std::make_shared<__KVRConfigurationSection>(_section);
  upper->set(upper->_integerValues, 1, 5LL, false);
  upper->set(upper->_booleanValues, 0, true, false);
  upper->set(upper->_floatValues, 2, 3.0, false);
  LogCapture log;
  std::shared_ptr<__KVRConfigurationSection> merged = lower->merge(upper);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Config item numParticles has a different type"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Config item with key 0 does not exist"));
  // The two items that could not be merged did not stop ratio from taking the upper value.
  EXPECT_EQ(merged->get(merged->_floatValues, 2, 0.0), 3.0);
}

TEST_F(SectionTest, EqualityLooksAtEveryMember) {
  using Change = void (*)(__KVRConfigurationSection&);
  // Each function alters one member of a copy, so a comparison that left that member out would
  // fail the case. Whoever adds a member that counts for equality should add an entry here.
  const Change changes[] = {
      [](__KVRConfigurationSection& s) { s._identifier = "Other"; },
      [](__KVRConfigurationSection& s) { s._isMutable = false; },
      [](__KVRConfigurationSection& s) { s._descriptions[2] = "Another ratio"; },
      [](__KVRConfigurationSection& s) { s._extraAttributes[1] = {}; },
      [](__KVRConfigurationSection& s) { s._isReadOnly[2] = true; },
      [](__KVRConfigurationSection& s) { s._aliases["extra"] = 2; },
      [](__KVRConfigurationSection& s) { s._names[3] = "color"; },
      [](__KVRConfigurationSection& s) { s._requiredItems.insert(3); },
      [](__KVRConfigurationSection& s) { s._booleanValues.at(0)._isSet = true; },
      [](__KVRConfigurationSection& s) { s._stringListValues.at(4)._value[0] = "u"; },
  };
  for (Change change : changes) {
    __KVRConfigurationSection copy = _section;
    change(copy);
    EXPECT_NE(copy, _section);
  }
  __KVRConfigurationSection nan = _section;
  // NaN is not equal to itself, so a section that holds one differs even from itself. This also
  // rules out a comparison that returns early when both sides are the same object.
  nan._floatValues.at(2)._value = std::numeric_limits<double>::quiet_NaN();
  EXPECT_NE(nan, nan);
}

TEST(SectionOrder, RegistrationOrderDoesNotMatterToEquality) {
  // Both sections get the same two items in opposite order; items are stored by key, so the order
  // of registration leaves no mark on the result.
  __KVRConfigurationSection a("X", true);
  a.addItem(a._floatValues, 1, "one", "", 1.0, false, true, {});
  a.addItem(a._booleanValues, 2, "two", "", true, false, true, {});
  __KVRConfigurationSection b("X", true);
  b.addItem(b._booleanValues, 2, "two", "", true, false, true, {});
  b.addItem(b._floatValues, 1, "one", "", 1.0, false, true, {});
  EXPECT_EQ(a, b);
}

}  // namespace
