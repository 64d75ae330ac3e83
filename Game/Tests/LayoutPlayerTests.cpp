// The grid and row layouts in the player: where they put their items on a 4:3 screen, how a row
// too wide for the screen tightens and shrinks, and how hidden items leave no gap; the button slots,
// which put the shown buttons on their places in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/AtlasSprite.h"
#include "Game/Utility/ButtonSlots.h"
#include "Game/Utility/GridLayout.h"
#include "Game/Utility/NameComparer.h"
#include "Game/Utility/RowLayout.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace layoutplayertests
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

class LayoutPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // Driven by the test: disabled, so that their own Update stays out.
        const std::string level = gametest::ScriptObject("Row", "RowLayout", R"("m_Enabled": 0)") + "," +
                                  gametest::ScriptObject("Grid", "GridLayout", R"("m_Enabled": 0)") + "," +
                                  gametest::ScriptObject("Cell", "AtlasSprite", R"("m_Enabled": 0)", R"({"class": "MeshFilter"})") + "," +
                                  gametest::ScriptObject("Slots", "ButtonSlots", R"("m_Enabled": 0)");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"RowLayout", "GridLayout", "AtlasSprite", "ButtonSlots"}, level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        row = Find<Game::RowLayout>("Row");
        grid = Find<Game::GridLayout>("Grid");
        slots = Find<Game::ButtonSlots>("Slots");
        ASSERT_TRUE(row && grid && slots);
    }
    // An item with a renderer, named by its number.
    Ref<GameObject> Item(int number)
    {
        Ref<GameObject> item = GameObject::Create(managed::String::FromUtf8("Item " + std::to_string(number)));
        item->AddComponent<ZelvoEngine::MeshRenderer>();
        return item;
    }
    std::vector<float> RowXs()
    {
        std::vector<float> xs;
        for (const Ref<GameObject>& item : *row->items)
            xs.push_back(item->get_transform()->get_position().x);
        return xs;
    }

    Ref<Game::RowLayout> row;
    Ref<Game::GridLayout> grid;
    Ref<Game::ButtonSlots> slots;
};

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << ", item " << i;
}
}  // namespace layoutplayertests

// Named one by one: a using directive here would make GameObject ambiguous in the files the
// grouped build joins after this one.
using layoutplayertests::ExpectNear;
using layoutplayertests::LayoutPlayerTest;
using managed::Ref;
using ZelvoEngine::Vector3;

TEST_F(LayoutPlayerTest, ARowOfThreeIsCentredAndATooWideRowTightensThenShrinks)
{
    row->cellWidth = 4;
    row->spacing = 1;
    for (int i = 0; i < 3; ++i)
        row->items->Add(Item(i));
    row->Layout(1024, 768);
    ExpectNear(RowXs(), {-5, 0, 5}, "three on a 4:3 screen");
    EXPECT_FLOAT_EQ(row->get_transform()->get_localScale().x, 1.0f);

    for (int i = 3; i < 12; ++i)
        row->items->Add(Item(i));
    row->Layout(1024, 768);
    // The gaps tighten to 0.25 (a cell of 4.25), still too wide for the 26.67 units: the row scales
    // so that the outermost centres lie half a tightened cell inside the edges.
    const float edge = 1024.0f * 10.0f / 768.0f - 4.25f * 0.5f;
    const float c = edge / (5.5f * 4.25f);
    EXPECT_NEAR(row->get_transform()->get_localScale().x, c, 1e-5f);
    const std::vector<float> xs = RowXs();
    EXPECT_NEAR(xs.front(), -edge, 1e-4f);
    EXPECT_NEAR(xs.back(), edge, 1e-4f);
    EXPECT_NEAR(xs[1] - xs[0], 4.25f * c, 1e-4f);

    // Six of them fit once the gaps tighten: no scaling.
    while (row->items->get_Count() > 6)
        row->items->RemoveAt(row->items->get_Count() - 1);
    row->Layout(1024, 768);
    EXPECT_FLOAT_EQ(row->get_transform()->get_localScale().x, 1.0f);
    ExpectNear(RowXs(), {-10.625f, -6.375f, -2.125f, 2.125f, 6.375f, 10.625f}, "six with tight gaps");
}

