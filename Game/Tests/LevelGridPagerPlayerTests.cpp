// The level grid pager in the player, swiped with scripted touches: one centred row when the
// buttons fit, pages centred on their own screen width otherwise (capped by the episode count), a
// swipe that snaps back or turns one page, a drag that cancels the press under the finger, the page
// remembered when the screen opens again, a change of screen size, and Escape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "Game/Levels/ModalPanel.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/Menus/LevelGridPager.h"
#include "Game/MenusTwo/TwoStateSwitch.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Tests/TouchScene.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Transform.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Rendering/Screen.h"

namespace levelgridpagerplayertests
{
using Game::LevelGridPager;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// A button: a wide collider, a widget and the two looks of a switch (the widget will select it).
std::string ItemPrefab()
{
    // Two prefabs in one fragment, joined by a comma and without brackets round them, as Build
    // appends them to a longer list. The ids item and dot are the names Build refers to. The dot
    // has no collider or widget, so it only shows a state.
    return R"({"name": "Item", "id": "item", "components": [{"class": "Transform"}, )" + gametest::BoxCollider(6, 2) +
           R"(, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiWidget.script"}}}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "TwoStateSwitch.script"}}}],
        "children": [{"name": "Selected", "components": [{"class": "Transform"}]}, {"name": "Unselected", "components": [{"class": "Transform"}]}]},
        {"name": "Dot", "id": "dot", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "TwoStateSwitch.script"}}}],
        "children": [{"name": "Selected", "components": [{"class": "Transform"}]}, {"name": "Unselected", "components": [{"class": "Transform"}]}]})";
}

// Builds a pager with a chosen number of buttons, drives it by touch and reads positions back in
// world units. Each test calls Build, then Begin, which enables the pager.
class LevelGridPagerPlayerTest : public gametest::TouchSceneTest
{
protected:
    // The same item prefab is listed count times, so 0 gives an empty list. The pager is made with
    // m_Enabled 0, which leaves time to store a page before it first opens.
    void Build(int count)
    {
        std::string refs;
        for (int i = 0; i < count; ++i)
            refs += std::string(i ? "," : "") + R"({"ref": "item"})";
        const std::string pagerObject = R"({"name": "Pager", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "LevelGridPager.script"}, "m_Enabled": 0,
            "items": [)" + refs + R"(], "pageDotPrefab": {"ref": "dot"}}}], "children": [{"name": "Content", "components": [{"class": "Transform"}]}]})";
        std::vector<std::string> scripts = gametest::TouchServiceScripts();
        scripts.insert(scripts.end(), {"LevelGridPager", "TwoStateSwitch", "UiWidget"});
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(scripts, gametest::TouchServices() + "," + pagerObject, {},
                                                                  gametest::TouchAssets(), gametest::TouchPrefabs() + "," + ItemPrefab())));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        pager = Find<LevelGridPager>("Pager");
        ASSERT_TRUE(pager);
        // The camera shows 20 units of height, so the width follows from the screen's shape: 600
        // by 1000 would give 12. Pages lie this far apart.
        worldWidth = 20.0f * static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height());
    }
    // The page is stored before enabling because the pager reads it as it is enabled; a negative
    // value leaves the store as it is.
    void Begin(int storedPage = -1)
    {
        if (storedPage >= 0)
            Game::SaveFileStoreHost::SetInt(LevelGridPager::PageKey(), storedPage);
        pager->set_enabled(true);
        RunFrames(1);
    }
    void TearDown() override
    {
        // Quitting comes first, so exceptions logged on the way out are counted too.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::SceneLoader::instance = nullptr;
    }
    float ItemX(int i) { return pager->items->get_Item(i)->get_transform()->get_position().x; }
    float ContentX() { return pager->content->get_transform()->get_position().x; }
    // At a world height of -4, within the band where presses start.
    void Swipe(float units, float y = -4)
    {
        // Negative units drag left, to the next page. Two moves make it a drag in steps, and the
        // 120 frames after the release give the page time to settle.
        Press(Vector3(0, y, 0));
        Move(Vector3(units * 0.5f, y, 0));
        Move(Vector3(units, y, 0));
        Release(Vector3(units, y, 0));
        RunFrames(120);
    }

    Ref<LevelGridPager> pager;
    float worldWidth = 0;
};

TEST_F(LevelGridPagerPlayerTest, ButtonsThatFitStandSixApartCentredInOneRowWithoutDots)
{
    ASSERT_NO_FATAL_FAILURE(Build(2));
    Begin();
    EXPECT_EQ(pager->pageCount, 1);
    EXPECT_NEAR(ItemX(0), -3.0f, 1e-3f);
    EXPECT_NEAR(ItemX(1), 3.0f, 1e-3f);
    EXPECT_NEAR(pager->items->get_Item(0)->get_transform()->get_position().y, 1.0f, 1e-3f);
    EXPECT_FALSE(pager->get_transform()->Find(S(LevelGridPager::kDotContainer)));
    Swipe(-5);
    EXPECT_EQ(pager->currentPage, 0);
}

