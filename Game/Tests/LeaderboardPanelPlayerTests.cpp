// The leaderboard panel in the player: board rows in the service's order, score rows fastest first
// with their times, the rows drawn in the raised queue through material copies of the panel's own,
// and the raised backdrop put back and the copies destroyed when the panel goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Levels/OnlineEventHub.h"
#include "Game/Menus/LeaderboardButton.h"
#include "Game/Menus/LeaderboardPanel.h"
#include "Game/MenusTwo/LevelTimerDisplay.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace leaderboardpaneltests
{
using Game::LeaderboardPanel;
using managed::Ref;
using managed::String;

// Shorthand for the managed strings that names, texts and child lookups take, converted from
// UTF-8.
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// JSON for one text object of a row prefab. Its renderer refers to the material with the id
// rowText, so the text children of both prefabs share one material, which the test of the row
// copies relies on. The text starts empty, so whatever a test later reads from it was written
// after the row was made.
std::string TextChild(const char* name)
{
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"class": "Transform"}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "rowText"}]}},
                                {"class": "TextMesh", "fields": {"m_Text": ""}}]})";
}

// Builds a level with a backdrop, a header, a list and the panel, then lets each test feed the
// panel results without a real service, by invoking the hub's events or calling the panel
// directly.
class LeaderboardPanelTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The child names matter: the tests look up Place, Player, Time, Name and Button by them.
        // The object name ScoreRow matters too, since its instances are counted as
        // "ScoreRow(Clone)".
        const std::string prefabs =
            R"({"name": "ScoreRow", "id": "scoreRow", "components": [{"class": "Transform"}], "children": [)" + TextChild("Place") + "," +
            TextChild("Player") + "," + TextChild("Time") +
            R"(]}, {"name": "BoardRow", "id": "boardRow", "components": [{"class": "Transform"}], "children": [)" + TextChild("Name") + "," +
            gametest::ScriptObject("Button", "LeaderboardButton") + "]}";
        // The panel is given its two row prefabs and the header, but no reference to the backdrop
        // or the list. The backdrop's position 1, 2, 5 is what the raising test expects to find
        // again, and StepY 0.5 is the row distance the score test checks.
        const std::string level =
            R"({"name": "LeaderboardBackdrop", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [1, 2, 5]}},
                 {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "backdrop"}]}}]},
               {"name": "Header", "id": "header", "components": [{"class": "Transform"}]}, )" +
            gametest::ScriptObject("LeaderboardList", "ScrollListBuilder", R"("StepY": 0.5)", R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "DragScroller.script"}}})") + "," +
            gametest::ScriptObject("Panel", "LeaderboardPanel",
                                   R"("boardRowPrefab": {"ref": "boardRow"}, "scoreRowPrefab": {"ref": "scoreRow"}, "scoreHeader": {"ref": "header"})");
        const std::string assets = R"({"class": "Material", "id": "backdrop", "fields": {"m_Name": "Backdrop"}},
                                      {"class": "Material", "id": "rowText", "fields": {"m_Name": "RowText"}})";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"DragScroller", "ScrollListBuilder", "LeaderboardPanel", "LeaderboardButton"}, level, {}, assets, prefabs)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        m_Panel = Find<LeaderboardPanel>();
        ASSERT_TRUE(m_Panel);
        // The level does not set this field, so the panel has found the backdrop itself by now.
        ASSERT_TRUE(m_Panel->backdrop);
    }
    void TearDown() override
    {
        // The hub's events are static and outlive the test's level; clearing them keeps a handler
        // from one test out of the next.
        Game::OnlineEventHub::LeaderboardsLoaded = nullptr;
        Game::OnlineEventHub::ScoresLoaded = nullptr;
    }
    // Reads what a row shows in the named child. The lookups are not checked, so the child must
    // exist and carry a TextMesh.
    static std::string RowText(const Ref<ZelvoEngine::GameObject>& row, const char* child)
    {
        return row->get_transform()->Find(S(child))->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8();
    }
    // Asks the renderer anew at each call, so a comparison before and after raising follows the
    // renderer even if it has been given another material.
    Ref<ZelvoEngine::Material> BackdropMaterial() const
    {
        return managed::As<ZelvoEngine::Material>(m_Panel->backdrop->GetComponent<ZelvoEngine::Renderer>()->get_sharedMaterial());
    }
    // The score is text, as the panel receives it: normally a time in hundredths of a second, but
    // a test may pass something that is no number.
    static Ref<Game::ServiceScore> Score(const char* player, const char* text)
    {
        auto score = managed::New<Game::ServiceScore>();
        score->playerName = S(player);
        score->scoreText = S(text);
        return score;
    }

    Ref<LeaderboardPanel> m_Panel;
};
}  // namespace leaderboardpaneltests

