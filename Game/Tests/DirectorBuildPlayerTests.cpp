// The gameplay director's level build in the player: the grid shape and cells, the allowances, the
// design restored from its slot with the stock events after it, presets, slots, challenges and the
// goal, and the reset of the level objects between runs.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>

#include "Game/Contraption/PartKind.h"
#include "Game/Contraption/PowerUpAComponent.h"
#include "Game/Levels/ContraptionDataset.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Levels/RandomVariantTarget.h"
#include "Game/Levels/ResettableObject.h"
#include "Game/Levels/RespawnedObject.h"
#include "Game/Levels/StartPoint.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Utility/LevelChallenge.h"
#include "Game/Utility/ObjectStateChallenge.h"
#include "ScriptApi/Math/Random.h"

using directortest::DirectorPlayerTest;
using managed::Ref;
using managed::String;
using Game::GameplayDirector;
using Game::GameState;
using Game::ProgressStore;
using ZelvoEngine::Vector3;

namespace
{
// One grid to build and the shape expected of it. The column count is the highest set bit plus
// one, at least 1, with bit 31 left out. The columns are laid around x = 0 with the odd one to the
// right: 5 columns span -2 to 2, 4 columns span -1 to 2, 2 columns span 0 to 1.
struct GridCase
{
    // One bit mask for each row, listed from the top row down. Empty rows at the end of the list
    // do not count, so {0b100, 0b11111, 0, 0} has two rows.
    std::vector<int32_t> rows;
    int32_t columns, rowCount, minX, maxX;
};
}  // namespace

// Checks the shape on one director that is rebuilt for each case, then asks for single cells, then
// switches to the alternate rows. Each build has to work the shape out again from the current
// lists, with nothing carried over from the build before.
TEST_F(DirectorPlayerTest, TheGridShapeComesFromTheRowMasksAndCellsMapToTheirBits)
{
    // A fatal assertion inside a helper leaves the helper alone and lets the test run on. The
    // wrapper ends the test here, before a director that was not set up is used.
    ASSERT_NO_FATAL_FAILURE(StartScene());
    director->levelSettings = Prefab<Game::LevelSettings>("LevelSettings");
    ZelvoEngine::GameObject::Create(S(GameplayDirector::kLevelMarkerName));
    m_Context->gameData = nullptr;  // the build stops after the grid
    const GridCase cases[] = {
        {{0b100, 0b11111, 0, 0}, 5, 2, -2, 2},
        {{0b1000}, 4, 1, -1, 2},
        {{}, 1, 0, 0, 0},
        {{0, 0}, 1, 0, 0, 0},
        {{INT32_MIN}, 1, 1, 0, 0},        // bit 31 is never looked at, but the row counts
        {{INT32_MIN | 0b10}, 2, 1, 0, 1},
    };
    for (const GridCase& c : cases)
    {
        // The same list serves all cases, so the rows of the case before have to go first; Add
        // would otherwise put the new rows below them.
        director->gridRowsDefault->Clear();
        for (int32_t row : c.rows)
            director->gridRowsDefault->Add(row);
        director->BuildSceneObjects();
        EXPECT_EQ(director->get_GridColumnCount(), c.columns) << c.rows.size();
        EXPECT_EQ(director->get_GridRowCount(), c.rowCount);
        EXPECT_EQ(director->get_GridMinX(), c.minX);
        EXPECT_EQ(director->get_GridMaxX(), c.maxX);
    }

    // Two rows, so the first mask is y = 1 and the second y = 0. With 5 columns x = 0 is bit 2,
    // the one bit set in the upper row, while (1, 1) would need bit 3.
    director->gridRowsDefault->Clear();
    director->gridRowsDefault->Add(0b00100);
    director->gridRowsDefault->Add(0b11111);
    director->BuildSceneObjects();
    for (int32_t x = -2; x <= 2; ++x)
        EXPECT_TRUE(director->IsBuildCell(x, 0)) << x;
    EXPECT_TRUE(director->IsBuildCell(0, 1));
    // Closed cells of the upper row, cells just outside the grid and the ends of the int range. At
    // INT_MAX, taking away a minX of -2 no longer fits in an int, so the range has to be checked
    // before a bit number is worked out.
    for (auto [x, y] : {std::pair{1, 1}, {-1, 1}, {3, 0}, {0, 2}, {0, -1}, {INT_MIN, 0}, {INT_MAX, INT_MAX}})
        EXPECT_FALSE(director->IsBuildCell(x, y)) << x << "," << y;

    // The default rows stay filled, so a minX of -1 instead of -2 shows that the alternate list is
    // the one in use. Bit 3 of 0b1000 is then x = -1 + 3 = 2.
    director->useAlternateGrid = true;
    director->gridRowsAlternate->Add(0b1000);
    director->BuildSceneObjects();
    EXPECT_EQ(director->get_GridMinX(), -1);
    EXPECT_TRUE(director->IsBuildCell(2, 0)) << "with 4 columns bit 0 is x = -1";
    EXPECT_FALSE(director->IsBuildCell(-1, 0));
}

