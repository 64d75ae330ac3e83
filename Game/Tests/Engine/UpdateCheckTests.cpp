// The update check over configuration texts of the tests' own, a progress store in a temporary
// folder, a clock that stands still until a test moves it and a device system of "Linux 6.1".
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Game/Framework/GameConfig.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/UpdateAgent.h"
#include "Game/Levels/UpdateCheck.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Platform/Managed/Time/DateTime.h"
#include "Runtime/Settings/ShellSystemInfo.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"

namespace updatechecktests
{
using Game::ProgressStore;
using Game::UpdateCheck;
using managed::DateTime;
using managed::Ref;
using managed::String;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// 2026-03-01 12:00:00 UTC.
const int64_t kStartTicks = DateTime::FromDate(2026, 3, 1, 12, 0, 0, 0, managed::DateTimeKind::Utc).m_Ticks;
int64_t g_Ticks = 0;
int64_t TestClock() { return g_Ticks; }

// Pins each input of the evaluation: time, device system, progress file and installed version.
// Evaluate takes the text, returns the status and writes the deadline record, while the getters
// read what it left behind, so the order of calls within a test matters.
class UpdateCheckTest : public ::testing::Test
{
protected:
    UpdateCheckTest()
    {
        gametest::StartGameScripts();
        g_Ticks = kStartTicks;
        DateTime::SetClock(&TestClock);
        ShellSystemInfoHooks hooks;
        hooks.getOperatingSystem = [] { return std::string("Linux 6.1"); };
        SetShellSystemInfoHooks(hooks);
        ProgressStore::OpenStore(S(m_Folder.File("progress.dat")));
        // Clears the status and deadline held in memory by an earlier test; the newly opened store
        // does not do that.
        UpdateCheck::Reset();
        Game::GameConfig::Current()->StringB = S("1.2.0");
    }
    ~UpdateCheckTest() override
    {
        auto config = Game::GameConfig::Current();
        config->StringB = nullptr;
        // TestTimings and FlagD are switched on by single tests. The configuration object is
        // shared, so they are cleared here for all of them.
        config->TestTimings = false;
        config->FlagD = false;
        UpdateCheck::Reset();
        SetShellSystemInfoHooks(ShellSystemInfoHooks());
        DateTime::SetClock(nullptr);
        ProgressStore::Store = nullptr;
    }
    // The clock moves by this call alone, so remaining seconds can be compared exactly.
    static void AdvanceSeconds(int64_t seconds) { g_Ticks += seconds * managed::TimeSpan::TicksPerSecond; }
    static bool HasDeadlineRecord()
    {
        return ProgressStore::HasKey(S(Game::UpdateAgent::kDeadlineKey), ProgressStore::LocalStore, nullptr);
    }
    // The caller's extra text has to bring its own leading comma: ", graceInterval: 48" lands
    // directly behind the required version.
    static std::string Config(const std::string& latest, const std::string& required, const std::string& more = "")
    {
        return "{updateCheck: true, latestVersion: " + latest + ", requiredVersion: " + required + more + "}";
    }