using namespace leaderboardpaneltests;

TEST_F(LeaderboardPanelTest, ScoresListFastestFirstWithTheirTimes)
{
    auto scores = managed::New<Game::PlaceholderServiceClient::Scores>();
    scores->Add(Score("Ann", "12345"));
    scores->Add(Score("Bob", "500"));
    scores->Add(Score("Cy", "not a number"));
    scores->Add(Score("Di", "9000"));
    // Going through the hub covers the panel's subscription as well as its handler.
    Game::OnlineEventHub::ScoresLoaded->Invoke(nullptr, scores);
    ASSERT_TRUE(m_Panel->list);
    ASSERT_EQ(m_Panel->list->Items->get_Count(), 4);
    // The order is by number, not by text: 500, 9000, 12345, while as text "12345" would come
    // first. The score that is no number goes last.
    const char* const players[] = {"Bob", "Di", "Ann", "Cy"};
    // Minutes, seconds and hundredths: 12345 is 123.45 seconds, so 02:03:45. Text that does not
    // parse is shown unchanged.
    const char* const times[] = {"00:05:00", "01:30:00", "02:03:45", "not a number"};
    for (int i = 0; i < 4; ++i)
    {
        Ref<ZelvoEngine::GameObject> row = m_Panel->list->Items->get_Item(i);
        // Places count from 1, and the unreadable score still gets one.
        EXPECT_EQ(RowText(row, "Place"), std::to_string(i + 1));
        EXPECT_EQ(RowText(row, "Player"), players[i]);
        EXPECT_EQ(RowText(row, "Time"), times[i]);
        EXPECT_TRUE(row->get_transform()->get_parent() == m_Panel->list->get_transform());
        // The four rows lie at 0, -0.5, -1 and -1.5.
        EXPECT_FLOAT_EQ(row->get_transform()->get_localPosition().y, -0.5f * i) << "one step below the row before";
    }
    EXPECT_TRUE(m_Panel->scoreHeader->get_activeSelf());
    // A negative time is shown as zero.
    EXPECT_EQ(LeaderboardPanel::FormatTime(-5)->ToUtf8(), "00:00:00");
    // A board's time reads as the results screen's clock shows the run.
    for (const float seconds : {0.5f, 8.25f, 75.5f, 3599.75f})
        EXPECT_EQ(LeaderboardPanel::FormatTime(static_cast<int64_t>(seconds * 100))->ToUtf8(),
                  Game::LevelTimerDisplay::FormatClock(seconds)->ToUtf8());
}

TEST_F(LeaderboardPanelTest, BoardsReplaceTheScoresInTheServicesOrderAndHideTheHeader)
{
    // Scores come first so that the boards have a row to replace and a shown header to hide.
    auto scores = managed::New<Game::PlaceholderServiceClient::Scores>();
    scores->Add(Score("Ann", "100"));
    m_Panel->OnScoresLoaded(nullptr, scores);
    auto entries = managed::New<Game::OnlineEventHub::Entries>();
    // Added in descending order, so a list that merely kept the order of arrival would fail; the
    // rows are expected by ascending id.
    for (int id : {32, 31})
    {
        auto entry = managed::New<Game::LeaderboardEntry>();
        entry->name = S("board " + std::to_string(id));
        entry->info = managed::New<Game::ServiceBoard>();
        entry->info->id = id;
        entries->Add(entry);
    }
    Game::OnlineEventHub::LeaderboardsLoaded->Invoke(nullptr, entries);
    // Gives the replaced score rows a frame to be destroyed before they are counted.
    RunFrames(1);
    ASSERT_EQ(m_Panel->list->Items->get_Count(), 2);
    EXPECT_EQ(CountObjectsNamed("ScoreRow(Clone)"), 0) << "the score rows are gone";
    EXPECT_EQ(RowText(m_Panel->list->Items->get_Item(0), "Name"), "board 31");
    EXPECT_FLOAT_EQ(m_Panel->list->Items->get_Item(0)->get_transform()->get_localPosition().y, 0.0f) << "the new list starts at the top";
    Ref<Game::LeaderboardButton> button =
        m_Panel->list->Items->get_Item(1)->get_transform()->Find(S("Button"))->GetComponent<Game::LeaderboardButton>();
    ASSERT_TRUE(button);
    // The button carries its own board's name, so it matches the second row, not the first.
    EXPECT_EQ(button->leaderboardName->ToUtf8(), "board 32");
    EXPECT_FALSE(m_Panel->scoreHeader->get_activeSelf());
}

