/*
 * Prepares the building screen on a small grid and records its count announcements, then takes
 * down the static handlers the tests leave behind.
 */
#include "Game/Tests/BuildScreenTestSupport.h"

namespace buildscreentests
{
BuildScreenTest::~BuildScreenTest()
{
    Game::TypedEventHub<Game::PartCountChanged>::handlers = nullptr;
    Game::AchievementReporter::SetService(nullptr);
    Game::AchievementReporter::instance = nullptr;
    Game::TypedEventHub<Game::PartPickedUp>::handlers = nullptr;
    Game::TypedEventHub<Game::PartPlaced>::handlers = nullptr;
    Game::TypedEventHub<Game::PauseChanged>::handlers = nullptr;
}

void BuildScreenTest::Build(int32_t rows)
{
    // The default rows are replaced, and the five set bits of each new row are its five cells.
    director->gridRowsDefault->Clear();
    for (int32_t i = 0; i < rows; ++i)
        director->gridRowsDefault->Add(0b11111);
    director->BuildSceneObjects();
    ui = director->get_ConstructionUi();
    ASSERT_TRUE(ui);
    director->SetGameState(GameState::Building);
    RunFrames(1);
    // Added last, so counts holds nothing announced while the level was being built.
    Game::TypedEventHub<Game::PartCountChanged>::AddListener(Game::TypedEventHub<Game::PartCountChanged>::Handler::FromCallable(
        this, [this](Game::PartCountChanged e) { counts.emplace_back(e.partKind, e.remaining); }));
}
}  // namespace buildscreentests