// Builds up one allowance step by step. The director's state carries through the whole test, so
// each expected sum rests on the records and flags set above it.
TEST_F(DirectorPlayerTest, AllowancesCountTheFirstRecordTheBonusListAndInSandboxTheCollectedParts)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    director->partAllowances->Add(managed::New<Game::PartAllowance>(7, 2));
    director->partAllowances->Add(managed::New<Game::PartAllowance>(7, 5));
    director->bonusPartAllowances->Add(managed::New<Game::PartAllowance>(7, 3));
    director->partAllowances->Add(managed::New<Game::PartAllowance>(36, -4));
    EXPECT_EQ(director->GetPartAllowance(7), 2) << "only the first record, and no bonus before the build";
    director->useBonusAllowances = true;
    // 2 from the first record plus 3 from the bonus list. The second record's 5 stays out; with it
    // the sum would be 10.
    EXPECT_EQ(director->GetPartAllowance(7), 5);
    EXPECT_EQ(director->GetPartAllowance(8), 0);
    // The raw count comes back negative, not clamped to 0, so a caller has to compare with
    // "greater than zero" as HasGoalItemA does for this kind.
    EXPECT_EQ(director->GetPartAllowance(36), -4);
    EXPECT_FALSE(director->HasGoalItemA()) << "a negative allowance allows nothing";

    // Setting overwrites the count of the first record of the kind, the same record that reading
    // uses, so the two stay in step even with duplicates in the list.
    director->SetPartAllowance(7, 9);
    EXPECT_EQ(director->partAllowances->get_Item(0)->count, 9);
    EXPECT_EQ(director->partAllowances->get_Item(1)->count, 5) << "the second record of the kind stays";
    // Kind 42 has no record yet, so one is appended to the three already there. It is the kind
    // HasGoalItemB looks at.
    director->SetPartAllowance(42, 1);
    EXPECT_EQ(director->partAllowances->get_Count(), 4);
    EXPECT_TRUE(director->HasGoalItemB());

    // Collected parts are stored under the kind's name, not its number, once for the whole game
    // and once for this level.
    const Ref<String> kind = Game::PartKindName(7);
    ProgressStore::AddParts(kind, 4, false);
    ProgressStore::AddLevelParts(S(LevelName()), kind, 6, false);
    director->sandboxMode = true;
    // The first record, the bonus list (its flag is still on), the parts collected for the whole
    // game and those collected in this level.
    EXPECT_EQ(director->GetPartAllowance(7), 9 + 3 + 4 + 6);
    director->levelPartsOnly = true;
    // The 4 parts collected for the whole game drop out; the level's own 6 stay.
    EXPECT_EQ(director->GetPartAllowance(7), 9 + 3 + 6);
    // The record of 1 for kind 42 is still in the list, so it is the sandbox flag that turns the
    // answer.
    EXPECT_FALSE(director->HasGoalItemB()) << "never in sandbox levels";
}

