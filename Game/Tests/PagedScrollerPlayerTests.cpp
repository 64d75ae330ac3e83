// The paged scroller in the player, swiped with scripted touches: one centred row when the items
// fit, pages of at most maxPerPage with their dots, swipes that snap back or turn one page, the
// remembered page (clamped to the pages there are), a change of screen size, and the one-item row
// that would divide by zero.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/MenusTwo/PagedScroller.h"
#include "Game/MenusTwo/TwoStateSwitch.h"
#include "Game/Tests/TouchScene.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"

namespace pagedscrollerplayertests
{
using Game::PagedScroller;
using managed::Ref;
using managed::String;
using ZelvoEngine::Vector3;

std::string Dot()
{
    return R"({"name": "Dot", "id": "dot", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "TwoStateSwitch.script"}}}],
        "children": [{"name": "Selected", "components": [{"class": "Transform"}]}, {"name": "Unselected", "components": [{"class": "Transform"}]}]})";
}

class PagedScrollerPlayerTest : public gametest::TouchSceneTest
{
protected:
    // The scroller waits disabled, so that a test can store a page before it starts. Spacings of 2
    // to 3 units keep three items in one row and three on a page on the test's narrow screen.
    void Build(int count, int maxPerPage)
    {
        // Children and references grow in the same loop, so the items list keeps the order of the
        // objects: for two items refs is {"ref": "item0"},{"ref": "item1"}. The comma goes before
        // an entry unless it is the first, and a count of 0 leaves both texts empty and the JSON
        // valid.
        std::string children, refs;
        for (int i = 0; i < count; ++i)
        {
            const std::string n = std::to_string(i);
            children += std::string(i ? "," : "") + R"({"name": "Item)" + n + R"(", "id": "item)" + n + R"(", "components": [{"class": "Transform"}]})";
            refs += std::string(i ? "," : "") + R"({"ref": "item)" + n + "\"}";
        }
        const std::string scrollerObject = R"({"name": "Scroller", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "PagedScroller.script"}, "m_Enabled": 0,
            "items": [)" + refs + R"(], "minSpacing": 2, "maxSpacing": 3, "maxPerPage": )" + std::to_string(maxPerPage) + R"(, "dotPrefab": {"ref": "dot"}, "prevArrow": {"ref": "prev"}, "nextArrow": {"ref": "next"}}}],
            "children": [{"name": "Content", "components": [{"class": "Transform"}], "children": [)" + children + R"(]},
                         {"name": "Prev", "id": "prev", "components": [{"class": "Transform"}]}, {"name": "Next", "id": "next", "components": [{"class": "Transform"}]}]})";
        std::vector<std::string> scripts = gametest::TouchServiceScripts();
        scripts.insert(scripts.end(), {"PagedScroller", "TwoStateSwitch"});
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(scripts, gametest::TouchServices() + "," + scrollerObject, {},
                                                                  gametest::TouchAssets(), gametest::TouchPrefabs() + "," + Dot())));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        scroller = Find<PagedScroller>("Scroller");
        ASSERT_TRUE(scroller);
        // The camera sees 20 world units in height, so the width follows from the screen's
        // proportions: 600 by 1000 pixels would give 20 * 600 / 1000 = 12 units. The casts keep
        // the division from being done in integers.
        worldWidth = 20.0f * static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height());
    }
    void Begin(int storedPage = -1)
    {
        // -1 leaves the store alone, while 0 would really be stored. The page must be written
        // before the scroller is enabled, because it reads the store when it starts.
        if (storedPage >= 0)
            Game::SaveFileStoreHost::SetInt(PagedScroller::PageKey(), storedPage);
        scroller->set_enabled(true);
        RunFrames(1);
    }
    void TearDown() override { QuitApplication(); }

    // This is a world position, so it moves along with the content; subtract ContentX to get an
    // item's place within the layout.
    float ItemX(int i) { return scroller->items->get_Item(i)->get_transform()->get_position().x; }
    float ContentX() { return scroller->content->get_transform()->get_position().x; }
    bool HasDots() { return static_cast<bool>(scroller->get_transform()->Find(String::FromUtf8(PagedScroller::kDotContainer))); }
    int SelectedDot()
    {
        int selected = -1;
        for (int i = 0; i < scroller->dots->get_Count(); ++i)
            if (scroller->dots->get_Item(i)->IsSelected())
            {
                EXPECT_EQ(selected, -1) << "one dot at a time";
                selected = i;
            }
        return selected;
    }
    // A horizontal swipe by that many world units at the middle of the screen, then time to settle.
    void Swipe(float units, float y = 0)
    {
        Press(Vector3(0, y, 0));
        // The half-way move gives the drag an intermediate touch position. Negative units swipe to
        // the left, towards later pages.
        Move(Vector3(units * 0.5f, y, 0));
        Move(Vector3(units, y, 0));
        Release(Vector3(units, y, 0));
        RunFrames(120);
    }
    int Stored() { return Game::SaveFileStoreHost::GetInt(PagedScroller::PageKey(), -1); }

    Ref<PagedScroller> scroller;
    float worldWidth = 0;
};

