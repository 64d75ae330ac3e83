// The scrolling button grid in the player, dragged through the input router with scripted touches:
// rows and columns, the limits at both ends with their arrows, arrow taps, steep drags, item scale
// and momentum that does not depend on the frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Tests/TouchScene.h"
#include "Game/Utility/AtlasSprite.h"
#include "Game/Utility/PushButton.h"
#include "Game/Utility/ScrollingButtonGrid.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Rendering/Screen.h"

namespace scrollinggridplayertests
{
using managed::Ref;
using ZelvoEngine::Vector3;

// An arrow object with its measured child: a sprite and a collider.
std::string Arrow(const char* name, const char* id)
{
    // The grid's leftArrow and rightArrow refer to the outer object by this id. The child has to
    // be called "Arrow", because SetUp looks it up by that name to give its disabled sprite a
    // size.
    return std::string(R"({"name": ")") + name + R"(", "id": ")" + id + R"(", "components": [{"class": "Transform"}],
        "children": [{"name": "Arrow", "components": [{"class": "Transform"}, {"class": "MeshFilter"}, {"class": "MeshRenderer"},
        )" + gametest::BoxCollider(1, 1) + R"(, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "AtlasSprite.script"},
        "m_Enabled": 0, "fitCollider": 0}}]}]})";
}

// A scene with touch services and one disabled grid. Each test calls Fill to add buttons and
// switch the grid on; settings such as the item scale go in before that. LeftLimit and RightLimit
// read the grid's column count, so they mean something only after Fill.
class ScrollingButtonGridPlayerTest : public gametest::TouchSceneTest
{
protected:
    void SetUp() override
    {
        // The grid waits disabled until the test has sized the sprites (no atlas here).
        const std::string gridObject = R"({"name": "Grid", "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "ScrollingButtonGrid.script"}, "m_Enabled": 0,
             "leftArrow": {"ref": "left"}, "rightArrow": {"ref": "right"}, "content": {"ref": "content"},
             "cellTemplate": {"ref": "cell"}, "spacing": {"x": 4, "y": 4}}}],
            "children": [)" + Arrow("Left", "left") + "," + Arrow("Right", "right") +
                                 R"(, {"name": "Content", "id": "content", "components": [{"class": "Transform"}]},
            {"name": "Cell", "id": "cell", "components": [{"class": "Transform"}, {"class": "MeshFilter"},
             {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "AtlasSprite.script"}, "m_Enabled": 0}}]}]})";
        std::vector<std::string> scripts = gametest::TouchServiceScripts();
        scripts.insert(scripts.end(), {"ScrollingButtonGrid", "AtlasSprite", "PushButton"});
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(scripts, gametest::TouchServices() + "," + gridObject, {},
                                                                  gametest::TouchAssets(), gametest::TouchPrefabs())));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        grid = Find<Game::ScrollingButtonGrid>("Grid");
        ASSERT_TRUE(grid);
        // Arrows 1.25 units wide, cells 2.5 units wide and high.
        for (const Ref<ZelvoEngine::GameObject>& arrow : {grid->leftArrow, grid->rightArrow})
        {
            Ref<Game::AtlasSprite> sprite =
                arrow->get_transform()->Find(managed::String::FromUtf8("Arrow"))->GetComponent<Game::AtlasSprite>();
            // With 768 layout pixels over 20 world units, 48 pixels are 48 * 20 / 768 = 1.25 units
            // and 96 are 2.5.
            sprite->builtWidth = 48;
            sprite->builtHeight = 96;
        }
        Ref<Game::AtlasSprite> cell = Find<Game::AtlasSprite>("Cell");
        cell->builtWidth = 96;
        cell->builtHeight = 96;
        // The view reaches 10 units above and below its middle, so half its width is 10 * W / H:
        // 13.333 on a 4:3 screen.
        V = 10.0f * static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height());
    }
    // Enables the grid with that many buttons, which it adopts before its Start.
    void Fill(int count, int rowsWhenCrowded = 1)
    {
        // Set while the grid is still disabled, like the buttons, so that its first layout already
        // has both.
        grid->set_rowsWhenCrowded(rowsWhenCrowded);
        for (int i = 0; i < count; ++i)
        {
            Ref<ZelvoEngine::GameObject> item = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Item " + std::to_string(i)));
            item->get_transform()->set_parent(grid->get_transform());
            Ref<ZelvoEngine::BoxCollider> box = item->AddComponent<ZelvoEngine::BoxCollider>();
            box->set_size(Vector3(2, 2, 1));
            Ref<Game::PushButton> button = item->AddComponent<Game::PushButton>();
            // Ids run from 0 in the order of adding; ItemAt and Drag find the buttons by them.
            button->set_Id(i);
            grid->AddItem(button);
        }
        grid->set_enabled(true);
        RunFrames(1);
    }
    // The world position at this moment. It moves with the content, so two calls around a scroll
    // give different points.
    Vector3 ItemAt(int id) { return grid->FindItem(id)->get_transform()->get_position(); }
    // The offset at which the outer edge of the first column meets the inner edge of the left
    // arrow. Columns are 4 apart, so the content reaches 2 * columns to each side. With 25 columns
    // and V = 13.333 this is -50 - (1.25 - 13.333) = -37.917.
    float LeftLimit() { return -2.0f * static_cast<float>(grid->columns) - (1.25f - V); }
    // The mirror image of the left limit, +37.917 in the same example; offset 0 centres the
    // content.
    float RightLimit() { return 2.0f * static_cast<float>(grid->columns) - (V - 1.25f); }
    // A drag from the item's place by (dx, dy) over `steps` frames, released there.
    void Drag(int id, float dx, float dy, int steps)
    {
        // Taken once, because the item travels with the finger during the drag. The last Move
        // already lies on the end point, so Release adds no distance.
        const Vector3 from = ItemAt(id);
        Press(from);
        for (int i = 1; i <= steps; ++i)
            Move(from + Vector3(dx, dy, 0) * (static_cast<float>(i) / static_cast<float>(steps)));
        Release(from + Vector3(dx, dy, 0));
    }

    Ref<Game::ScrollingButtonGrid> grid;
    float V = 0;  // half the visible width
};
}  // namespace scrollinggridplayertests