// Saves a design by hand, builds the level and compares what was placed and announced. After that
// it removes a restored part and places a preset, to show that the two kinds of part follow
// different rules.
TEST_F(DirectorPlayerTest, TheBuildRestoresTheSavedDesignAndAnnouncesEachStockOnceAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    // Pairs of part kind and stock: three parts of kind 5 and one of kind 10, just what the saved
    // design uses.
    ASSERT_NO_FATAL_FAILURE(PrepareLevel({{5, 3}, {10, 1}}));
    Ref<Game::ContraptionDataset> saved = managed::New<Game::ContraptionDataset>();
    // The arguments are the cell's x and y, the part kind, the rotation and the flip. This unit
    // has both a rotation of 2 and a flip, to show below which of them wins.
    saved->AddUnit(0, 0, 5, 2, true);
    saved->AddUnit(1, 0, 5, 1, false);
    saved->AddUnit(0, 1, 10, 0, false);
    saved->AddUnit(3, 3, 99, 0, false);            // no stock of that kind
    saved->AddUnit(2000000000, -7, 5, 77, false);  // a far cell and a rotation outside the table
    Game::DocumentStore::SaveContraption(director->GetContraptionName(), saved);
    EXPECT_TRUE(std::filesystem::exists(PersistentFolder() + "/contraptions/" +
                                        Game::DocumentStore::FileNameFor(director->GetContraptionName())->ToUtf8()))
        << "saved designs live in a folder inside the persistent data folder";
    // The design goes into the document store and the mark that the slot is in use goes into the
    // progress store, under a key of its own. The test writes both.
    ProgressStore::SetInt(director->GetSlotKey(0), 1, ProgressStore::LocalStore);
    std::vector<std::pair<int32_t, int32_t>> stockEvents;
    // Listening starts before the build, so that an announcement made too early would be recorded
    // as well and spoil the comparison.
    Game::TypedEventHub<Game::PartStockChanged>::AddListener(Game::TypedEventHub<Game::PartStockChanged>::Handler::FromCallable(
        this, [&](Game::PartStockChanged e) { stockEvents.emplace_back(e.partKind, e.remaining); }));
    RecordStates();

    director->BuildSceneObjects();
    ASSERT_TRUE(director->get_ConstructionUi());
    ASSERT_TRUE(director->get_DesignContraption());
    EXPECT_EQ(director->get_GameState(), GameState::IntroHold);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], std::make_pair(GameState::IntroHold, 0));
    const std::vector<std::pair<int32_t, int32_t>> expected = {{5, 0}, {10, 0}};
    // Three units of kind 5 and one of kind 10 use up the stocks of 3 and 1. Announced before the
    // design was placed, the events would read 3 and 1 instead of 0 and 0.
    EXPECT_EQ(stockEvents, expected) << "one event per stock, after the design was placed";
    EXPECT_EQ(director->itemsTotal, 4);
    EXPECT_TRUE(director->hasBlueprint == false);
    ASSERT_TRUE(Game::UiEventHub::buttonListeners);
    // The build subscribes to the buttons once; a second handler would carry out each button press
    // twice.
    EXPECT_EQ(Game::UiEventHub::buttonListeners->GetInvocationCount(), 1);

    Ref<Game::Contraption> design = director->get_DesignContraption();
    // Five units were saved and the one of kind 99 is skipped. The unit in the far cell counts: a
    // cell outside the grid does not keep a saved part from being restored.
    EXPECT_EQ(design->parts->get_Count(), 4);
    Ref<Game::PartBase> flipped = design->GetPartAt(0, 0);
    ASSERT_TRUE(flipped);
    EXPECT_TRUE(flipped->get_flipped());
    EXPECT_EQ(flipped->get_rotation(), 0) << "a flipped unit keeps its default rotation";
    EXPECT_EQ(design->GetPartAt(1, 0)->get_rotation(), 1);
    EXPECT_FALSE(design->GetPartAt(3, 3));

    stockEvents.clear();
    // Taking the part out gives it back to its stock, so kind 5 goes from 0 to 1 and is announced
    // once. The list was cleared above to leave out the events of the build.
    EXPECT_TRUE(director->get_ConstructionUi()->RemovePartAt(1, 0)) << "parts restored from a save can be removed";
    EXPECT_EQ(stockEvents, (std::vector<std::pair<int32_t, int32_t>>{{5, 1}}));

    // A preset with one known kind and one unknown kind, which is skipped. Kind 10 has no stock
    // left at this point, yet its part is placed: a preset does not draw on the player's stock.
    Ref<Game::ContraptionDataset> preset = managed::New<Game::ContraptionDataset>();
    preset->AddUnit(-2, 1, 10, 0, false);
    preset->AddUnit(-1, 1, 12345, 0, false);
    director->PlacePresetContraption(preset);
    // Counts the preset's part alone. The restored parts in the same design are not fixed, which
    // is why the one at (1, 0) could be removed.
    EXPECT_EQ(design->fixedPartCount, 1);
    EXPECT_FALSE(director->get_ConstructionUi()->RemovePartAt(-2, 1)) << "preset parts cannot be removed";
    EXPECT_TRUE(design->GetPartAt(-2, 1));
}

