/*
 * Tests the logging layer. writelog formats with brace fields and appends the result as is, while
 * writelog_direct passes text unformatted. Warnings open and close a line of their own. A C writer
 * callback takes the place of standard output until it is reset with null. A level callback
 * receives each message with its level: 0 for progress, 1 for warnings, 2 for notes, and the log
 * level drops the ones above it. Each test restores the writer, callback and level it changed, so
 * later tests start from the defaults.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "velkora/interface/writelog.h"
#include "velkora/platform/app/app_capi.h"
#include "support/ErrorStack.h"
#include "support/LogCapture.h"

namespace Velkora
{
namespace
{

TEST(Log, WritelogFormatsAndAppendsUnchanged)
{
    testing::LogCapture log;
    // Each field pads its value to the given width, left- or right-aligned. 3 becomes "3    " and
    // -2.5 becomes "-2.5000" in width 7.
    writelog("\n{:<5d}  {:<6.4e}   {:>7.4f}", 3, 1e-5, -2.5);
    writelog("\n{:<5s}|{}", std::string("ab"), "lit");
    // The braces stay literal because direct text is never formatted.
    writelog_direct("plain {} text");
    EXPECT_EQ(log.text(), "\n3      1.0000e-05   -2.5000\nab   |litplain {} text");
}

TEST(Log, DeprecationWarningIsOneLogLine)
{
    testing::LogCapture log;
    _warn_deprecated("Thing::old()", "Use Thing::fresh() instead.");
    EXPECT_EQ(log.text(), "Warning: Thing::old() is deprecated. Use Thing::fresh() instead.\n");
}

struct Collected
{
    std::string text;
    int calls = 0;
};

// userData must point to a Collected. Each call appends its text and counts one call.
void collect(const char* text, void* userData)
{
    auto* c = static_cast<Collected*>(userData);
    c->text += text;
    c->calls++;
}

TEST(Log, CCallerCanInstallAWriter)
{
    Collected c;
    ASSERT_EQ(app_setLogWriter(collect, &c), 0);
    writelog_direct("one ");
    writelog("{}", 2);
    // Resetting with null sends output back to standard output, and the collector then receives no
    // further calls.
    ASSERT_EQ(app_setLogWriter(nullptr, nullptr), 0);
    EXPECT_EQ(c.text, "one 2");
    EXPECT_EQ(c.calls, 2);

    ::testing::internal::CaptureStdout();
    writelog_direct("to stdout");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "to stdout");
    EXPECT_EQ(c.calls, 2);
}

struct Received
{
    std::vector<std::pair<int, std::string>> messages;
};

void receive(int level, const char* message, void* data)
{
    static_cast<Received*>(data)->messages.emplace_back(level, message);
}

TEST(Log, ACallbackReceivesEachMessageWithItsLevelAndTheLevelFiltersThem)
{
    Received r;
    // The default level is 1, warnings only.
    ASSERT_EQ(app_logLevel(), 1);
    ASSERT_EQ(app_setLogCallback(receive, &r), 0);
    writelog_direct("\nprogress");
    logWarning("a warning");
    logNote("a note"); // level 1: dropped
    ASSERT_EQ(app_setLogLevel(2), 0);
    logNote("another note");
    ASSERT_EQ(app_setLogLevel(0), 0);
    logWarning("dropped");
    writelog_direct("progress passes at every level");
    // A refused level leaves the previous level, 0, in place.
    EXPECT_EQ(app_setLogLevel(3), -1);
    EXPECT_EQ(testing::lastError(),
              "setLogLevel: The log level must be 0 (no messages), 1 (warnings) or 2 (warnings and notes), not 3.");
    EXPECT_EQ(app_logLevel(), 0);
    // Restoring level 1 and removing the callback leave the defaults for other tests.
    ASSERT_EQ(app_setLogLevel(1), 0);
    ASSERT_EQ(app_setLogCallback(nullptr, nullptr), 0);
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "\nprogress"}, {1, "a warning"}, {2, "another note"}, {0, "progress passes at every level"}};
    EXPECT_EQ(r.messages, expected);
}

TEST(Log, StandardOutputShowsEachMessageAsACompleteLineOfItsOwn)
{
    // Progress text ends mid-line; a warning starts a line of its own and
    // ends its own, so that what follows is not glued to it.
    ::testing::internal::CaptureStdout();
    writelog_direct("\nAttempt Newton solution");
    logWarning("t.dat, line 12: thermo data for species 'H' given again; the entry of line 8 is used.");
    logWarning("the second");
    writelog_direct("done\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\nAttempt Newton solution\nWarning: t.dat, line 12: thermo data for species 'H' given again; the "
              "entry of line 8 is used.\nWarning: the second\ndone\n");
    // A writer sees the same text.
    Collected c;
    ASSERT_EQ(app_setLogWriter(collect, &c), 0);
    writelog_direct("mid-line");
    logWarning("w");
    ASSERT_EQ(app_setLogWriter(nullptr, nullptr), 0);
    // Because the text before the warning ended mid-line, the warning starts with a newline.
    EXPECT_EQ(c.text, "mid-line\nWarning: w\n");
}

} // namespace
} // namespace Velkora
