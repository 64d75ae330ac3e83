#include <gtest/gtest.h>

#include "Runtime/ProcessState/CommandLine.h"
#include "Runtime/ProcessState/CopyBuffer.h"
#include "Runtime/ProcessState/PreferenceStore.h"
#include "Runtime/ProcessState/UserAuthorization.h"

namespace
{
typedef std::vector<std::string> Strings;

class RecordingOperation : public UserAuthorizationOperation
{
public:
    void RunCompletionCallbacks() override { m_Log += m_Released ? "late-complete;" : "complete;"; }
    void Release() override
    {
        m_Log += "release;";
        m_Released = true;
    }
    std::string m_Log;
    bool m_Released = false;
};
}  // namespace

TEST(CommandLine, OptionsAndTheirValues)
{
    const char* argv[] = {"/bin/game", "-BatchMode", "-logFile", "a.txt", "b.txt", "-quit", "-logfile", "c.txt"};
    InitializeCommandLine(8, argv);
    EXPECT_TRUE(HasCommandLineOption("batchmode"));
    EXPECT_TRUE(HasCommandLineOption("QUIT"));
    EXPECT_FALSE(HasCommandLineOption("automated"));
    EXPECT_FALSE(HasCommandLineOption("bin/game"));
    EXPECT_TRUE(IsBatchMode());
    EXPECT_FALSE(IsInteractiveRun());
    EXPECT_EQ(GetCommandLineValues("logfile"), (Strings{"a.txt", "b.txt"}));
    EXPECT_EQ(GetCommandLineValues("quit"), Strings{});
    EXPECT_EQ(GetCommandLineValues("missing"), Strings{});
    EXPECT_EQ(GetFirstCommandLineValue("logfile"), "a.txt");
    EXPECT_EQ(GetFirstCommandLineValue("batchmode"), "");

    const char* automated[] = {"game", "-automated"};
    InitializeCommandLine(2, automated);
    EXPECT_TRUE(IsAutomatedRun());
    EXPECT_FALSE(IsInteractiveRun());

    const char* plain[] = {"game", "-x"};
    InitializeCommandLine(2, plain);
    EXPECT_TRUE(IsInteractiveRun());
    InitializeCommandLine(0, plain);
    EXPECT_FALSE(HasCommandLineOption("x"));
    InitializeCommandLine(-3, plain);
    EXPECT_FALSE(HasCommandLineOption("x"));
    EXPECT_EQ(GetCommandLineValues("x"), Strings{});
}

TEST(Preferences, WordsAndInstalledStore)
{
    SetPreferenceBool("fast", true);
    EXPECT_EQ(GetPreferenceString("fast"), "yes");
    EXPECT_TRUE(GetPreferenceBool("fast", false));
    SetPreferenceBool("fast", false);
    EXPECT_EQ(GetPreferenceString("fast"), "no");
    EXPECT_FALSE(GetPreferenceBool("fast", true));

    const std::pair<const char*, bool> others[] = {{"Yes", false}, {"YES", false}, {"1", false}, {"", false}};
    for (const auto& other : others)
    {
        SetPreferenceString("odd", other.first);
        EXPECT_EQ(GetPreferenceBool("odd", false), false) << other.first;
        EXPECT_EQ(GetPreferenceBool("odd", true), true) << other.first;
    }
    EXPECT_EQ(GetPreferenceString("never-set"), "");
    EXPECT_TRUE(GetPreferenceBool("never-set", true));

    InMemoryPreferenceStore shellStore;
    SetPreferenceStore(&shellStore);
    EXPECT_EQ(GetPreferenceString("odd"), "");
    SetPreferenceString("name", "value");
    EXPECT_EQ(shellStore.ReadPreference("name", "none"), "value");
    SetPreferenceStore(nullptr);
    EXPECT_EQ(GetPreferenceString("name"), "");
    EXPECT_EQ(GetPreferenceString("odd"), "");
    EXPECT_TRUE(GetPreferenceBool("odd", true));
}

TEST(Preferences, IntegersOnlyFromWholeNumbers)
{
    const std::pair<const char*, int> cases[] = {
        {"9", 9}, {"-2", -2}, {"+4", 4}, {"2147483647", 2147483647},
        // Anything that is not a whole number within 32 bits gives the default.
        {"2.5", 77}, {"high", 77}, {"", 77}, {"-", 77}, {"3x", 77}, {"2147483648", 77},
    };
    for (const auto& entry : cases)
    {
        SetPreferenceString("level", entry.first);
        EXPECT_EQ(GetPreferenceInt("level", 77), entry.second) << entry.first;
    }
    SetPreferenceInt("level", -15);
    EXPECT_EQ(GetPreferenceString("level"), "-15");
    EXPECT_EQ(GetPreferenceInt("missing", 3), 3);
}

TEST(ProcessState, CopyBufferAndAuthorizationReplies)
{
    EXPECT_EQ(GetCopyBuffer(), "");
    SetCopyBuffer("copied");
    EXPECT_EQ(GetCopyBuffer(), "copied");

    UserAuthorizationState& state = GetUserAuthorizationState();
    EXPECT_EQ(state.grantedKinds, 3u);
    EXPECT_EQ(state.pendingKinds, 0u);

    state.grantedKinds = 0;
    state.pendingKinds = 2;
    RecordingOperation operation;
    state.pendingOperation = &operation;
    ReplyToUserAuthorization(false, true);
    EXPECT_EQ(state.grantedKinds, 0u);
    EXPECT_EQ(state.pendingKinds, 0u);
    EXPECT_EQ(state.pendingOperation, nullptr);
    EXPECT_EQ(operation.m_Log, "complete;release;");

    state.pendingKinds = 1;
    ReplyToUserAuthorization(true, false);
    EXPECT_EQ(state.grantedKinds, 1u);
    EXPECT_EQ(operation.m_Log, "complete;release;");
    state.grantedKinds = 3;
}