TEST_F(LayoutPlayerTest, HiddenItemsKeepTheirPlaceAndLeaveNoGap)
{
    row->cellWidth = 4;
    for (int i = 0; i < 4; ++i)
        row->items->Add(Item(i));
    Ref<ZelvoEngine::GameObject> hidden = row->items->get_Item(1);
    hidden->get_transform()->set_position(Vector3(42, 0, 0));
    hidden->get_renderer()->set_enabled(false);
    row->Layout(1024, 768);
    ExpectNear(RowXs(), {-5, 42, 0, 5}, "the hidden second item stays at 42");
    // An item switched off (as the part legend hides its icons) leaves no gap either.
    Ref<ZelvoEngine::GameObject> inactive = row->items->get_Item(3);
    inactive->get_transform()->set_position(Vector3(-42, 0, 0));
    inactive->SetActive(false);
    row->Layout(1024, 768);
    ExpectNear(RowXs(), {-2.5f, 42, 2.5f, -42}, "the inactive fourth item stays at -42");
    inactive->SetActive(true);

    // Sorted by name (culture-aware), then laid out again.
    row->items->Reverse();
    row->Sort(managed::New<Game::NameComparer>());
    EXPECT_EQ(row->items->get_Item(0)->get_name()->ToUtf8(), "Item 0");
    EXPECT_EQ(row->items->get_Item(3)->get_name()->ToUtf8(), "Item 3");
}

TEST_F(LayoutPlayerTest, TheFirstItemsSpriteSizeIsTheCellSize)
{
    Ref<Game::AtlasSprite> sprite = Find<Game::AtlasSprite>("Cell");
    ASSERT_TRUE(sprite);
    sprite->builtWidth = 192;
    sprite->builtHeight = 96;
    row->items->Add(sprite->get_gameObject());
    row->MeasureFirstItem();
    EXPECT_FLOAT_EQ(row->cellWidth, 5.0f) << "192 layout pixels";
    EXPECT_FLOAT_EQ(row->cellHeight, 2.5f);
}

TEST_F(LayoutPlayerTest, AGridOfSevenInFiveColumnsFillsTwoRowsFromTheLeft)
{
    Ref<Game::AtlasSprite> cell = Find<Game::AtlasSprite>("Cell");
    cell->builtWidth = 192;
    cell->builtHeight = 96;
    grid->gridCellTemplate = cell->get_gameObject();
    grid->get_transform()->set_position(Vector3(0, 4, 0));
    std::vector<Ref<ZelvoEngine::GameObject>> items;
    for (int i = 0; i < 7; ++i)
    {
        items.push_back(Item(i));
        grid->AddItem(items.back()->get_transform());
    }
    grid->Layout(false);
    for (int i = 0; i < 7; ++i)
    {
        const Vector3 at = items[static_cast<size_t>(i)]->get_transform()->get_position();
        EXPECT_FLOAT_EQ(at.x, -20.0f + 10.0f * static_cast<float>(i % 5)) << i;
        EXPECT_FLOAT_EQ(at.y, 4.0f - 1.25f - 10.0f * static_cast<float>(i / 5)) << i;
    }
    grid->Clear();
    EXPECT_EQ(grid->items->get_Count(), 0);
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed("Item 0"), 0) << "cleared items are destroyed";
}

TEST_F(LayoutPlayerTest, ButtonSlotsPutTheShownButtonsOnTheirPlacesInOrderAndLeaveTheHiddenWhereTheyAre)
{
    slots->get_transform()->set_position(Vector3(10, 0, 0));
    for (const Vector3& place : {Vector3(-1, -1, 0), Vector3(1, -1, 0)})
        slots->slots->Add(place);
    std::vector<managed::Ref<ZelvoEngine::GameObject>> buttons;
    for (int i = 0; i < 4; ++i)
    {
        buttons.push_back(Item(i));
        buttons.back()->get_transform()->set_position(Vector3(0, 5 + static_cast<float>(i), 0));
        slots->buttons->Add(buttons.back());
    }
    buttons[0]->get_renderer()->set_enabled(false);
    slots->Arrange();
    const auto at = [&](int i) { return buttons[i]->get_transform()->get_position(); };
    EXPECT_EQ(at(0), Vector3(0, 5, 0)) << "a hidden button stays";
    EXPECT_EQ(at(1), Vector3(9, -1, 0)) << "the first shown, on the first place (under the slots' own object)";
    EXPECT_EQ(at(2), Vector3(11, -1, 0));
    EXPECT_EQ(at(3), Vector3(0, 8, 0)) << "more shown buttons than places: the rest stay";

    // Shown again, a button takes its place in the order.
    buttons[0]->get_renderer()->set_enabled(true);
    slots->Arrange();
    EXPECT_EQ(at(0), Vector3(9, -1, 0));
    EXPECT_EQ(at(1), Vector3(11, -1, 0));
}