using namespace scrollinggridplayertests;

TEST_F(ScrollingButtonGridPlayerTest, ThreeItemsThatFitHideBothArrowsAndNeverStartADrag)
{
    // Three columns of 4 units take 12, less than the room between the arrows. Centred, the first
    // one stands at -(3 - 1) / 2 * 4 = -4.
    Fill(3);
    EXPECT_FALSE(grid->leftArrow->get_activeSelf());
    EXPECT_FALSE(grid->rightArrow->get_activeSelf());
    EXPECT_FLOAT_EQ(grid->offset, 0.0f);
    EXPECT_EQ(grid->get_rows(), 1);
    EXPECT_FLOAT_EQ(ItemAt(0).x, -4.0f) << "centred on the grid";
    Press(ItemAt(1));
    EXPECT_FALSE(grid->dragging);
    Move(ItemAt(1) + Vector3(-3, 0, 0));
    EXPECT_FLOAT_EQ(grid->offset, 0.0f);
}

TEST_F(ScrollingButtonGridPlayerTest, ACrowdedGridUsesItsRowsAndStartsAtItsFirstColumn)
{
    // 25 buttons in two rows need 13 columns, 25 / 2 rounded up. Rows are filled one after the
    // other, so item 13 opens the second row.
    Fill(25, 2);
    EXPECT_EQ(grid->get_rows(), 2);
    EXPECT_EQ(grid->columns, 13);
    EXPECT_FLOAT_EQ(ItemAt(13).x, ItemAt(0).x) << "the second row starts under the first";
    EXPECT_FLOAT_EQ(ItemAt(0).y - ItemAt(13).y, 4.0f);
    EXPECT_FLOAT_EQ(grid->offset, LeftLimit()) << "the first column at the left limit";
    EXPECT_FALSE(grid->leftShown) << "the left arrow hides at the left end";
    EXPECT_TRUE(grid->rightShown);
    // At an end the arrow is marked as not shown but its object stays active, unlike in a grid
    // that fits, where the object itself is switched off.
    EXPECT_TRUE(grid->leftArrow->get_activeSelf());
}