TEST_F(PagedScrollerPlayerTest, ItemsThatFitStandInOneCentredRowWithoutDotsOrArrowsAndIgnoreSwipes)
{
    ASSERT_NO_FATAL_FAILURE(Build(3, 0));
    Begin();
    EXPECT_EQ(scroller->pageCount, 1);
    // Three items have two gaps. When (width - 3.3) / 2 comes out above maxSpacing, the spacing is
    // held at 3 and the row stands at -3, 0 and 3; a width of 12 would give 4.35. The assertion
    // guards against a screen too narrow for these numbers.
    ASSERT_GT((worldWidth - 3.3f) / 2, 3.0f) << "the even spacing is above the largest";
    EXPECT_NEAR(ItemX(0), -3.0f, 1e-3f);
    EXPECT_NEAR(ItemX(1), 0.0f, 1e-3f);
    EXPECT_NEAR(ItemX(2), 3.0f, 1e-3f);
    EXPECT_FALSE(HasDots());
    EXPECT_FALSE(scroller->prevArrow->get_activeSelf());
    EXPECT_FALSE(scroller->nextArrow->get_activeSelf());
    Swipe(-5);
    EXPECT_EQ(scroller->currentPage, 0);
    EXPECT_NEAR(ContentX(), 0.0f, 1e-3f) << "a single page never moves";
}

TEST_F(PagedScrollerPlayerTest, MaxPerPageThreeWithSevenItemsGivesPagesOfThreeThreeAndOneEachCentredOnItsScreen)
{
    ASSERT_NO_FATAL_FAILURE(Build(7, 3));
    Begin();
    EXPECT_EQ(scroller->perPage, 3);
    ASSERT_EQ(scroller->pageCount, 3);
    // Page p is centred at p * worldWidth. On several pages the items stand minSpacing apart, so a
    // page of three has the offsets -2, 0 and 2, and the seventh item, alone on page 2, sits at
    // its centre.
    const float expected[7] = {-2, 0, 2, worldWidth - 2, worldWidth, worldWidth + 2, 2 * worldWidth};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(ItemX(i), expected[i], 1e-3f) << i;
    ASSERT_TRUE(HasDots());
    EXPECT_EQ(scroller->dots->get_Count(), 3);
    EXPECT_EQ(SelectedDot(), 0);
    // The page is the item's index divided by the page size: 4 / 3 is page 1 and 6 / 3 is page 2.
    // A null item answers page 0.
    EXPECT_EQ(scroller->GetPageOfItem(scroller->items->get_Item(4)), 1);
    EXPECT_EQ(scroller->GetPageOfItem(scroller->items->get_Item(6)), 2);
    EXPECT_EQ(scroller->GetPageOfItem(nullptr), 0);
}

TEST_F(PagedScrollerPlayerTest, AShortSwipeSnapsBackALongOneTurnsOnePageNeverPastTheEndsAndTheSettledPageIsStored)
{
    ASSERT_NO_FATAL_FAILURE(Build(7, 3));
    Begin();
    const float threshold = worldWidth / 16.0f;
    Swipe(-threshold * 0.5f);
    EXPECT_EQ(scroller->currentPage, 0) << "shorter than a sixteenth of the width";
    EXPECT_NEAR(ContentX(), 0.0f, 1.0f);
    Swipe(5);
    EXPECT_EQ(scroller->currentPage, 0) << "never before the first page";

    Swipe(-5);
    EXPECT_EQ(scroller->currentPage, 1) << "a long swipe turns one page";
    // Turning a page moves the content left by a whole width; the tolerance of 1 allows for a
    // glide that has not quite finished.
    EXPECT_NEAR(ContentX(), -worldWidth, 1.0f);
    EXPECT_EQ(SelectedDot(), 1);
    EXPECT_EQ(Stored(), 1) << "the settled page is remembered";
    Swipe(-5);
    Swipe(-5);
    EXPECT_EQ(scroller->currentPage, 2) << "never past the last page";
    EXPECT_EQ(Stored(), 2);
}