// Takes one needed object away at a time and reads from what exists afterwards how far the build
// came. The order it fixes is level settings, design, building screen, intro state, theme object,
// button handlers.
TEST_F(DirectorPlayerTest, TheBuildStopsAtTheStepThatLacksItsObject)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    RecordStates();
    director->BuildSceneObjects();
    EXPECT_EQ(director->get_GridColumnCount(), 0) << "nothing without level settings";

    ASSERT_NO_FATAL_FAILURE(PrepareLevel({{5, 1}}));
    // Kept so that the last part of the test can put it back and let the build get past this step.
    Ref<ZelvoEngine::GameObject> buildScreen = m_Data->constructionUiPrefab;
    m_Data->constructionUiPrefab = nullptr;
    director->BuildSceneObjects();
    EXPECT_TRUE(director->get_DesignContraption()) << "the design comes before the building screen";
    EXPECT_FALSE(director->get_ConstructionUi());
    EXPECT_TRUE(states.empty()) << "no intro without a building screen";

    // The stopped build left its design behind; it goes before the next build makes another.
    ZelvoEngine::Object::Destroy(director->get_DesignContraption()->get_gameObject().Get());
    m_Data->constructionUiPrefab = buildScreen;
    // Removed at once, since no frame runs between this line and the build that must find no
    // object with the theme tag.
    ZelvoEngine::Object::DestroyImmediate(ZelvoEngine::GameObject::FindGameObjectWithTag(S(Game::kLevelThemeTag)).Get());
    director->BuildSceneObjects();
    // The intro state is entered before the theme is looked up, so it is reached even though the
    // build ends there.
    EXPECT_EQ(director->get_GameState(), GameState::IntroHold);
    EXPECT_FALSE(Game::UiEventHub::buttonListeners) << "the build stopped at the missing theme object";
}

TEST_F(DirectorPlayerTest, ALevelSceneWithoutTheGamesDataStartsWithoutAnException)
{
    // The context holds no game data while the director's start looks for the level in the lists.
    ASSERT_NO_FATAL_FAILURE(StartScene());
    // The exception would not reach the test as a C++ exception but as text in the log, so the log
    // is what gets searched.
    EXPECT_FALSE(m_Log.Contains("NullReferenceException")) << "the director's start";
    EXPECT_TRUE(m_Context->IsLevelScene());
    m_Context->gameData = nullptr;
    // A sandbox build takes a path of its own through the level lookup, so it is tried separately
    // with the data set to null.
    director->sandboxMode = true;
    director->BuildSceneObjects();
    EXPECT_FALSE(m_Log.Contains("NullReferenceException")) << "a sandbox level";
    EXPECT_TRUE(m_Context->IsLevelScene());
}

// Compiles a small game from JSON text and starts it, so the fields read below have passed through
// the whole way from description to loaded object instead of being set by the test.
TEST_F(DirectorPlayerTest, ALevelsDataComesFromItsDescriptionTheRegistryAsAScriptAssetAndTheAllowances)
{
    // The registry is an asset and not part of a scene object. It is reached through its id: the
    // level's context refers to "gameData", and the registry refers to the part prefab as "core".
    const std::string registry = R"({"class": "MonoBehaviour", "id": "gameData", "fields": {
        "m_Script": {"ref": "GameDataRegistry.script"}, "levelRuleDefault": 7, "partPrefabs": [{"ref": "core"}],
        "episodes": [{"selectionScene": "Episodes", "title": "First", "content": [{"name": "Ridge"}, {"name": "Gap"}]}]}})";
    const std::string prefab = gametest::ScriptObject("Core", "PlainPartA", R"("kind": 10)");
    const std::string level =
        gametest::ScriptObject("Context", "LevelContext", R"("gameData": {"ref": "gameData"})") + "," +
        gametest::ScriptObject("Director", "GameplayDirector",
                               R"("partAllowances": [{"kind": 10, "count": 1}, {"kind": 23, "count": 2}])");
    // The prefab text ends in a closing brace. It is cut off, the id is added and the brace is put
    // back, so that the registry's reference to "core" has something to point to.
    ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"LevelContext", "GameplayDirector", "GameDataRegistry", "PlainPartA"},
                                                              level, {}, registry,
                                                              prefab.substr(0, prefab.size() - 1) + R"(, "id": "core"})")));
    ASSERT_NO_FATAL_FAILURE(Start());
    RunFrames(1);
    EXPECT_FALSE(m_Log.Contains("Exception:")) << "nothing thrown at start-up";
    Ref<Game::LevelContext> context = Game::LevelContext::get_Instance();
    ASSERT_TRUE(context);
    Ref<Game::GameDataRegistry> data = context->gameData;
    ASSERT_TRUE(data) << "the script asset is loaded with the level";
    EXPECT_EQ(data->levelRuleDefault, 7);
    ASSERT_EQ(data->partPrefabs->get_Count(), 1);
    // Compares addresses: the lookup by kind has to return the very prefab in the list, not an
    // equal copy. Kind 10 comes from the prefab's own field.
    EXPECT_EQ(data->GetPartPrefab(10).Get(), data->partPrefabs->get_Item(0).Get());
    ASSERT_EQ(data->episodes->get_Count(), 1);
    EXPECT_EQ(data->episodes->get_Item(0)->selectionScene->ToUtf8(), "Episodes");
    ASSERT_EQ(data->episodes->get_Item(0)->content->get_Count(), 2);
    EXPECT_EQ(data->episodes->get_Item(0)->content->get_Item(1)->name->ToUtf8(), "Gap");
    EXPECT_EQ(data->extraLevels->get_Count(), 0) << "a list left out is empty, not missing";

    Ref<Game::GameplayDirector> stored = Find<Game::GameplayDirector>("Director");
    ASSERT_TRUE(stored);
    // The context and the director are separate objects of the level; here the director's list of
    // records is checked, each count against its own kind.
    ASSERT_EQ(stored->partAllowances->get_Count(), 2);
    EXPECT_EQ(stored->GetPartAllowance(23), 2);
    EXPECT_EQ(stored->GetPartAllowance(10), 1);
}