TEST_F(ScrollingButtonGridPlayerTest, OneRowAllowedPutsEveryItemInIt)
{
    // The row setting is an upper bound: however crowded the grid is, one allowed row means 25
    // columns.
    Fill(25, 1);
    EXPECT_EQ(grid->get_rows(), 1);
    EXPECT_EQ(grid->columns, 25);
}

TEST_F(ScrollingButtonGridPlayerTest, AFlingStopsExactlyAtTheLastColumnAndItsArrowReturnsWhenDraggedAway)
{
    Fill(25);
    // Moving the finger to the left raises the offset, so the momentum left over is positive.
    Drag(2, -4, 0, 3);
    EXPECT_GT(grid->velocity, 10.0f) << "released with momentum to the right end";
    EXPECT_FALSE(grid->dragging);
    // Enough to reach the end from anywhere. At a tenth lost per 60th, 1000 units a second would
    // coast about 1000 / 60 * 10 = 167 units, while the limits lie about 76 apart on a 4:3 screen.
    grid->velocity = 1000;
    RunFrames(60);
    EXPECT_FLOAT_EQ(grid->offset, RightLimit());
    EXPECT_EQ(grid->velocity, 0.0f);
    EXPECT_FALSE(grid->rightShown);
    EXPECT_TRUE(grid->atRightLimit);
    RunFrames(5);
    EXPECT_FALSE(grid->rightShown) << "stays hidden while the grid rests there";

    // Dragged back to the left: the limit is let go and the arrow shows again.
    const int last = 24;
    Press(ItemAt(last));
    Move(ItemAt(last) + Vector3(1, 0, 0));
    // Not a repeat of the line above: ItemAt is read again, so this goes one unit beyond wherever
    // the first move left the item.
    Move(ItemAt(last) + Vector3(1, 0, 0));
    EXPECT_LT(grid->offset, RightLimit());
    EXPECT_TRUE(grid->rightShown);
    Release(ItemAt(last));

    // And flung to the first column.
    grid->velocity = -1000;
    RunFrames(60);
    EXPECT_FLOAT_EQ(grid->offset, LeftLimit());
    EXPECT_FALSE(grid->leftShown);
    EXPECT_TRUE(grid->rightShown);
}

TEST_F(ScrollingButtonGridPlayerTest, AnArrowTapThatWouldStopNearAnEndGoesToTheEnd)
{
    Fill(25);
    const float pageHalf = grid->pageWidth * 0.5f;
    // The page is the visible width less two and a half arrow widths: 26.667 - 3.125 = 23.542 on a
    // 4:3 screen, so a tap there moves 11.771.
    EXPECT_NEAR(grid->pageWidth, 2 * V - 2.5f * 1.25f, 1e-4f);
    grid->ScrollRight();
    RunFrames(30);
    EXPECT_NEAR(grid->offset, LeftLimit() + pageHalf, 1e-4f) << "half a page";
    EXPECT_FALSE(grid->animating);

    // Within 3 units of the right end: all the way.
    grid->offset = RightLimit() - pageHalf - 2;
    // Half a page from here would stop 2 units short of the limit, which is close enough for the
    // tap to go on to the limit itself.
    grid->ScrollRight();
    RunFrames(30);
    EXPECT_FLOAT_EQ(grid->offset, RightLimit());
    EXPECT_FALSE(grid->rightShown);
    grid->offset = LeftLimit() + pageHalf + 2;
    // The offset was moved by hand, so the mark left by the scroll before is taken back by hand
    // too.
    grid->atRightLimit = false;
    grid->ScrollLeft();
    RunFrames(30);
    EXPECT_FLOAT_EQ(grid->offset, LeftLimit());
}

