#pragma once
// For the tests that play the demo in the player program from a save of their own: the progress
// file of a player who has done the episode's first two levels (the story told), written by the
// game's own store into the save folder under that home.
#include <filesystem>
#include <string>

#include "Game/Framework/GameConfig.h"
#include "Game/Utility/SaveFileStore.h"

namespace demosaves
{
inline bool WriteFirstTwoLevelsDone(const std::string& home)
{
    const std::string documents = home + "/zelvo/Documents";
    std::filesystem::create_directories(documents);
    managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
        managed::String::FromUtf8(documents + "/progress.dat"), true, Game::GameConfig::Current()->SaveFilePassword);
    for (const char* level : {"Demo1", "Demo2"})
    {
        store->SetInt(managed::String::FromUtf8(std::string(level) + "_completed"), 1);
        store->SetInt(managed::String::FromUtf8(std::string(level) + "_rating"), 1);
    }
    store->SetBool(managed::String::FromUtf8("demo_story_offered"), true);
    return store->Save();
}
}  // namespace demosaves
