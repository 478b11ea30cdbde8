/*
 * Checks the text, tag and priority of logged lines, the level threshold, and how a method name is
 * cut out of a compiler signature. A test opens a LogCapture with a threshold, calls log or a
 * macro, and reads the lines the capture collected. Table tests open a new capture per case, so
 * each case counts only its own lines.
 */
#include "foundation/log.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "log_capture.h"

namespace KVR {

// Outside the anonymous namespace so both compilers give the same method name.
void logFromNamedFunction(int value) { KVR_LOG_WARNING("kept %d", value); }

namespace {

using test::LogCapture;

// An empty capture fails the check but yields an empty string, because front() on an empty vector
// is undefined.
std::string onlyLine(const LogCapture& capture) {
  auto lines = capture.lines();
  EXPECT_EQ(lines.size(), 1u);
  return lines.empty() ? std::string() : lines.front().text;
}

// Everything after the 24-character timestamp and its blank.
std::string afterTimestamp(const std::string& line) { return line.size() > 25 ? line.substr(25) : line; }

TEST(Log, LineHasTimestampMarkerMethodLineLevelAndMessage) {
  LogCapture capture(LogLevel::Verbose);
  log(LogLevel::Verbose, "void __KVRConfigurationManager::updateAndAdvertiseGlobalConfiguration()", 204,
      "Global configuration is updated", false);
  auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].tag, "K++");
  EXPECT_EQ(lines[0].priority, 2);
  // The pattern has a fixed width: 10 characters of date, a blank, 8 of time and 5 of zone offset
  // make the 24 that are cut off.
  EXPECT_TRUE(std::regex_match(lines[0].text.substr(0, 24),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d[+-]\d{4})")))
      << lines[0].text;
  EXPECT_EQ(afterTimestamp(lines[0].text),
            "[K++][__KVRConfigurationManager::updateAndAdvertiseGlobalConfiguration:204]"
            "[\U0001F4ACverbose] Global configuration is updated");
}

TEST(Log, EachLevelHasItsNameAndPriority) {
  struct Case {
    LogLevel level;
    int priority;
    const char* name;
  };
  // Unnamed has a priority but no name, so its line shows an empty pair of brackets.
  const Case cases[] = {
      {LogLevel::Verbose, 2, "\U0001F4ACverbose"}, {LogLevel::Debug, 3, "\U0001F41Bdebug"},
      {LogLevel::Info, 4, "\u2139\uFE0Finfo"},     {LogLevel::Warning, 5, "\u26A0\uFE0FWARNING"},
      {LogLevel::Error, 6, "\u203C\uFE0FERROR"},   {LogLevel::Unnamed, 7, ""},
  };
  for (const auto& c : cases) {
    LogCapture capture(LogLevel::Verbose);
    log(c.level, "f()", 1, "m", false);
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].priority, c.priority);
    EXPECT_EQ(afterTimestamp(lines[0].text), std::string("[K++][f:1][") + c.name + "] m");
  }
}

TEST(Log, ThresholdFiltersAllButDebug) {
  struct Case {
    LogLevel threshold;
    LogLevel level;
    bool written;
  };
  // Debug passes whatever the threshold is. Other levels pass when they are at or above it, so a
  // threshold of Unnamed drops Error but still writes Unnamed.
  const Case cases[] = {
      {LogLevel::Info, LogLevel::Verbose, false}, {LogLevel::Info, LogLevel::Debug, true},
      {LogLevel::Info, LogLevel::Info, true},     {LogLevel::Info, LogLevel::Warning, true},
      {LogLevel::Info, LogLevel::Error, true},    {LogLevel::Unnamed, LogLevel::Error, false},
      {LogLevel::Unnamed, LogLevel::Debug, true}, {LogLevel::Unnamed, LogLevel::Unnamed, true},
  };
  for (const auto& c : cases) {
    LogCapture capture(c.threshold);
    log(c.level, "f()", 1, "m", false);
    EXPECT_EQ(capture.lines().size(), c.written ? 1u : 0u)
        << "threshold " << static_cast<int>(c.threshold) << " level " << static_cast<int>(c.level);
  }
  {
    LogCapture capture(LogLevel::Verbose);
    // Set after the capture is built, because the capture applies its own argument as the
    // threshold. At 6 even Unnamed is dropped, and the single line counted below is the Debug one.
    loggerLevel = 6;
    log(LogLevel::Unnamed, "f()", 1, "m", false);
    log(LogLevel::Debug, "f()", 1, "m", false);
    EXPECT_EQ(capture.lines().size(), 1u);
  }
}