// First the names of the slots, then a real switch away from slot 0 and back, with a part placed
// and two power-ups applied.
TEST_F(DirectorPlayerTest, SlotKeysAndNamesAndASlotSwitchGivesBackThePowerUpsBeforeSaving)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    const std::string level = LevelName();
    // Outside sandbox levels the slot number has no effect: all three slots share one key and one
    // design name.
    for (int32_t slot : {0, 1, 2})
    {
        director->contraptionSlot = slot;
        EXPECT_EQ(director->GetSlotKey(slot)->ToUtf8(), level + "_saved");
        EXPECT_EQ(director->GetContraptionName()->ToUtf8(), level);
    }
    // In a sandbox level slot 0 keeps the plain names, so it shares its design with the level
    // outside sandbox mode. Other slots get a suffix, "_saved_2" for the key and "_slot_2" for the
    // design.
    director->sandboxMode = true;
    director->contraptionSlot = 0;
    EXPECT_EQ(director->GetSlotKey(0)->ToUtf8(), level + "_saved");
    EXPECT_EQ(director->GetContraptionName()->ToUtf8(), level);
    director->contraptionSlot = 2;
    EXPECT_EQ(director->GetSlotKey(2)->ToUtf8(), level + "_saved_2");
    EXPECT_EQ(director->get_ContraptionSlotKey()->ToUtf8(), level + "_saved_2");
    EXPECT_EQ(director->get_ContraptionName()->ToUtf8(), level + "_slot_2");
    // Back to slot 0 before the build, because the switch below saves under the slot that is
    // current at that moment. Sandbox mode stays on, which gives slot 1 a key of its own.
    director->contraptionSlot = 0;

    ASSERT_NO_FATAL_FAILURE(PrepareLevel({{5, 4}}));
    director->BuildSceneObjects();
    director->SetGameState(GameState::Building);
    Ref<Game::BuildScreenController> ui = director->get_ConstructionUi();
    ui->PlacePart(m_Data->GetPartPrefab(5), 0, 0);
    // Set to match the one part placed, so that the 0 expected after the switch shows that the
    // counts were reset.
    ui->FindStock(5)->usedCount = 1;
    ui->ApplyPowerUp(0);
    ui->ApplyPowerUp(2);
    // Set after the power-ups are applied, so that the expected stocks do not depend on what
    // applying them costs: 0 becomes 1 for A and 7 becomes 8 for C.
    ProgressStore::SetConsumable3(0);
    ProgressStore::SetConsumable5(7);
    std::vector<std::string> seen;
    Game::TypedEventHub<Game::PowerUpAStockChanged>::AddListener(
        Game::TypedEventHub<Game::PowerUpAStockChanged>::Handler::FromCallable(this, [&](Game::PowerUpAStockChanged e) {
            // Notes at the time of the event whether slot 0 already has a saved design. A save
            // that came first would show as "A1 saved" and fail the comparison.
            seen.push_back("A" + std::to_string(e.stock) + (director->HasSavedContraption(0) ? " saved" : ""));
        }));
    Game::TypedEventHub<Game::PowerUpCStockChanged>::AddListener(
        Game::TypedEventHub<Game::PowerUpCStockChanged>::Handler::FromCallable(this, [&](Game::PowerUpCStockChanged e) {
            seen.push_back("C" + std::to_string(e.stock) + (director->HasSavedContraption(0) ? " saved" : ""));
        }));

    EXPECT_FALSE(director->HasSavedContraption(0));
    Send(Game::UiEvent::SwitchToSlot1);
    EXPECT_EQ(seen, (std::vector<std::string>{"C8", "A1"})) << "C before A, both before the save";
    EXPECT_EQ(ProgressStore::GetConsumable3(), 1);
    EXPECT_EQ(ProgressStore::GetConsumable5(), 8);
    EXPECT_TRUE(director->HasSavedContraption(0));
    EXPECT_EQ(director->get_ContraptionSlot(), 1);
    EXPECT_EQ(director->get_GameState(), GameState::Building);
    // The design is emptied, not carried over, when the new slot holds nothing; slot 0's part now
    // exists in its save alone.
    EXPECT_EQ(director->get_DesignContraption()->parts->get_Count(), 0) << "slot 1 has no saved design";
    EXPECT_EQ(ui->FindStock(5)->usedCount, 0);

    Send(Game::UiEvent::SwitchToSlot0);
    Ref<Game::Contraption> design = director->get_DesignContraption();
    EXPECT_EQ(design->parts->get_Count(), 1) << "slot 0's design comes back";
    EXPECT_TRUE(design->GetPartAt(0, 0));
    // The power-up went back to the stock before the save, so the restored design must not carry
    // it. Otherwise each switch there and back would hand the player a free one.
    EXPECT_FALSE(design->get_gameObject()->GetComponent<Game::PowerUpAComponent>());
}