TEST_F(LevelGridPagerPlayerTest, OneButtonStandsInTheMiddleOfOnePage)
{
    ASSERT_NO_FATAL_FAILURE(Build(1));
    Begin();
    EXPECT_EQ(pager->pageCount, 1);
    EXPECT_NEAR(ItemX(0), 0.0f, 1e-3f) << "no spacing to divide by";
    EXPECT_FALSE(pager->get_transform()->Find(S(LevelGridPager::kDotContainer)));
    Swipe(-5);
    EXPECT_EQ(pager->currentPage, 0);
    EXPECT_NEAR(ItemX(0), 0.0f, 1e-3f);
}

TEST_F(LevelGridPagerPlayerTest, NoButtonsAreOnePageWithTheContentInPlace)
{
    ASSERT_NO_FATAL_FAILURE(Build(0));
    Begin();
    EXPECT_EQ(pager->pageCount, 1);
    Swipe(-5);
    EXPECT_EQ(pager->currentPage, 0);
    // A division by the count of 0 would show here as an infinite or undefined position.
    EXPECT_TRUE(std::isfinite(ContentX()));
}

TEST_F(LevelGridPagerPlayerTest, ElevenButtonsFormPagesEachCentredOnItsScreenAndTheEpisodeCountCapsAPage)
{
    ASSERT_NO_FATAL_FAILURE(Build(11));
    Begin();
    ASSERT_EQ(pager->itemsPerPage, 2) << "the narrow screen holds two 6.5 apart";
    EXPECT_EQ(pager->pageCount, 6);
    for (int page = 0; page < 5; ++page)
    {
        // Each page is centred on a multiple of the screen width, its pair half a spacing to
        // either side: 6.5 / 2 = 3.25. So button 5 is on page 2, at 2 * worldWidth + 3.25.
        EXPECT_NEAR(ItemX(2 * page), worldWidth * page - 3.25f, 1e-3f) << page;
        EXPECT_NEAR(ItemX(2 * page + 1), worldWidth * page + 3.25f, 1e-3f) << page;
    }
    EXPECT_NEAR(ItemX(10), worldWidth * 5, 1e-3f) << "the last page holds the rest, centred";
    EXPECT_EQ(pager->pageDots->get_Count(), 6);

    pager->episodeSource = managed::Cast<Game::GameDataRegistry>(
        ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
    // An empty episode list would cap the page at 0 buttons; the cap is held at 1, so 11 buttons
    // need 11 pages. Layout is called by hand, since the data changed after opening.
    pager->episodeSource->episodes = managed::New<Game::GameDataRegistry::Episodes>();
    pager->minSpacing = 6;
    pager->Layout();
    EXPECT_EQ(pager->itemsPerPage, 1) << "no episodes: still one a page";
    EXPECT_EQ(pager->pageCount, 11);
}

TEST_F(LevelGridPagerPlayerTest, ASwipeTurnsOnePageAtMostAndTheRememberedPageReturnsWhenTheScreenOpensAgain)
{
    ASSERT_NO_FATAL_FAILURE(Build(5));
    Begin();
    ASSERT_EQ(pager->pageCount, 3);
    // Too short to turn the page, so it snaps back; the next swipe goes the other way, where page
    // 0 has nothing before it.
    Swipe(-worldWidth / 32);
    EXPECT_EQ(pager->currentPage, 0);
    Swipe(5);
    EXPECT_EQ(pager->currentPage, 0);
    Swipe(-5);
    EXPECT_EQ(pager->currentPage, 1);
    EXPECT_NEAR(ContentX(), -worldWidth, 1.0f);
    EXPECT_EQ(Game::SaveFileStoreHost::GetInt(LevelGridPager::PageKey(), -1), 1);
    Swipe(-5);
    // From page 1 these two swipes would ask for page 3; there are three pages, so it stops at
    // index 2.
    Swipe(-5);
    EXPECT_EQ(pager->currentPage, 2) << "never past the last page";

    pager->set_enabled(false);
    // A page set while disabled does not become the remembered one: enabling reads the store again
    // and places the content at once, with no frame run.
    pager->GoToPage(0);
    pager->set_enabled(true);
    EXPECT_EQ(pager->currentPage, 2) << "the scene's remembered page";
    EXPECT_NEAR(ContentX(), -2 * worldWidth, 1e-3f);

    // Stands for a resize: the next frame finds a width other than the noted one and lays out
    // anew.
    pager->lastScreenWidth = 1;
    RunFrames(1);
    EXPECT_EQ(pager->currentPage, 0) << "a new screen size starts on page 0";

    // Stored pages come from the save file: out of range, they open the nearest page there is.
    for (const auto& [stored, opened] : {std::pair{40, 2}, std::pair{-3, 0}})
    {
        // Disabled first, as the stored page is read on enabling. 40 is brought down to the last
        // page, 2, and -3 up to 0.
        pager->set_enabled(false);
        Game::SaveFileStoreHost::SetInt(LevelGridPager::PageKey(), stored);
        pager->set_enabled(true);
        EXPECT_EQ(pager->currentPage, opened) << stored;
        EXPECT_NEAR(ContentX(), -opened * worldWidth, 1e-3f) << stored;
    }
}

TEST_F(LevelGridPagerPlayerTest, ADragOfMoreThanOneUnitCancelsThePressOnTheButtonUnderTheFinger)
{
    ASSERT_NO_FATAL_FAILURE(Build(5));
    Begin();
    Ref<GameObject> item = pager->items->get_Item(0);
    Ref<Game::TwoStateSwitch> looks = item->GetComponent<Game::TwoStateSwitch>();
    Ref<Game::UiWidget> widget = item->GetComponent<Game::UiWidget>();
    if (!widget->binding)
        widget->binding = managed::New<Game::UiBinding>();
    // Binding the press to SetSelected makes it visible: the switch turns selected when the widget
    // fires.
    widget->binding->Bind(looks, S("SetSelected"));
    looks->SetUnselected();
    const Vector3 at = item->get_transform()->get_position();

    Press(at);
    Release(at);
    EXPECT_TRUE(looks->IsSelected()) << "a tap presses the button";
    looks->SetUnselected();
    RunFrames(60);

    Press(at);
    // The first move stays under one unit and the second passes it, so the limit is crossed during
    // the drag, before the release.
    Move(at + Vector3(0.75f, 0, 0));
    Move(at + Vector3(1.5f, 0, 0));
    Release(at + Vector3(1.5f, 0, 0));
    EXPECT_FALSE(looks->IsSelected()) << "the drag took the press over";
}

TEST_F(LevelGridPagerPlayerTest, EscapeGoesBackToTheMenuUnlessAModalPanelShows)
{
    ASSERT_NO_FATAL_FAILURE(Build(2));
    Begin();
    // This loader records the loads asked for, as pairs whose second half is the scene kind.
    Ref<directortest::DirectorSceneLoader> loader = GameObject::Create(S("Loader"))->AddComponent<directortest::DirectorSceneLoader>();
    Game::SceneLoader::instance = loader;
    Ref<Game::ModalPanel> modal = GameObject::Create(S("Modal"))->AddComponent<Game::ModalPanel>();
    modal->SetShowing(true);
    // 27 is the key code of Escape. With the panel showing, the pager must ask for no load.
    pager->OnKey(27);
    EXPECT_TRUE(loader->loads.empty());
    modal->SetShowing(false);
    pager->OnKey(27);
    ASSERT_EQ(loader->loads.size(), 1u);
    EXPECT_EQ(loader->loads[0].second, static_cast<int32_t>(Game::SceneKind::MainMenu));
    EXPECT_FALSE(LevelGridPager::AcceptsPointer(ZelvoEngine::Vector2(0, 0)));
    EXPECT_TRUE(LevelGridPager::AcceptsPointer(ZelvoEngine::Vector2(0, ZelvoEngine::Screen::get_height() * 0.5f)));
}

TEST_F(LevelGridPagerPlayerTest, WhileEnabledOnlyPressesInTheMiddleBandOfTheScreenStart)
{
    ASSERT_NO_FATAL_FAILURE(Build(5));
    Begin();
    ASSERT_EQ(pager->pageCount, 3);
    const float height = static_cast<float>(ZelvoEngine::Screen::get_height());
    // The camera sees 20 units high: -9.5 is a fortieth of the height, 9.5 nearly its top.
    for (const float y : {-9.5f, 9.5f})
    {
        Swipe(-5, y);
        EXPECT_EQ(pager->currentPage, 0) << "a swipe from " << y << " never started";
    }
    // Asked of the hub, where the pager's filter applies for as long as the pager is enabled.
    EXPECT_FALSE(Game::UiEventHub::AcceptsPointer(ZelvoEngine::Vector2(10, 0.05f * height)));
    // The default height of -4 is (10 - 4) / 20 = 0.3 of the screen, inside the band.
    Swipe(-5);
    EXPECT_EQ(pager->currentPage, 1);
    pager->set_enabled(false);
    EXPECT_TRUE(Game::UiEventHub::AcceptsPointer(ZelvoEngine::Vector2(10, 0.05f * height))) << "the filter goes with the pager";
}
}  // namespace levelgridpagerplayertests