TEST_F(LeaderboardPanelTest, DestroyingARaisedPanelPutsTheBackdropBack)
{
    // Taken before raising, as the value the destroyed panel has to restore.
    const int32_t normalQueue = BackdropMaterial()->get_renderQueue();
    m_Panel->RaiseAndLoadScores(S("board"));
    EXPECT_FLOAT_EQ(m_Panel->backdrop->get_transform()->get_localPosition().z, -4);
    EXPECT_EQ(BackdropMaterial()->get_renderQueue(), 3001);
    // Held separately, because the panel is about to be destroyed and the backdrop is a different
    // object that stays.
    Ref<ZelvoEngine::GameObject> backdrop = m_Panel->backdrop;
    ZelvoEngine::Object::DestroyImmediate(m_Panel->get_gameObject().Get());
    EXPECT_FLOAT_EQ(backdrop->get_transform()->get_localPosition().z, 5);
    EXPECT_FLOAT_EQ(backdrop->get_transform()->get_localPosition().x, 1);
    Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(backdrop->GetComponent<ZelvoEngine::Renderer>()->get_sharedMaterial());
    EXPECT_EQ(material->get_renderQueue(), normalQueue);
    // Nothing else subscribes in this test, so an empty event means the panel took its handler
    // off.
    EXPECT_FALSE(Game::OnlineEventHub::ScoresLoaded) << "its handlers are removed";
}

TEST_F(LeaderboardPanelTest, RowsDrawInTheRaisedQueueThroughCopiesThatGoWithThePanel)
{
    auto scores = managed::New<Game::PlaceholderServiceClient::Scores>();
    scores->Add(Score("Ann", "500"));
    Game::OnlineEventHub::ScoresLoaded->Invoke(nullptr, scores);
    ASSERT_EQ(m_Panel->list->Items->get_Count(), 1);
    Ref<ZelvoEngine::Transform> place = m_Panel->list->Items->get_Item(0)->get_transform()->Find(S("Place"));
    Ref<ZelvoEngine::Material> drawn = managed::As<ZelvoEngine::Material>(place->GetComponent<ZelvoEngine::Renderer>()->get_sharedMaterial());
    ASSERT_TRUE(drawn && m_Panel->ownCopies);
    // The copies and their sources are parallel lists: the index of a copy in ownCopies finds the
    // material it was made from in ownSources.
    const int32_t copy = m_Panel->ownCopies->IndexOf(drawn);
    ASSERT_GE(copy, 0) << "the row draws through a copy of the panel's own";
    Ref<ZelvoEngine::Material> shared = m_Panel->ownSources->get_Item(copy);
    EXPECT_EQ(shared->get_name()->ToUtf8(), "RowText");
    EXPECT_EQ(drawn->get_renderQueue(), m_Panel->raisedRenderQueue);
    EXPECT_NE(shared->get_renderQueue(), m_Panel->raisedRenderQueue) << "the shared material keeps its queue";
    ZelvoEngine::Object::DestroyImmediate(m_Panel->get_gameObject().Get());
    RunFrames(1);
    // The reference itself is still held here; op_Implicit asks whether the engine object behind
    // it is alive. The copy must be gone, while the source, which belongs to the level's assets,
    // must survive.
    EXPECT_FALSE(ZelvoEngine::Object::op_Implicit(drawn.Get())) << "the panel's copy goes with it";
    EXPECT_TRUE(ZelvoEngine::Object::op_Implicit(shared.Get()));
}