// Numbers come from CollectChallenges and limits from SetUpChallenges, called in that order as the
// second works on the challenges the first has collected.
TEST_F(DirectorPlayerTest, ChallengesAreNumberedByNameAndTheTimeLimitsCollected)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    Ref<ZelvoEngine::GameObject> container = ZelvoEngine::GameObject::Create(S(GameplayDirector::kChallengeContainerName));
    // Makes a challenge below the container, which is where the director looks for them. A limit
    // above zero makes it a time challenge, so zero gives one that must not add to the list of
    // limits.
    auto add = [&](const char* name, float limit) {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(S(name));
        object->get_transform()->set_parent(container->get_transform());
        Ref<Game::LevelChallenge> challenge = object->AddComponent<Game::LevelChallenge>();
        challenge->timeLimit = limit;
        challenge->kind = limit > 0 ? Game::LevelChallenge::kTimeKind : 0;
        return challenge;
    };
    // B is made before A on purpose: numbered by creation B would be 1, by name it is 2.
    Ref<Game::LevelChallenge> b = add("ChallengeB", 0);
    Ref<Game::LevelChallenge> a = add("ChallengeA", 45);
    Ref<ZelvoEngine::GameObject> stateObject = ZelvoEngine::GameObject::Create(S("ChallengeC"));
    stateObject->get_transform()->set_parent(container->get_transform());
    Ref<Game::ObjectStateChallenge> c = stateObject->AddComponent<Game::ObjectStateChallenge>();
    c->objectNumber = 4;
    c->timeLimit = 30;
    c->kind = Game::LevelChallenge::kTimeKind;

    director->CollectChallenges();
    EXPECT_EQ(b->GetNumber(), 2);
    EXPECT_EQ(a->GetNumber(), 1);
    EXPECT_EQ(c->GetNumber(), 3);
    director->SetUpChallenges();
    EXPECT_FLOAT_EQ(director->get_TimeLimit(), 45);
    EXPECT_FLOAT_EQ(director->get_InitialTimeLimit(), 45);
    // Three challenges but two limits: A's 45 and then C's 30, in name order. B has no time limit
    // and leaves no gap.
    ASSERT_EQ(director->get_ChallengeTimeLimits()->get_Count(), 2);
    EXPECT_FLOAT_EQ(director->get_ChallengeTimeLimits()->get_Item(0), 45);
    EXPECT_FLOAT_EQ(director->get_ChallengeTimeLimits()->get_Item(1), 30);
    // Index 2 is the challenge numbered 3. The cast gives null for another type, which the
    // assertion below catches.
    Ref<Game::ObjectStateChallenge> copy = managed::As<Game::ObjectStateChallenge>(director->get_Challenges()->get_Item(2));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), c.Get()) << "the object challenge is replaced by a fresh copy";
    EXPECT_EQ(copy->objectNumber, 4);
    EXPECT_EQ(copy->GetNumber(), 3);
    EXPECT_FALSE(copy->target);

    // Each of the two limits grows by 10, and the overall limit grows by 10 for each of them: 45 +
    // 2 * 10 = 65. From here on it no longer equals the first entry, 55. The challenge object's
    // own limit is raised too.
    director->ExtendTimeLimits(10);
    EXPECT_FLOAT_EQ(director->get_ChallengeTimeLimits()->get_Item(0), 55);
    EXPECT_FLOAT_EQ(director->get_ChallengeTimeLimits()->get_Item(1), 40);
    EXPECT_FLOAT_EQ(director->get_TimeLimit(), 65) << "n limits: n times the extension";
    EXPECT_FLOAT_EQ(a->GetTimeLimit(), 55);
}

