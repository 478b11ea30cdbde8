/*
 * Checks how __KVRSqliteCondition splits a condition's text into a shape with placeholders and the
 * values to bind. A condition it takes apart yields a question mark in place of a literal and the
 * literal as a parameter; the others come back unchanged with no parameters. The two tests cover
 * these two outcomes.
 */
#include "storage/sqlite_condition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The parameters as text: integers in decimal, texts quoted.
std::string parameters(const __KVRSqliteCondition& condition) {
  std::string text;
  for (size_t i = 0; i < condition.parameterCount(); ++i) text += (i ? " " : "") + condition.parameter(i).toString();
  return text;
}

TEST(SqliteConditionTest, LiteralsComparedWithColumnsBecomeParameters) {
  struct Case {
    std::string text;
    std::string shape;
    std::string parameters;
  };
  // Spacing is evened out in the shape, a doubled quote becomes one in the bound value, and AND
  // inside quotes does not split. The largest 64-bit integer still becomes a parameter.
  const std::vector<Case> cases = {
      {"siteId=5", "siteId=?", "5"},
      {"key='it''s'", "key=?", "'it's'"},
      {"key=''", "key=?", "''"},
      {"siteId = -3 AND buildingId=0 AND  level =12", "siteId=? AND buildingId=? AND level=?", "-3 0 12"},
      {"id=9223372036854775807", "id=?", "9223372036854775807"},
      {"key='a AND b=1'", "key=?", "'a AND b=1'"},
  };
  for (const Case& c : cases) {
    const __KVRSqliteCondition condition(c.text);
    std::string shape;
    condition.appendShape(shape);
    EXPECT_EQ(shape, c.shape) << c.text;
    EXPECT_EQ(parameters(condition), c.parameters) << c.text;
  }
}

// Anything else, including literals that SQLite would not read as an integer or a text, stays as written.
TEST(SqliteConditionTest, OtherConditionsKeepTheirText) {
  // Five comparisons joined by AND stay as written, as does the lowest 64-bit integer. The string
  // with a zero byte needs its length of 9, or it would end after the a.
  const std::vector<std::string> texts = {
      "", "1", "1 ORDER BY id ASC", "id IN (1, 2)", "id=1 OR id=2", "id=05", "id=-0", "id=5.0", "id=0x10",
      "id=9223372036854775808", "id=-9223372036854775808", "id=-9223372036854775809", "key='open", "key='a'b",
      "key=CAST(X'00' AS TEXT)", "id==1", "id=1 AND", "id=1 and id=2", "id=1 AND id=2 AND id=3 AND id=4 AND id=5",
      std::string("key='a\0b'", 9), "\"id\"=1", "id=1; DELETE FROM items", "id=1 --", "id = - 1",
  };
  for (const std::string& text : texts) {
    const __KVRSqliteCondition condition(text);
    std::string shape;
    condition.appendShape(shape);
    EXPECT_EQ(shape, text);
    EXPECT_EQ(condition.parameterCount(), 0u) << text;
  }
}

}  // namespace