    testsupport::TempDirectory m_Folder;
    LogMessageCapture m_Log;
};

TEST_F(UpdateCheckTest, VersionTextsParseOnlyWithThreeParts)
{
    // A version packs as major * 10000 + minor * 100 + patch, so 2.10.3 gives 20000 + 1000 + 3 =
    // 21003. A part that is no number counts as 0, a count of parts other than three gives 0 for
    // the whole, and so does 300000.0.0, whose 3000000000 does not fit an int32_t.
    const std::pair<const char*, int32_t> cases[] = {
        {"1.2.0", 10200}, {"1.2.x", 10200}, {"1.2", 0},   {"1.2.3.4", 0}, {"", 0},
        {" 2 . 10 . 3 ", 21003}, {"300000.0.0", 0}, {"-1.0.0", -10000},
        {"1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(UpdateCheck::ParseVersion(S(text)), expected) << text;
    EXPECT_EQ(UpdateCheck::ParseVersion(nullptr), 0);
    EXPECT_EQ(UpdateCheck::VersionToInt(1, 3, 0), 10300);
}

TEST_F(UpdateCheckTest, ANewerVersionIsOptionalAndClearsAnOldDeadline)
{
    // A deadline long past, which would make a required update mandatory. This update is optional,
    // so the record is removed and the grace interval in the text creates no new one.
    ProgressStore::SetString(S(Game::UpdateAgent::kDeadlineKey), S("01/01/2020 00:00:00"), ProgressStore::LocalStore);
    EXPECT_EQ(UpdateCheck::Evaluate(S(Config("1.3.0", "1.0.0", ", graceInterval: 48"))), 1);
    EXPECT_EQ(UpdateCheck::GetStatus(), 1);
    EXPECT_FALSE(HasDeadlineRecord());
    EXPECT_EQ(UpdateCheck::Evaluate(S(Config("1.2.0", "1.0.0"))), 0) << "up to date";
}

TEST_F(UpdateCheckTest, ARequiredVersionGetsItsGracePeriodOnceAndIsMandatoryAfterIt)
{
    // Latest and required are both above the installed 1.2.0, and the interval counts in hours, so
    // the first evaluation stores a deadline 7200 seconds ahead.
    const std::string text = Config("1.3.0", "1.3.0", ", graceInterval: 2");
    EXPECT_EQ(UpdateCheck::Evaluate(S(text)), 2);
    ASSERT_TRUE(HasDeadlineRecord());
    EXPECT_EQ(UpdateCheck::GetSecondsUntilDeadline(), 2 * 3600);

    // The deadline stays where the first configuration put it.
    AdvanceSeconds(3600);
    // Evaluating again must not extend the period: 7200 - 3600 leaves 3600, where a renewed
    // deadline would give 7200 again.
    EXPECT_EQ(UpdateCheck::Evaluate(S(text)), 2);
    EXPECT_EQ(UpdateCheck::GetSecondsUntilDeadline(), 3600);

    // In total 7201 seconds have passed, one more than the period. The remainder is held at 0 and
    // the status moves from 2 to 3.
    AdvanceSeconds(3601);
    EXPECT_EQ(UpdateCheck::GetSecondsUntilDeadline(), 0) << "never below 0";
    EXPECT_EQ(UpdateCheck::Evaluate(S(text)), 3);

    // A restart reads the stored deadline back.
    UpdateCheck::Reset();
    // With the memory cleared, 3 can come from the stored record alone; a newly granted period
    // would give 2.
    EXPECT_EQ(UpdateCheck::Evaluate(S(text)), 3);
}

TEST_F(UpdateCheckTest, TestTimingsCountTheGraceIntervalInSeconds)
{
    Game::GameConfig::Current()->TestTimings = true;
    // Read as hours, 90 would leave 324000 seconds.
    EXPECT_EQ(UpdateCheck::Evaluate(S(Config("1.3.0", "1.3.0", ", graceInterval: 90"))), 2);
    EXPECT_EQ(UpdateCheck::GetSecondsUntilDeadline(), 90);
}

// Without a grace interval the deadline is not an hour in the past: the update waits in its grace
// period until a configuration gives one.
TEST_F(UpdateCheckTest, WithoutAGraceIntervalARequiredUpdateIsNotMandatoryAtOnce)
{
    EXPECT_EQ(UpdateCheck::Evaluate(S(Config("1.3.0", "1.3.0"))), 2);
    EXPECT_FALSE(HasDeadlineRecord());
    // No deadline is reported as the largest int, so a caller that compares remaining seconds does
    // not take it for expired.
    EXPECT_EQ(UpdateCheck::GetSecondsUntilDeadline(), std::numeric_limits<int32_t>::max());
    // An explicit 0 differs from a missing interval: the deadline is the present moment, and
    // reaching it already counts as past.
    EXPECT_EQ(UpdateCheck::Evaluate(S(Config("1.3.0", "1.3.0", ", graceInterval: 0"))), 3) << "0 hours from now";
    EXPECT_TRUE(HasDeadlineRecord());
}

TEST_F(UpdateCheckTest, ADeviceBelowTheMinimumSystemIsUpToDate)
{
    // The device reports 6.1, below 6.2.0. Without that limit the same versions and interval would
    // give 2.
    EXPECT_EQ(UpdateCheck::Evaluate(S(Config("1.3.0", "1.3.0", ", graceInterval: 2, minOsVersion: 6.2.0"))), 0);
    EXPECT_TRUE(UpdateCheck::IsOsAtLeast(S("6.1")));
    EXPECT_TRUE(UpdateCheck::IsOsAtLeast(S("")));
    EXPECT_FALSE(UpdateCheck::IsOsAtLeast(S("7")));
    // The third part decides: 6.1.1 is above the device's two-part 6.1.
    EXPECT_FALSE(UpdateCheck::IsOsAtLeast(S("6.1.1.9")));
}

TEST_F(UpdateCheckTest, TextsWithoutAUsableConfigurationGiveMinusOne)
{
    // In order: no braces, nothing between them, braces in the wrong order, a version of two
    // parts, a switch that is no boolean, and a pair with a second colon.
    const char* cases[] = {
        "updateCheck: true",
        "{}",
        "} updateCheck: true {",
        "{updateCheck: true, latestVersion: 1.3, requiredVersion: 1.0.0}",
        "{updateCheck: maybe, latestVersion: 1.3.0, requiredVersion: 1.0.0}",
        "{updateCheck: true: yes, latestVersion: 1.3.0, requiredVersion: 1.0.0}",
    };
    for (const char* text : cases)
    {
        // Each text starts from a cleared state, so its -1 does not depend on the text before it.
        UpdateCheck::Reset();
        EXPECT_EQ(UpdateCheck::Evaluate(S(text)), -1) << text;
    }
    // A known status is set first to show that the returned -1 is not stored when the text is
    // empty or null.
    UpdateCheck::SetStatus(1);
    EXPECT_EQ(UpdateCheck::Evaluate(S("")), -1);
    EXPECT_EQ(UpdateCheck::Evaluate(nullptr), -1);
    EXPECT_EQ(UpdateCheck::GetStatus(), 1) << "an empty text changes nothing";
}

TEST_F(UpdateCheckTest, KeysAndValuesAreTrimmedUnknownOnesIgnoredAndLaterPairsWin)
{
    const std::string text =
        "junk {  ageQueryCancellable : FALSE ,genderOptional:false, colour: red, noColon, updateCheck: true,"
        " latestVersion: 1.0.0, latestVersion: 2.0.0 , requiredVersion:1.0.0 } trailing }";
    // The later latestVersion 2.0.0 gives 20000 against the installed 10200, hence 1; the earlier
    // 1.0.0 would have given 0.
    EXPECT_EQ(UpdateCheck::Evaluate(S(text)), 1);
    EXPECT_EQ(UpdateCheck::GetLatestVersion()->ToUtf8(), "2.0.0");
    EXPECT_FALSE(UpdateCheck::IsAgeQueryCancellable());
    EXPECT_TRUE(UpdateCheck::IsGenderRequired());
}

TEST_F(UpdateCheckTest, HugeOrMalformedGraceIntervalsStayInsideTheCalendar)
{
    // That many hours is about 245000 years, beyond the last date a DateTime can hold. The
    // deadline is capped, and the remaining seconds are capped at the largest int.
    EXPECT_EQ(UpdateCheck::Evaluate(S(Config("1.3.0", "1.3.0", ", graceInterval: 2147483647"))), 2);
    EXPECT_EQ(UpdateCheck::GetSecondsUntilDeadline(), std::numeric_limits<int32_t>::max());
    // The far deadline would otherwise be kept and the next evaluation would return 2 whatever its
    // interval.
    ProgressStore::DeleteKey(S(Game::UpdateAgent::kDeadlineKey), ProgressStore::LocalStore);
    EXPECT_EQ(UpdateCheck::Evaluate(S(Config("1.3.0", "1.3.0", ", graceInterval: 99999999999"))), 3)
        << "a value that is no int reads as 0";
    ProgressStore::SetString(S(Game::UpdateAgent::kDeadlineKey), S("not a date"), ProgressStore::LocalStore);
    UpdateCheck::Reset();
    EXPECT_EQ(UpdateCheck::Evaluate(S(Config("1.3.0", "1.3.0", ", graceInterval: 5"))), 2)
        << "a stored deadline that does not parse leaves none";
}

TEST_F(UpdateCheckTest, TheDebugPanelsOverrideForcesTheStatusOnceInADevelopmentBuild)
{
    Game::GameConfig::Current()->FlagD = true;
    ProgressStore::SetInt(S(UpdateCheck::kUpdateStatusOverrideKey), 3, ProgressStore::LocalStore);
    // By its versions this configuration gives 1, so the 3 comes from the override.
    EXPECT_EQ(UpdateCheck::Evaluate(S(Config("1.3.0", "1.0.0"))), 3);
    EXPECT_EQ(UpdateCheck::GetSecondsUntilDeadline(), 60);
    // Reading the override consumes it, which is why the same text evaluates to 1 on the next
    // call.
    EXPECT_FALSE(ProgressStore::HasKey(S(UpdateCheck::kUpdateStatusOverrideKey), ProgressStore::LocalStore, nullptr));
    EXPECT_EQ(UpdateCheck::Evaluate(S(Config("1.3.0", "1.0.0"))), 1);
}

}  // namespace updatechecktests