// Works on a run put together by hand, without a level build: parts of kinds 10, 36 and 42 at x =
// 0, 1 and 2. Kind 10 is the part the goal cannot do without.
TEST_F(DirectorPlayerTest, TheGoalNeedsTheGoalPartAndTheAllowedItemAndMovesTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    Ref<Game::Contraption> run = Prefab<Game::Contraption>("Run");
    run->get_gameObject()->SetActive(true);
    director->runContraption = run;
    // Makes an active part of the given kind and adds it to the run's list, where the director
    // looks for the part to focus on.
    auto part = [&](int32_t kind, float x) {
        Ref<Game::PartBase> made = Prefab<Game::PlainPartA>("P" + std::to_string(kind));
        made->kind = kind;
        made->get_gameObject()->SetActive(true);
        made->get_transform()->set_position(Vector3(x, 0, 0));
        run->parts->Add(made);
        return made;
    };
    part(10, 0);
    Ref<Game::PartBase> itemA = part(36, 1);
    Ref<Game::PartBase> itemB = part(42, 2);

    struct Case
    {
        bool sandbox;
        int32_t allowA, allowB;
        std::vector<int32_t> atGoal;
        bool met;
    };
    // Kind 10 is needed in each case that is met. With item A (36) allowed it has to arrive too,
    // and B does not replace it: {10, 42} fails. Item B (42) is asked for when A is not allowed.
    // With neither allowed, or in a sandbox level, kind 10 is enough.
    const Case cases[] = {
        {false, 1, 1, {10, 36}, true},  {false, 1, 1, {10, 42}, false}, {false, 0, 1, {10}, false},
        {false, 0, 1, {10, 42}, true},  {false, 0, 0, {10}, true},      {true, 1, 1, {10}, true},
        {false, 1, 0, {36}, false},
    };
    for (const Case& c : cases)
    {
        director->sandboxMode = c.sandbox;
        // The records are rebuilt for each case; a count of 0 leaves a record that allows nothing.
        director->partAllowances->Clear();
        director->SetPartAllowance(36, c.allowA);
        director->SetPartAllowance(42, c.allowB);
        director->partsAtGoal->Clear();
        // Cleared so that a focus set by an earlier case cannot be taken for one set in the
        // sandbox case.
        run->SetCameraTarget(nullptr);
        for (int32_t kind : c.atGoal)
            director->OnPartReachedGoal(kind);
        EXPECT_EQ(director->IsGoalMet(), c.met) << c.sandbox << c.allowA << c.allowB << c.atGoal.size();
        if (c.sandbox)
        {
            EXPECT_FALSE(run->cameraTarget) << "in sandbox levels the focus never moves";
        }
    }

    // The last case left item B at 0, so both items are allowed again before the focus is
    // followed.
    director->sandboxMode = false;
    director->partAllowances->Clear();
    director->SetPartAllowance(36, 1);
    director->SetPartAllowance(42, 1);
    director->partsAtGoal->Clear();
    director->OnPartReachedGoal(10);
    EXPECT_EQ(run->cameraTarget.Get(), itemB.Get()) << "the focus goes to item A, then on to item B";
    // Cleared to make a second move of the focus visible; kind 10 is already in the list of parts
    // at the goal.
    run->SetCameraTarget(nullptr);
    director->OnPartReachedGoal(10);
    EXPECT_FALSE(run->cameraTarget) << "a second report of the same kind changes nothing";

    // A run time set by hand, which the finish time has to take over when the goal is reached.
    director->runTime = 12.5f;
    director->OnGoalReached();
    EXPECT_TRUE(director->get_GoalReached());
    EXPECT_FLOAT_EQ(director->get_FinishTime(), 12.5f);
    EXPECT_EQ(director->get_GameState(), GameState::LevelComplete);

    // Delivery: not connected (no groups), near a part of the leading kind or not.
    itemA->get_transform()->set_position(Vector3(0, 2.4f, 0));
    // The part of kind 10 stands at the origin, so the distances are 2.4 and 2.5. The first counts
    // as near and the second does not.
    EXPECT_TRUE(director->IsPartKindDelivered(36));
    itemA->get_transform()->set_position(Vector3(0, 2.5f, 0));
    EXPECT_FALSE(director->IsPartKindDelivered(36));
    // The run holds no part of this kind, which counts as not delivered.
    EXPECT_FALSE(director->IsPartKindDelivered(77));
}