TEST(Log, MethodNameFromSignature) {
  struct Case {
    const char* signature;
    const char* method;
  };
  // The name runs from behind the last blank found to the first parenthesis found, or to the end
  // of the text if there is none. In "void (anonymous namespace)::f()" the parenthesis right after
  // the first blank is skipped, the next blank moves the start to "namespace", and the parenthesis
  // after f ends the name.
  const Case cases[] = {
      {"foo(int)", "foo"},
      {"void foo", "foo"},
      {"noParentheses", "noParentheses"},
      {"std::map<int, std::string> __KVRA::b(const int &)", "__KVRA::b"},
      {"auto __KVRSerialDispatchQueue::__KVRSerialDispatchQueue(const std::string &)::"
       "(anonymous class)::operator()() const",
       "__KVRSerialDispatchQueue::__KVRSerialDispatchQueue"},
      {"", ""},
      // The scan resumes at the second character after a blank, so that character is never examined.
      {"a  b(x)", " b"},
      {"void (anonymous namespace)::f()", "namespace)::f"},
      {" lead(x)", "lead"},
      {"trailing ", ""},
  };
  for (const auto& c : cases) {
    LogCapture capture(LogLevel::Verbose);
    log(LogLevel::Info, c.signature, 7, "m", false);
    EXPECT_EQ(afterTimestamp(onlyLine(capture)), std::string("[K++][") + c.method + ":7][\u2139\uFE0Finfo] m")
        << c.signature;
  }
}

TEST(Log, NullMessageEndsAfterLevel) {
  LogCapture capture(LogLevel::Verbose);
  // A null message is allowed: the line keeps the blank after the level and ends there.
  log(LogLevel::Error, "f()", 3, nullptr, false);
  EXPECT_EQ(afterTimestamp(onlyLine(capture)), "[K++][f:3][\u203C\uFE0FERROR] ");
}

TEST(Log, JavaMessagesCarryTheJavaMarkerButTheSameTag) {
  LogCapture capture(LogLevel::Verbose);
  log(LogLevel::Warning, "Klog.w()", 0, "from java", true);
  auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].tag, "K++");
  EXPECT_EQ(afterTimestamp(lines[0].text), "[K][Klog.w:0][\u26A0\uFE0FWARNING] from java");
}

TEST(Log, FormatMessageKeepsAtMost4094Characters) {
  char buffer[kLogMessageBufferSize];
  std::string longText(5000, 'x');
  formatMessage(buffer, "%s", longText.c_str());
  EXPECT_EQ(std::string(buffer).size(), 4094u);
  // Reuses the buffer still full of x, so the exact match also shows that the shorter text is
  // properly ended.
  formatMessage(buffer, "id=%d name=%s", 5, "a");
  EXPECT_STREQ(buffer, "id=5 name=a");
}

TEST(Log, MacroPassesTheCallersSignatureAndFilteredMessagesAreNotFormatted) {
  LogCapture capture(LogLevel::Info);
  int formatted = 0;
  // Counts how often a macro argument is evaluated. The dropped verbose message leaves it at 0, so
  // side effects in the arguments of a filtered message do not happen.
  auto count = [&formatted] { return ++formatted; };
  KVR_LOG_VERBOSE("dropped %d", count());
  EXPECT_EQ(formatted, 0);
  logFromNamedFunction(count());
  EXPECT_EQ(formatted, 1);
  // The match stops at the colon so that moving the function to another line does not break it.
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "[K++][KVR::logFromNamedFunction:"));
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "] kept 1"));
}

}  // namespace
}  // namespace KVR