TEST_F(PagedScrollerPlayerTest, AStoredPageOpensClampedToThePagesThereAreAndAScreenChangeReturnsToPageZero)
{
    ASSERT_NO_FATAL_FAILURE(Build(7, 3));
    Begin(5);
    EXPECT_EQ(scroller->currentPage, 2) << "stored page 5 with 3 pages";
    // The tight tolerance matters: a stored page is taken without the glide for which a swipe is
    // allowed one unit.
    EXPECT_NEAR(ContentX(), -2 * worldWidth, 1e-3f) << "placed at once";

    // The size the scroller laid out for differs from the screen's now: as after a rotation.
    scroller->screenWidth = 1;
    RunFrames(1);
    EXPECT_EQ(scroller->currentPage, 0);
    // Item 4 is the middle one of page 1, so its distance from the content is one width wherever
    // the content stands.
    EXPECT_NEAR(ItemX(4) - ContentX(), worldWidth, 1e-3f) << "laid out again";
    EXPECT_EQ(SelectedDot(), 0);
}

TEST_F(PagedScrollerPlayerTest, ASingleItemStandsInTheMiddleAndNoItemsLayOutWithoutFault)
{
    ASSERT_NO_FATAL_FAILURE(Build(1, 0));
    Begin();
    EXPECT_EQ(scroller->pageCount, 1);
    // One item has no gaps to divide the width by, so an unguarded spacing would be infinite or
    // not a number and spoil the position.
    EXPECT_FALSE(std::isnan(ItemX(0)));
    EXPECT_NEAR(ItemX(0), 0.0f, 1e-3f);
    EXPECT_NEAR(scroller->items->get_Item(0)->get_transform()->get_position().y, 0.0f, 1e-3f);

    const float height = static_cast<float>(ZelvoEngine::Screen::get_height());
    // The band is measured in screen pixels from the bottom and is open at both ends: 0.1 and 0.8
    // of the height are already outside.
    EXPECT_TRUE(PagedScroller::IsInSwipeBand(ZelvoEngine::Vector2(0, height * 0.5f)));
    EXPECT_FALSE(PagedScroller::IsInSwipeBand(ZelvoEngine::Vector2(0, height * 0.1f))) << "the band's edges are outside";
    EXPECT_FALSE(PagedScroller::IsInSwipeBand(ZelvoEngine::Vector2(0, height * 0.8f)));
    EXPECT_FALSE(PagedScroller::IsInSwipeBand(ZelvoEngine::Vector2(0, height * 0.9f)));
}

TEST_F(PagedScrollerPlayerTest, AnEmptyListIsOnePageWithNothingToPlace)
{
    ASSERT_NO_FATAL_FAILURE(Build(0, 0));
    // Page 3 is stored on purpose: with the single page of an empty list it has to be clamped to
    // 0.
    Begin(3);
    EXPECT_EQ(scroller->pageCount, 1);
    EXPECT_EQ(scroller->currentPage, 0);
    EXPECT_FALSE(std::isnan(ContentX()));
}

TEST_F(PagedScrollerPlayerTest, WhileEnabledOnlyPressesInTheSwipeBandStart)
{
    ASSERT_NO_FATAL_FAILURE(Build(7, 3));
    Begin();
    const float height = static_cast<float>(ZelvoEngine::Screen::get_height());
    // The camera sees 20 units high: -9.5 is a fortieth of the height, 9.5 nearly its top.
    for (const float y : {-9.5f, 9.5f})
    {
        // A world height y lies at (y + 10) / 20 of the screen: 9.5 gives 0.975, above the band's
        // upper end of 0.8, and -9.5 gives 0.025, below its lower end of 0.1.
        Swipe(-5, y);
        EXPECT_EQ(scroller->currentPage, 0) << "a swipe from " << y << " never started";
    }
    EXPECT_FALSE(Game::UiEventHub::AcceptsPointer(ZelvoEngine::Vector2(10, 0.05f * height)));
    Swipe(-5);
    EXPECT_EQ(scroller->currentPage, 1);
    // Disabling has to take the pointer filter back out of the event hub, which is shared and
    // would otherwise go on refusing presses outside the band.
    scroller->set_enabled(false);
    EXPECT_TRUE(Game::UiEventHub::AcceptsPointer(ZelvoEngine::Vector2(10, 0.05f * height))) << "the filter goes with the scroller";
}

}  // namespace pagedscrollerplayertests