TEST_F(ScrollingButtonGridPlayerTest, ASteepUpwardDragDoesNotScrollButADownwardOneDoes)
{
    Fill(25);
    const float start = grid->offset;
    const Vector3 from = ItemAt(1);
    Press(from);
    EXPECT_TRUE(grid->dragging);
    Move(from + Vector3(0.2f, 1.5f, 0));
    EXPECT_FALSE(grid->dragging) << "given up to the button";
    // Once given up, the press stays given up: the 4 units to the left would be plenty to scroll
    // in a new press.
    Move(from + Vector3(-4, 1.5f, 0));
    EXPECT_FLOAT_EQ(grid->offset, start);
    Release(from + Vector3(-4, 1.5f, 0));

    Press(from);
    // As steep as the first drag but downward. The starting point can be used again because the
    // grid has not moved.
    Move(from + Vector3(-0.2f, -1.5f, 0));
    EXPECT_TRUE(grid->horizontalDrag) << "downward always scrolls";
    Move(from + Vector3(-3, -1.5f, 0));
    // The distance counts from the press and includes the first 0.2, so 3 units of finger are 3
    // units of offset.
    EXPECT_NEAR(grid->offset, start + 3, 1e-4f);
    Release(from + Vector3(-3, -1.5f, 0));
}

TEST_F(ScrollingButtonGridPlayerTest, AnItemScaleOfAHalfHalvesButtonsAndSpacing)
{
    // Has to come before Fill, whose layout then uses the halved spacing: 4 becomes 2, and
    // neighbours stand 2 apart.
    grid->set_itemScale(0.5f);
    Fill(3);
    EXPECT_FLOAT_EQ(grid->spacing.x, 2.0f);
    EXPECT_FLOAT_EQ(grid->FindItem(0)->get_transform()->get_localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(ItemAt(2).x - ItemAt(1).x, 2.0f);
}

TEST_F(ScrollingButtonGridPlayerTest, MomentumDecaysATenthPerSixtiethWhateverTheFrameRate)
{
    // Steps the grid's static Coast without a scene. The velocity goes in by reference and comes
    // out decayed, while the return value is the distance of that step. Half a second is 15, 30 or
    // 60 steps.
    auto coast = [](float frameRate, float seconds, float& velocity) {
        float travelled = 0;
        const int frames = static_cast<int>(std::lround(seconds * frameRate));
        for (int i = 0; i < frames; ++i)
            travelled += Game::ScrollingButtonGrid::Coast(velocity, 1.0f / frameRate);
        return travelled;
    };
    float at30 = 20, at60 = 20, at120 = 20;
    const float d30 = coast(30, 0.5f, at30), d60 = coast(60, 0.5f, at60), d120 = coast(120, 0.5f, at120);
    // Half a second holds 30 sixtieths, so 20 * 0.9^30 = 0.848 is left at every rate.
    const float expectedVelocity = 20.0f * std::pow(0.9f, 30.0f);
    for (float v : {at30, at60, at120})
        EXPECT_NEAR(v, expectedVelocity, 1e-3f);
    // Velocity times step would not pass: from 20, one 30th would give 0.667, but two 60ths give
    // 0.333 + 0.3 = 0.633.
    EXPECT_NEAR(d30, d120, 1e-3f) << "the same offset at 30 and 120 frames per second";
    EXPECT_NEAR(d60, d120, 1e-3f);
    float one = 20;
    EXPECT_NEAR(Game::ScrollingButtonGrid::Coast(one, 1.0f / 60), 20.0f / 60, 1e-5f) << "a 60th: the velocity times the step";
    EXPECT_NEAR(one, 18.0f, 1e-4f);
}
