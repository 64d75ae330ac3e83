// The episode's level data: a level entry's scene name from its stored path (cut at the last '/'
// and then the last '_', kept once asked for) and the look-ups of the level collection by name
// (ordinal, the first match winning); an episode record's defaults and its music pairs.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Game/Levels/LevelCatalog.h"
#include "Game/MenusTwo/EpisodeLevels.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"

namespace episodelevelstests
{
using managed::Ref;
using managed::String;

// A null pointer becomes a null string, which the look-up test needs for an entry without a key.
Ref<String> S(const char* text) { return text ? String::FromUtf8(text) : nullptr; }

Ref<Game::LevelInfo> Level(const char* key, const char* path)
{
    Ref<Game::LevelInfo> level = managed::New<Game::LevelInfo>();
    level->key = S(key);
    level->path = S(path);
    return level;
}

// The marker keeps a missing name apart from an empty one, which is a valid result for some paths.
std::string NameOf(const Ref<Game::LevelInfo>& level)
{
    Ref<String> name = level->GetDisplayName();
    return name ? name->ToUtf8() : "(null)";
}

class EpisodeLevelsTest : public ::testing::Test
{
protected:
    EpisodeLevelsTest() { StartRenderingTestEngine(); }
};

TEST_F(EpisodeLevelsTest, TheSceneNameIsThePathsLastSegmentCutAtItsLastUnderscoreAndIsKept)
{
    // In the first path the last '/' leaves "Level_A_B_C" and the last '_' of that leaves
    // "Level_A_B". The order of the cuts matters: in "a_b/c" cutting at the underscore first would
    // leave "a". In "_x" the underscore is the first character, so nothing remains before it.
    const std::pair<const char*, const char*> cases[] = {
        {"Assets/Levels/Episode_1/Level_A_B_C", "Level_A_B"},
        {"Level_A_B_C", "Level_A_B"},   // no folder
        {"Levels/Plain", "Plain"},      // no underscore: the whole segment
        {"Levels/_x", ""},
        {"Levels/", ""},
        {"a_b/c", "c"},                 // the underscore of a folder does not count
    };
    // Each path gets a new entry, because an entry keeps the first name it works out.
    for (const auto& [path, name] : cases)
        EXPECT_EQ(NameOf(Level("k", path)), name) << path;

    Ref<Game::LevelInfo> level = Level("k", "Levels/First_1");
    EXPECT_EQ(NameOf(level), "First");
    // Changing the path after the name was asked for has no effect on it, so a path has to be set
    // before the first call.
    level->path = S("Levels/Second_2");
    EXPECT_EQ(NameOf(level), "First") << "kept from the first call";

    Ref<Game::LevelInfo> named = managed::New<Game::LevelInfo>(S("Stored"));
    EXPECT_EQ(NameOf(named), "Stored") << "an entry without a path is known by its name";
}

TEST_F(EpisodeLevelsTest, LookUpsByNameFindTheFirstEntryAndNothingForANameNoEntryHas)
{
    Ref<Game::EpisodeLevels> levels = managed::New<Game::EpisodeLevels>();
    // The element type is spelled out because text and nullptr together give the compiler no
    // single type to deduce.
    for (const char* key : std::initializer_list<const char*>{"a", "b", "a", nullptr})
        levels->levels->Add(Level(key, "p"));
    // The records have no entry with a null key, unlike the levels, so a null name finds a level
    // at index 3 but no record.
    for (const char* key : {"a", "b", "a"})
    {
        Ref<Game::LevelRecord> record = managed::New<Game::LevelRecord>();
        record->levelKey = S(key);
        levels->levelRecords->Add(record);
    }
    EXPECT_EQ(levels->IndexOfLevel(S("a")), 0);
    EXPECT_EQ(levels->IndexOfLevel(S("b")), 1);
    EXPECT_EQ(levels->IndexOfLevel(S("A")), -1) << "case counts";
    EXPECT_EQ(levels->IndexOfLevel(S("c")), -1);
    EXPECT_EQ(levels->IndexOfLevel(nullptr), 3) << "a null name matches only a null key";
    EXPECT_EQ(levels->FindLevel(S("a")).Get(), levels->levels->get_Item(0).Get());
    EXPECT_TRUE(levels->FindLevel(S("c")).IsNull());
    EXPECT_EQ(levels->FindLevelRecord(S("a")).Get(), levels->levelRecords->get_Item(0).Get());
    EXPECT_TRUE(levels->FindLevelRecord(S("c")).IsNull());
    EXPECT_TRUE(levels->FindLevelRecord(nullptr).IsNull());
    // The getter hands out the collection's own list, not a copy, so changes made through it reach
    // the look-ups.
    EXPECT_EQ(levels->get_Levels().Get(), levels->levels.Get());
}

TEST_F(EpisodeLevelsTest, AnEpisodeRecordStartsEmptyAndPlaysThePairsFirstSetMusic)
{
    Ref<Game::LevelList> episode = managed::New<Game::LevelList>();
    // Both lists exist from the start and are merely empty, so they can be counted without a null
    // check.
    EXPECT_EQ(episode->get_Content()->get_Count(), 0);
    EXPECT_EQ(episode->get_Blocks()->get_Count(), 0);
    EXPECT_TRUE(episode->flag);
    EXPECT_TRUE(episode->get_Key().IsNull());
    EXPECT_TRUE(episode->get_LevelNamePrefix().IsNull());
    EXPECT_TRUE(episode->get_Label().IsNull());
    EXPECT_TRUE(episode->GetMusicFirst().IsNull()) << "no pair";

    Ref<ZelvoEngine::GameObject> first = ZelvoEngine::GameObject::Create(S("First"));
    Ref<ZelvoEngine::GameObject> second = ZelvoEngine::GameObject::Create(S("Second"));
    episode->musicFirst = managed::New<Game::MusicEntry>();
    // With both members set the first one is played; the second pair below has only its second
    // member set, and that one is used instead.
    episode->musicFirst->first = first;
    episode->musicFirst->second = second;
    EXPECT_EQ(episode->GetMusicFirst().Get(), first.Get());
    episode->musicSecond = managed::New<Game::MusicEntry>();
    episode->musicSecond->second = second;
    EXPECT_EQ(episode->GetMusicSecond().Get(), second.Get());
    // The test created these two objects in the engine, so it also removes them, and later tests
    // do not find them there.
    ZelvoEngine::Object::DestroyImmediate(first.Get());
    ZelvoEngine::Object::DestroyImmediate(second.Get());
}
}  // namespace episodelevelstests
