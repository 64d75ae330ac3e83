// The demo's contraption level in the whole player on Mesa, without the static mesh batcher it
// holds: the game paused and the goal marker's spinner (which turns in real time) stopped, so that
// its frames stand still; then the batcher made,
// whose pass combines the bushes' two fills and two rims into one mesh per material. The frame
// after the pass is the frame before it, with fewer draw calls in the device's statistics (each
// piece is too large for the device's dynamic batching, so it was a draw of its own). The combined
// mesh holds its vertices in world space, so the rasteriser may place a textured edge pixel one step
// off (seen after an earlier player in this process): a few pixels may differ by one step, no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
#include "TestSupport/RequireGL.h"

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

// Pixels whose channels differ at all, and those that differ by more than one step.
struct FrameDifference
{
    int differing = 0;
    int beyondOneStep = 0;
};

FrameDifference Compare(const mesaplayer::Frame& seen, const mesaplayer::Frame& expected)
{
    FrameDifference difference;
    if (seen.rgba.size() != expected.rgba.size())
    {
        difference.differing = difference.beyondOneStep = -1;
        return difference;
    }
    for (size_t i = 0; i < seen.rgba.size(); i += 4)
    {
        int most = 0;
        for (size_t c = 0; c < 4; ++c)
            most = std::max(most, std::abs(int(seen.rgba[i + c]) - int(expected.rgba[i + c])));
        difference.differing += most > 0;
        difference.beyondOneStep += most > 1;
    }
    return difference;
}

// A rounding step on a few edge pixels of the combined pieces, out of the bushes' thousands.
constexpr int kMostPixelsOneStepOff = 32;

class DemoBatchingFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { ForgetEarlierPlayers(); }
    void TearDown() override { ForgetEarlierPlayers(); }
};

TEST_F(DemoBatchingFrameTest, TheBatchersPassLeavesThePausedFrameWithinARoundingStepWithFewerDrawCalls)
{
    SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
    mesaplayer::Options options;
    options.width = 960;
    options.height = 640;
    mesaplayer::MesaPlayer player(options);
    std::string error;
    ASSERT_TRUE(player.Compile(DemoWithoutBatcher(), error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;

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
    const FrameDifference passed = Compare(after, before);
    EXPECT_EQ(passed.beyondOneStep, 0) << "the frame after the pass is the frame before it";
    EXPECT_LE(passed.differing, kMostPixelsOneStepOff) << "the frame after the pass is the frame before it";
    const int drawsAfter = player.LastFrameDrawCalls();
    RecordProperty("drawCallsBefore", drawsBefore);
    RecordProperty("drawCallsAfter", drawsAfter);
    EXPECT_GT(drawsAfter, 0);
    EXPECT_LT(drawsAfter, drawsBefore) << "one draw for both fills and one for both rims";

    // A frame later unused assets are released; nothing seen changes.
    player.Step(2);
    const FrameDifference released = Compare(player.LastFrame(), after);
    EXPECT_EQ(released.differing, 0) << "releasing the sources changes nothing seen";
    EXPECT_EQ(player.LastFrameDrawCalls(), drawsAfter);
}
}  // namespace demobatchingframetests
