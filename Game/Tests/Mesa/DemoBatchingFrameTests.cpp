// The demo's contraption level in the whole player on Mesa, without the static mesh batcher it
// holds: the game paused and the goal marker's spinner (which turns in real time) stopped, so that
// its frames stand still; then the batcher made,
// whose pass combines the bushes' two fills and two rims into one mesh per material. The frame
// after the pass is the frame before it byte for byte, with fewer draw calls in the device's
// statistics (each piece is too large for the device's dynamic batching, so it was a draw of its own).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/RealtimeSpinner.h"
#include "Game/Levels/StaticMeshBatcher.h"
#include "Game/Utility/SpriteAtlas.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/GameObject.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"

namespace demobatchingframetests
{
// The level's description with its text and JSON files named by absolute paths (the player compiles a copy
// in a folder of its own) and without its batcher object.
std::string DemoWithoutBatcher()
{
    const std::string path = LEVEL_DESCRIPTION;
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    for (const std::string key : {"\"textFile\": \"", "\"jsonFile\": \""})
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
            if (text[at + key.size()] != '/')
                text.insert(at + key.size(), folder);
    const size_t batcher = text.find("{\"name\": \"Batcher\"");
    EXPECT_NE(batcher, std::string::npos) << "the level holds a batcher";
    if (batcher != std::string::npos)
        text.erase(text.rfind('\n', batcher) + 1, text.find('\n', batcher) - text.rfind('\n', batcher));
    return text;
}

// The game's statics that outlive a player in this process: the singletons and the pause.
void ForgetEarlierPlayers()
{
    Game::SpriteAtlas::instance = nullptr;
    Game::StaticMeshBatcher::instance = nullptr;
    Game::TimeScaleControl::instance = nullptr;
    Game::TimeScaleControl::paused = Game::TimeScaleControl::suspended = Game::TimeScaleControl::pausedBeforeSuspend = false;
}

class DemoBatchingFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { ForgetEarlierPlayers(); }
    void TearDown() override { ForgetEarlierPlayers(); }
};

TEST_F(DemoBatchingFrameTest, TheBatchersPassLeavesThePausedFrameByteForByteWithFewerDrawCalls)
{
    SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
    mesaplayer::Options options;
    options.width = 960;
    options.height = 640;
    mesaplayer::MesaPlayer player(options);
    std::string error;
    ASSERT_TRUE(player.Compile(DemoWithoutBatcher(), error)) << error;
    if (!player.Start(error))
        GTEST_SKIP() << error;

    // Paused as the pause button pauses it (the managers a tap goes through are spawned once a process).
    player.Step(15);
    Game::TimeScaleControl::SetPaused(true);
    player.Step(2);
    const auto spinners = ZelvoEngine::Object::FindObjectsOfType<Game::RealtimeSpinner>();
    ASSERT_TRUE(spinners && spinners->GetLength() > 0);
    for (int32_t i = 0; i < spinners->GetLength(); ++i)
        (*spinners)[i]->set_enabled(false);
    player.Step(1);
    const mesaplayer::Frame paused = player.LastFrame();
    player.Step(1);
    const mesaplayer::Frame before = player.LastFrame();
    const int drawsBefore = player.LastFrameDrawCalls();
    ASSERT_TRUE(before.rgba == paused.rgba) << "the paused frames stand still";
    ASSERT_GT(drawsBefore, 0);
    ASSERT_TRUE(ZelvoEngine::GameObject::Find(managed::String::FromUtf8("BushA")));

    ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Batcher"))->AddComponent<Game::StaticMeshBatcher>();
    player.Step(1);
    const mesaplayer::Frame after = player.LastFrame();
    EXPECT_FALSE(ZelvoEngine::GameObject::Find(managed::String::FromUtf8("BushA"))) << "the pieces went into the batch";
    EXPECT_TRUE(after.rgba == before.rgba) << "the frame after the pass is the frame before it";
    const int drawsAfter = player.LastFrameDrawCalls();
    RecordProperty("drawCallsBefore", drawsBefore);
    RecordProperty("drawCallsAfter", drawsAfter);
    EXPECT_GT(drawsAfter, 0);
    EXPECT_LT(drawsAfter, drawsBefore) << "one draw for both fills and one for both rims";

    // A frame later unused assets are released; nothing seen changes.
    player.Step(2);
    EXPECT_TRUE(player.LastFrame().rgba == before.rgba);
    EXPECT_EQ(player.LastFrameDrawCalls(), drawsAfter);
}
}  // namespace demobatchingframetests
