// The feeding game's frame: the player run headless on an empty level in which the benchmark
// builds the feeding screen (a tray of 10 item slots, the character in its body, the prize holder)
// with the character changing expressions (idle expressions every few frames) and a feeding every
// second blending its size, against the same scene with the game's behaviours disabled, in the same
// run. Aim: the game adds at most 5% to the frame. Times are wall-clock.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Game/Contraption/CharacterFace.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/FeedingGame.h"
#include "Game/Utility/ItemTray.h"
#include "Game/Utility/ItemTraySlot.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "bench/EmptyLevelPlayer.h"

namespace
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
constexpr int kItems = 10;

Ref<GameObject> FeedObject(const char* name, const Ref<GameObject>& parent = nullptr)
{
    Ref<GameObject> object = GameObject::Create(String::FromUtf8(name));
    if (parent)
        object->get_transform()->set_parent(parent->get_transform());
    return object;
}

struct FeedingScene
{
    emptylevelplayer::Player player{"feeding-game-bench"};
    Ref<Game::FeedingGame> game;
    Ref<Game::ItemTray> tray;

    FeedingScene()
    {
        if (!player.shell->IsRunning())
            return;
        Game::ProgressStore::OpenStore(String::FromUtf8(player.folder + "/progress.dat"));
        Game::ProgressStore::SetItemsUsed(10);
        Ref<GameObject> body = FeedObject("Body");
        FeedObject("Character", body)->AddComponent<Game::CharacterFace>();
        Ref<GameObject> host = FeedObject("Feeding");
        host->SetActive(false);
        game = host->AddComponent<Game::FeedingGame>();
        game->prizeChance = 0;
        game->idleDelay = 0;
        game->idleMin = game->idleMax = 0.05f;
        game->gameData = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        game->gameData->feedableItems = managed::New<Game::GameDataRegistry::ItemList>();
        for (int i = 0; i < kItems; ++i)
        {
            Ref<Game::ConsumableItem> item = managed::New<Game::ConsumableItem>();
            item->name = item->stockKey = String::FromUtf8("item" + std::to_string(i));
            item->visualPrefab = FeedObject("Visual");
            game->gameData->feedableItems->Add(item);
            Game::ProgressStore::SetItemCount(item->stockKey, 1000000);
        }
        game->root = FeedObject("Root");
        tray = FeedObject("Tray", game->root)->AddComponent<Game::ItemTray>();
        game->slotPrefab = FeedObject("Slot");
        game->slotPrefab->AddComponent<Game::ItemTraySlot>();
        game->prizeHolder = FeedObject("Holder");
        FeedObject("Prize", game->prizeHolder);
        host->SetActive(true);
        player.shell->PresentOneFrame();
    }
    bool Ready() const { return game && tray && tray->slots->get_Count() == kItems; }
    void SetActive(bool active)
    {
        game->set_enabled(active);
        tray->set_enabled(active);
        for (int32_t i = 0; i < tray->slots->get_Count(); ++i)
            tray->slots->get_Item(i)->set_enabled(active);
    }
};

std::unique_ptr<FeedingScene>& TheSceneRun()
{
    static std::unique_ptr<FeedingScene> scene = std::make_unique<FeedingScene>();
    return scene;
}

void RunFrames(benchmark::State& state, bool active)
{
    FeedingScene& scene = *TheSceneRun();
    if (!scene.Ready())
    {
        state.SkipWithError("the feeding scene did not start");
        return;
    }
    scene.SetActive(active);
    int frame = 0;
    for (auto _ : state)
    {
        // A feeding every second (the first slot), blending the size while it is handled.
        if (active && ++frame % 60 == 0)
            scene.game->OnItemFed(scene.tray->slots->get_Item(0)->get_gameObject());
        scene.player.shell->PresentOneFrame();
    }
}

void BM_FeedingFrame(benchmark::State& state) { RunFrames(state, true); }
void BM_FeedingFrameInactive(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_FeedingFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FeedingFrameInactive)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace

// The player stops before the statics go.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Game::ProgressStore::Store = nullptr;
    TheSceneRun().reset();
    benchmark::Shutdown();
    return 0;
}
