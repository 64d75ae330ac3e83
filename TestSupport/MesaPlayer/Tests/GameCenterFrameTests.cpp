// The social platform end to end in the player: a script behaviour signs in through the facade,
// reports an achievement and a score and loads the board, each answer arriving once over the
// player's frames; a second player, started in another process on the same store file, loads that
// achievement and score back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/GameCenterBridge.h"
#include "Platform/PlayerServices/PlayerServices.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Platform/GameCenterPlatform.h"
#include "ScriptApi/Platform/ScoreBoard.h"
#include "ScriptApi/Platform/ScriptApiPlatform.h"
#include "ScriptApi/Platform/SocialFacade.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/RequireGL.h"
#include "TestSupport/TempDirectory.h"

namespace gamecenterframetests
{
namespace ze = ZelvoEngine;
namespace social = ZelvoEngine::SocialPlatforms;
using managed::Ref;
constexpr const char* kAssembly = "GameCenterFrameTestScripts.dll";
// Names the store file of the first player to the second.
constexpr const char* kStoreVariable = "GAME_CENTER_FRAME_TEST_STORE";

Ref<managed::String> Text(const char* text) { return managed::String::FromUtf8(text); }

// Signs in, then either reports (an achievement at 50 percent, a score) and loads the board, or
// loads back what was reported; every answer is written down as it comes.
class SocialPlay : public ze::MonoBehaviour
{
    MANAGED_CLASS(SocialPlay, ze::MonoBehaviour)
public:
    static bool s_LoadBack;
    static std::vector<std::string> s_Heard;

    void Start()
    {
        social::SocialFacade::get_localPlayer()->Authenticate(Completion([this](bool signedIn) {
            Hear(std::string("signed in ") + (signedIn ? "true" : "false"));
            if (signedIn)
                s_LoadBack ? LoadBack() : Report();
        }));
    }

private:
    Ref<social::CompletionCallback> Completion(std::function<void(bool)> then)
    {
        return social::CompletionCallback::FromCallable(this, std::move(then));
    }

    static void Hear(const std::string& answer) { s_Heard.push_back(answer); }

    void Report()
    {
        social::SocialFacade::ReportProgress(Text("first"), 50.0, Completion([this](bool reported) {
            Hear(std::string("progress ") + (reported ? "true" : "false"));
            social::SocialFacade::ReportScore(1234, Text("runs"), Completion([this](bool scored) {
                Hear(std::string("score ") + (scored ? "true" : "false"));
                LoadBoard();
            }));
        }));
    }

    void LoadBack()
    {
        social::SocialFacade::LoadAchievements(social::AchievementProgressCallback::FromCallable(
            this, [this](Ref<social::RecordArray<social::IAchievementProgress>> list) {
                for (int32_t i = 0; i < list->GetLength(); ++i)
                    Hear("achievement " + (*list)[i]->get_identifier()->ToUtf8() + " " +
                         std::to_string(static_cast<int>((*list)[i]->get_percentComplete())));
                LoadBoard();
            }));
    }

    void LoadBoard()
    {
        Ref<social::IScoreBoard> board = social::SocialFacade::CreateScoreBoard();
        board->set_category(Text("runs"));
        board->LoadScores(Completion([board](bool loaded) {
            std::string heard = std::string("board ") + (loaded ? "true" : "false");
            Ref<social::ScoreBoard> scores = managed::Cast<social::ScoreBoard>(Ref<managed::Object>(board));
            for (int32_t i = 0; i < scores->get_scores()->GetLength(); ++i)
                heard += " " + std::to_string((*scores->get_scores())[i]->get_value());
            Hear(heard);
        }));
    }
};
bool SocialPlay::s_LoadBack = false;
std::vector<std::string> SocialPlay::s_Heard;

managed::Image* OpenAssembly()
{
    // The engine classes these scripts use beyond those of the engine assembly's own loader.
    RegisterScriptApiPlatformClasses();
    RegisterScriptApiRenderingClasses();
    SocialPlay::StaticClass();
    return managed::Image::Get(kAssembly);
}

std::string Level()
{
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({kAssembly}) + "," +
           mesaplayer::ScriptEntry("play", "SocialPlay", kAssembly) + R"(],
    "gameObjects": [
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1]}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "play"}}}]}]},
  "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}

// Runs the player until the board has answered (or a generous number of frames has passed).
// Returns false, with the reason, when no player could start.
bool Play(std::string& error)
{
    SetScriptAssemblyLoader(kAssembly, &OpenAssembly);
    SocialPlay::s_Heard.clear();
    mesaplayer::MesaPlayer player;
    if (!player.Compile(Level(), error))
    {
        ADD_FAILURE() << error;
        return true;
    }
    if (!player.Start(error))
        return false;
    for (int frame = 0; frame < 200; ++frame)
    {
        if (playerservices::PlayerServices* services = playerservices::GetPlayerServices())
            services->WaitUntilIdle();
        player.Step();
        if (!SocialPlay::s_Heard.empty() && SocialPlay::s_Heard.back().rfind("board", 0) == 0)
            break;
    }
    return true;
}

class GameCenterFrameTest : public ::testing::Test
{
protected:
    GameCenterFrameTest() { Forget(); }
    ~GameCenterFrameTest() override { Forget(); }

    static void Forget()
    {
        ResetGameCenterBridge();
        social::SocialFacade::ResetService();
        social::GameCenter::GameCenterPlatform::ResetStaticState();
    }
};

TEST_F(GameCenterFrameTest, APlayerReportsAndLoadsItsBoardAndASecondPlayerLoadsItBack)
{
    // The process's own service: the default local one, in the application's folder.
    playerservices::ResetPlayerServices();
    SocialPlay::s_LoadBack = false;
    std::string error;
    if (!Play(error))
        STOP_WITHOUT_GL() << error;
    EXPECT_EQ(SocialPlay::s_Heard,
              (std::vector<std::string>{"signed in true", "progress true", "score true", "board true 1234"}));
    const std::string store = playerservices::GetPlayerServices()->GetStorePath();
    EXPECT_EQ(store, playerservices::DefaultStorePath());
    EXPECT_TRUE(std::filesystem::exists(store));

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    testsupport::TempDirectory folder;
    const testsupport::ProgramRun run = testsupport::RunProgram(
        {self, "--gtest_also_run_disabled_tests", "--gtest_filter=GameCenterFrameTest.DISABLED_LoadsBackWhatWasReported"},
        folder.Path(), {std::string(kStoreVariable) + "=" + store});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
    playerservices::ResetPlayerServices();
    // The next run of this test in the process starts without reports.
    std::filesystem::remove(store);
}

// The second player of the test above, in a process of its own.
TEST_F(GameCenterFrameTest, DISABLED_LoadsBackWhatWasReported)
{
    const char* store = std::getenv(kStoreVariable);
    ASSERT_NE(store, nullptr) << "run by the test above";
    playerservices::Settings settings;
    settings.storePath = store;
    playerservices::InstallPlayerServices(std::make_unique<playerservices::PlayerServices>(settings));
    SocialPlay::s_LoadBack = true;
    std::string error;
    ASSERT_TRUE(Play(error)) << error;
    EXPECT_EQ(SocialPlay::s_Heard, (std::vector<std::string>{"signed in true", "achievement first 50", "board true 1234"}));
    playerservices::ResetPlayerServices();
}
}  // namespace gamecenterframetests

MANAGED_REGISTER(gamecenterframetests::SocialPlay, gamecenterframetests::kAssembly, "", "SocialPlay")
{
    MANAGED_METHOD(Start);
}