// The build sets the originals aside and entering the Building state puts fresh clones in their
// place. The test goes through two such resets and holds on to the old objects to see that they
// are gone.
TEST_F(DirectorPlayerTest, AResetReplacesResettablesByFreshClonesRespawnsAndRemovesDebris)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    ASSERT_NO_FATAL_FAILURE(PrepareLevel({{5, 1}}));
    // A fixed seed makes the draw of the variant the same in each run of the test.
    ZelvoEngine::Random::set_seed(7);
    auto resettable = [&](const char* name, int variants) {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(S(name));
        object->AddComponent<Game::ResettableObject>();
        Ref<Game::RandomVariant> group = object->AddComponent<Game::RandomVariant>();
        object->AddComponent<Game::RandomVariantTarget>();
        for (int i = 0; i < variants; ++i)
        {
            Ref<ZelvoEngine::GameObject> variant = ZelvoEngine::GameObject::Create(S(std::string(name) + "V" + std::to_string(i)));
            variant->get_transform()->set_parent(object->get_transform());
            group->variants->Add(variant);
        }
        return object;
    };
    // Different numbers of variants, so that an index drawn for one group can lie outside the
    // other.
    Ref<ZelvoEngine::GameObject> first = resettable("Crate", 3);
    Ref<ZelvoEngine::GameObject> second = resettable("Barrel", 5);
    Ref<ZelvoEngine::GameObject> respawned = ZelvoEngine::GameObject::Create(S("Boulder"));
    respawned->AddComponent<Game::RespawnedObject>();
    respawned->get_transform()->set_position(Vector3(4, 5, 0));

    director->BuildSceneObjects();
    EXPECT_EQ(director->resettableCount, 2);
    EXPECT_FALSE(respawned->get_activeSelf()) << "the original is kept inactive";
    EXPECT_FALSE(director->FindResettableByNumber(1)) << "none before the first reset";
    // The test does not assume which object gets number 1. It keeps the name and not the object,
    // because the object is gone after the first reset.
    const std::string firstName = first->GetComponent<Game::ResettableObject>()->get_Number() == 1 ? "Crate" : "Barrel";
    // Shared by all groups, not held by each, so it keeps the index of the last draw.
    const int32_t drawn = Game::RandomVariant::selectedIndex;
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 5);

    Ref<ZelvoEngine::GameObject> debris = ZelvoEngine::GameObject::Create(S("Shard"));
    debris->set_tag(S(Game::kDebrisTag));
    director->RegisterRunSpawnedObject(ZelvoEngine::GameObject::Create(S("Spawned")));
    director->DiscardRunContraption();
    director->SetGameState(GameState::Building);
    // Lets a frame pass so that the objects given up by the reset are really gone; a reference to
    // a destroyed object then tests as false.
    RunFrames(1);
    EXPECT_FALSE(first) << "the resettable object of the scene was replaced";
    EXPECT_FALSE(second);
    EXPECT_FALSE(debris) << "tagged debris goes even without a run contraption";
    EXPECT_EQ(CountObjectsNamed("Spawned"), 0);
    Ref<ZelvoEngine::GameObject> live1 = director->FindResettableByNumber(1);
    Ref<ZelvoEngine::GameObject> live2 = director->FindResettableByNumber(2);
    ASSERT_TRUE(live1);
    ASSERT_TRUE(live2);
    EXPECT_TRUE(live1->get_activeSelf());
    EXPECT_FALSE(live1->get_transform()->get_parent()) << "clones stand at the root";
    // Both groups show the last index drawn, when they have that many variants.
    for (const Ref<ZelvoEngine::GameObject>& live : {live1, live2})
    {
        Ref<Game::RandomVariant> group = live->GetComponent<Game::RandomVariant>();
        // The index was read before the reset, so this also shows that the reset draws no new one.
        // An index of 4 exists among Barrel's five variants but not among Crate's three, and that
        // group is then not checked.
        if (drawn < group->get_VariantCount())
        {
            EXPECT_TRUE(group->variants->get_Item(drawn)->get_activeSelf()) << live->get_name()->ToUtf8();
        }
    }
    ASSERT_EQ(director->respawnCopies->get_Count(), 1);
    Ref<ZelvoEngine::GameObject> boulder = director->respawnCopies->get_Item(0);
    EXPECT_TRUE(boulder->get_activeSelf());
    // Moved well away, so that a next copy made from this one instead of the inactive original
    // would show up in its position.
    boulder->get_transform()->set_position(Vector3(40, -3, 0));

    director->SetGameState(GameState::Building);
    RunFrames(1);
    EXPECT_FALSE(boulder) << "the moved copy is gone";
    // Still one: the old copy is replaced in the list, not joined by another.
    ASSERT_EQ(director->respawnCopies->get_Count(), 1);
    const Vector3 back = director->respawnCopies->get_Item(0)->get_transform()->get_position();
    EXPECT_FLOAT_EQ(back.x, 4);
    EXPECT_FLOAT_EQ(back.y, 5);
    EXPECT_FALSE(live1) << "the next reset replaces the clones again";
    // The name noted before the first reset still belongs to number 1 after two rounds of cloning,
    // so a challenge can keep a number where a reference would go stale.
    EXPECT_EQ(director->FindResettableByNumber(1)->get_name()->ToUtf8(), firstName) << "a number names the same object";
}
