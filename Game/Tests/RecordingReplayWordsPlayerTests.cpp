// The line under a replay in the game's words: the level as the grid names it, the run's time as the
// results' clock shows it and the stars out of three, from the recording's metadata. The game
// stores its clock's text; a recording made before it did gives plain seconds, told the same way.
#include <gtest/gtest.h>

#include <string>

#include "Game/Services/RecordingReplayWords.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/LocalizationManager.h"

namespace recordingreplaywordsplayertests
{
using managed::Ref;
using managed::String;

class RecordingReplayWordsTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({}, "")));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        // The demo's English words of the line.
        Ref<Game::LocalizationManager> words = gametest::InactiveManager<Game::LocalizationManager>("Words");
        words->currentLanguage = String::FromUtf8("en");
        for (const auto& [key, text] : {std::pair{"replay.caption", "{0} - {1} - {2}"}, {"level.name", "Level {0}"},
                                        {"stars.progress.one", "{0}/{1} star"}, {"stars.progress.other", "{0}/{1} stars"}})
            words->texts->Add(String::FromUtf8(key), managed::New<Game::LocalizedText>(String::FromUtf8(text)));
        Game::LocalizationManager::instance = words;
    }
    void TearDown() override
    {
        Game::LocalizationManager::instance = nullptr;
        QuitApplication();
    }
};

TEST_F(RecordingReplayWordsTest, TheLineTellsTheRunsTimeAsTheResultsClockDoesFromEitherFormOfTheMetadata)
{
    EXPECT_EQ(Game::RecordingReplayWords::Caption({{"level", "Demo_1"}, {"time", "00:06:71"}, {"stars", "1"}}), "Level 1 - 00:06:71 - 1/3 star")
        << "the clock's text as it is";
    EXPECT_EQ(Game::RecordingReplayWords::Caption({{"level", "Demo_1"}, {"time", "6.719995"}, {"stars", "1"}}), "Level 1 - 00:06:71 - 1/3 star")
        << "plain seconds on the clock, cut to hundredths as it cuts them";
    EXPECT_EQ(Game::RecordingReplayWords::Caption({{"level", "Demo_2"}, {"time", "75.5"}, {"stars", "3"}}), "Level 2 - 01:15:50 - 3/3 stars");
}
}  // namespace recordingreplaywordsplayertests
