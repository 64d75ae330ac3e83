// The automatic layout: group sizes and placement worked out by hand (margins, padding, spacing,
// stretching, rounding), the options in order, and layouts run through the GUI pass: placeholder
// rectangles in the layout event, a flexible space, a fixed space, a window of forced size and a
// later event asking for more rectangles than the layout event made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Boxing.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Utilities/GUIState.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/GUIScrollGroup.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
using ZelvoEngine::GUILayout;
using ZelvoEngine::GUILayoutEntry;
using ZelvoEngine::GUILayoutGroup;
using ZelvoEngine::GUILayoutOption;
using ZelvoEngine::GUILayoutOptions;
using ZelvoEngine::GUILayoutUtility;
using ZelvoEngine::GUIStyle;
using ZelvoEngine::Rect;

GUILayoutOptions Options(std::vector<managed::Ref<GUILayoutOption>> list)
{
    GUILayoutOptions options = managed::Array<managed::Ref<GUILayoutOption>>::New(static_cast<int32_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        (*options)[static_cast<int32_t>(i)] = list[i];
    return options;
}

managed::Ref<GUIStyle> StyleWithMargin(int32_t left, int32_t right)
{
    managed::Ref<GUIStyle> style = managed::New<GUIStyle>();
    style->get_margin()->set_left(left);
    style->get_margin()->set_right(right);
    return style;
}

// A control of fixed size that does not stretch.
managed::Ref<GUILayoutEntry> Fixed(float width, float height, managed::Ref<GUIStyle> style = GUIStyle::get_none())
{
    return GUILayoutEntry::Create(width, width, height, height, style, Options({GUILayout::ExpandWidth(false)}));
}

managed::Ref<GUILayoutEntry> FlexibleSpaceEntry()
{
    managed::Ref<GUILayoutOption> option = GUILayout::ExpandWidth(true);
    option->value = managed::Box<int32_t>(10000);
    return GUILayoutEntry::Create(0, 0, 0, 0, GUILayoutUtility::get_spacerStyle(), Options({option}));
}

managed::Ref<GUILayoutGroup> Row(std::vector<managed::Ref<GUILayoutEntry>> children)
{
    managed::Ref<GUILayoutGroup> group = managed::New<GUILayoutGroup>();
    group->isVertical = false;
    for (auto& child : children)
        group->Add(child);
    return group;
}

void PlaceRow(GUILayoutGroup& group, float width)
{
    group.CalcWidth();
    group.SetHorizontal(0, width);
}

class GUILayoutScriptTest : public ::testing::Test
{
protected:
    GUILayoutScriptTest() { StartIMGUITestEngineOnce(); }
    LogMessageCapture log;
};

TEST_F(GUILayoutScriptTest, HorizontalPlacementSharesSurplusCollapsesMarginsAndRoundsWithoutDrift)
{
    // A 50 and a 40 around a flexible space in 300: the space takes the 210 left over.
    managed::Ref<GUILayoutEntry> a = Fixed(50, 10), space = FlexibleSpaceEntry(), b = Fixed(40, 10);
    managed::Ref<GUILayoutGroup> row = Row({a, space, b});
    PlaceRow(*row, 300);
    EXPECT_EQ(a->rect.x, 0);
    EXPECT_EQ(a->rect.width, 50);
    EXPECT_EQ(space->rect.x, 50);
    EXPECT_EQ(space->rect.width, 210);
    EXPECT_EQ(b->rect.x, 260);
    EXPECT_EQ(b->rect.width, 40);

    // Next to a control that stretches, the space takes 10000 of every 10001 surplus pixels.
    managed::Ref<GUILayoutEntry> stretching =
        GUILayoutEntry::Create(20, 20, 10, 10, GUIStyle::get_none(), Options({GUILayout::ExpandWidth(true)}));
    managed::Ref<GUILayoutEntry> space2 = FlexibleSpaceEntry();
    managed::Ref<GUILayoutGroup> shared = Row({stretching, space2});
    PlaceRow(*shared, 20 + 10001);
    EXPECT_EQ(stretching->rect.width, 21);
    EXPECT_EQ(space2->rect.x, 21);
    EXPECT_EQ(space2->rect.width, 10000);

    // Neighbouring margins 6 and 4 leave the larger one, 6.
    managed::Ref<GUILayoutEntry> left = Fixed(30, 10, StyleWithMargin(0, 6));
    managed::Ref<GUILayoutEntry> right = Fixed(30, 10, StyleWithMargin(4, 0));
    managed::Ref<GUILayoutGroup> margins = Row({left, right});
    PlaceRow(*margins, 66);
    EXPECT_EQ(margins->minWidth, 66);
    EXPECT_EQ(right->rect.x - (left->rect.x + left->rect.width), 6);

    // Three 2.5-wide entries: each x and width is rounded half to even, but the cursor moves by 2.5,
    // so the third starts at Round(5) = 5, not at 4.
    managed::Ref<GUILayoutEntry> e0 = Fixed(2.5f, 1), e1 = Fixed(2.5f, 1), e2 = Fixed(2.5f, 1);
    managed::Ref<GUILayoutGroup> halves = Row({e0, e1, e2});
    PlaceRow(*halves, 7.5f);
    EXPECT_EQ(e0->rect.width, 2);
    EXPECT_EQ(e1->rect.x, 2);
    EXPECT_EQ(e2->rect.x, 5);
}

TEST_F(GUILayoutScriptTest, SpacingPaddingOuterMarginsAndOptionOrder)
{
    // Spacing 5, three 10-wide controls and one 10-wide space: the width counts two spacings (the
    // space adds none), the placement removes three.
    managed::Ref<GUILayoutEntry> c0 = Fixed(10, 1), c1 = Fixed(10, 1), c2 = Fixed(10, 1);
    managed::Ref<GUILayoutEntry> gap = GUILayoutEntry::Create(10, 10, 0, 0, GUILayoutUtility::get_spacerStyle(),
                                                              Options({GUILayout::Width(10)}));
    managed::Ref<GUILayoutGroup> spaced = Row({c0, gap, c1, c2});
    spaced->ApplyOptions(Options({GUILayoutOption::Create(GUILayoutOption::kSpacing, managed::Box<int32_t>(5))}));
    PlaceRow(*spaced, 65);
    EXPECT_EQ(spaced->childMinWidth, 50);
    EXPECT_EQ(gap->rect.x, 15);
    EXPECT_EQ(c1->rect.x, 30);
    EXPECT_EQ(c2->rect.x, 45);

    // An empty group with padding (4, 6, 2, 3) is 10 by 5, stretch weights untouched.
    managed::Ref<GUIStyle> padded = managed::New<GUIStyle>();
    padded->get_padding()->set_left(4);
    padded->get_padding()->set_right(6);
    padded->get_padding()->set_top(2);
    padded->get_padding()->set_bottom(3);
    managed::Ref<GUILayoutGroup> empty = managed::New<GUILayoutGroup>();
    empty->set_style(padded);
    empty->stretchWidth = 7;
    empty->CalcWidth();
    empty->CalcHeight();
    EXPECT_EQ(empty->minWidth, 10);
    EXPECT_EQ(empty->maxWidth, 10);
    EXPECT_EQ(empty->minHeight, 5);
    EXPECT_EQ(empty->maxHeight, 5);
    EXPECT_EQ(empty->stretchWidth, 7);

    // A column without a style takes its children's outer margins (the smallest) as its own.
    managed::Ref<GUILayoutEntry> first = Fixed(40, 10, StyleWithMargin(4, 3));
    managed::Ref<GUILayoutEntry> second = Fixed(40, 10, StyleWithMargin(2, 5));
    managed::Ref<GUILayoutGroup> column = managed::New<GUILayoutGroup>();
    column->Add(first);
    column->Add(second);
    column->CalcWidth();
    EXPECT_EQ(column->get_margin()->get_left(), 2);
    EXPECT_EQ(column->get_margin()->get_right(), 3);
    EXPECT_EQ(column->childMinWidth, 40 + 7 - 5);
    column->SetHorizontal(100, 42);
    EXPECT_EQ(first->rect.x, 100 - 2 + 4);
    EXPECT_EQ(second->rect.x, 100 - 2 + 2);

    // Options apply in their order.
    managed::Ref<GUILayoutEntry> minThenFixed = GUILayoutEntry::Create(
        0, 0, 0, 0, GUIStyle::get_none(), Options({GUILayout::MinWidth(50), GUILayout::Width(30)}));
    EXPECT_EQ(minThenFixed->minWidth, 30);
    EXPECT_EQ(minThenFixed->maxWidth, 30);
    managed::Ref<GUILayoutEntry> fixedThenMin = GUILayoutEntry::Create(
        0, 0, 0, 0, GUIStyle::get_none(), Options({GUILayout::Width(30), GUILayout::MinWidth(50)}));
    EXPECT_EQ(fixedThenMin->minWidth, 50);
    EXPECT_EQ(fixedThenMin->maxWidth, 50);
}

TEST_F(GUILayoutScriptTest, AScrollGroupKeepsItsWiderContentAndAsksForASmallMinimum)
{
    managed::Ref<ZelvoEngine::GUIScrollGroup> scroll = managed::New<ZelvoEngine::GUIScrollGroup>();
    managed::Ref<GUILayoutEntry> content = Fixed(400, 10);
    scroll->Add(content);
    scroll->CalcWidth();
    EXPECT_EQ(scroll->minWidth, 32);
    EXPECT_EQ(scroll->contentMinWidth, 400);
    scroll->SetHorizontal(0, 300);
    EXPECT_TRUE(scroll->needsHorizontalScrollbar);
    EXPECT_EQ(content->rect.width, 400);
    EXPECT_EQ(scroll->clientWidth, 400);
    EXPECT_EQ(scroll->rect.width, 300);

    // Content that fits leaves no bar and gets the whole room.
    scroll->SetHorizontal(0, 500);
    EXPECT_FALSE(scroll->needsHorizontalScrollbar);
    EXPECT_EQ(scroll->clientWidth, 500);
}

std::vector<Rect> g_Rects;
std::vector<managed::Ref<GUILayoutEntry>> g_Spaces;

// A 300-wide row holding a flexible space and a 100-wide entry, then a row holding a fixed space.
// With s_AskOneMore it asks for one rectangle more in the events after the layout event.
class LayoutPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LayoutPanel, ZelvoEngine::MonoBehaviour)
public:
    static bool s_AskOneMore;
    void OnGUI()
    {
        bool layout = GetGUIState().GetCurrentEvent().GetType() == GUIState::kLayout;
        GUILayout::BeginHorizontal(Options({GUILayout::Width(300)}));
        GUILayout::FlexibleSpace();
        g_Rects.push_back(
            GUILayoutUtility::GetRect(100, 20, GUIStyle::get_none(), Options({GUILayout::ExpandWidth(false)})));
        GUILayout::EndHorizontal();
        GUILayout::BeginHorizontal(nullptr);
        GUILayout::Space(10);
        g_Spaces.push_back(GUILayoutUtility::get_current()->topLevel->entries->get_Item(0));
        if (s_AskOneMore && !layout)
            GUILayoutUtility::GetRect(5, 5, GUIStyle::get_none(), nullptr);
        GUILayout::EndHorizontal();
    }
};
bool LayoutPanel::s_AskOneMore = false;

Rect g_WindowRoot;

// A window of forced size 200 by 100 whose content asks for 300 by 150.
class LayoutWindowPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LayoutWindowPanel, ZelvoEngine::MonoBehaviour)
public:
    static managed::Ref<ZelvoEngine::GUISkin> s_Skin;
    static void Body(int32_t)
    {
        GUILayoutUtility::GetRect(300, 150, GUIStyle::get_none(), nullptr);
        if (GetGUIState().GetCurrentEvent().GetType() == GUIState::kRepaint)
            g_WindowRoot = GUILayoutUtility::get_current()->topLevel->rect;
    }
    void OnGUI()
    {
        ZelvoEngine::GUI::set_skin(s_Skin);
        ZelvoEngine::GUI::Window(4, Rect{50, 60, 200, 100}, ZelvoEngine::GUI::WindowFunction::FromFunction(&Body),
                                 managed::String::FromUtf8("W"));
    }
};

managed::Ref<ZelvoEngine::GUISkin> LayoutWindowPanel::s_Skin;

class GUILayoutPassTest : public GUILayoutScriptTest
{
protected:
    GUILayoutPassTest()
    {
        InstallImmediateModeGUI();
        InstallBehaviourGUIHooks();
        GUIManager::Create();
        g_Rects.clear();
        g_Spaces.clear();
        LayoutWindowPanel::s_Skin = managed::New<ZelvoEngine::GUISkin>();
    }
    ~GUILayoutPassTest() override
    {
        if (gameObject != nullptr)
            DestroyObjectHighLevel(gameObject, true);
        DestroyObjectHighLevel(ScriptingWrapperToObject(LayoutWindowPanel::s_Skin.Get(), kMonoBehaviourClassID), true);
        LayoutWindowPanel::s_Skin = nullptr;
        GUIManager::Destroy();
        SetGUIWindowCalls(GUIWindowCalls());
        SetBehaviourGUIHooks(BehaviourGUIHooks());
        LayoutPanel::s_AskOneMore = false;
    }
    void AddPanel(managed::Class* klass)
    {
        gameObject = &CreateGameObjectWithComponents("Layout", {"Transform"});
        ASSERT_NE(AddComponentByScriptClass(*gameObject, kMonoBehaviourClassID, ToScriptingClass(klass), nullptr),
                  nullptr);
    }
    GameObject* gameObject = nullptr;
};

TEST_F(GUILayoutPassTest, LayoutEventGivesPlaceholdersAndTheRepaintGetsThePlacedRectangles)
{
    AddPanel(LayoutPanel::StaticClass());
    GetGUIManager().Repaint();
    ASSERT_EQ(g_Rects.size(), 2u);
    EXPECT_EQ(g_Rects[0], (Rect{0, 0, 1, 1}));
    // The flexible space takes the 200 left over in the 300-wide row.
    EXPECT_EQ(g_Rects[1].x, 200);
    EXPECT_EQ(g_Rects[1].width, 100);
    EXPECT_EQ(g_Rects[1].height, 20);
    // A fixed space in a row is 10 wide, 0 high and does not stretch.
    ASSERT_EQ(g_Spaces.size(), 2u);
    EXPECT_EQ(g_Spaces[1]->rect.width, 10);
    EXPECT_EQ(g_Spaces[1]->rect.height, 0);
    EXPECT_EQ(g_Spaces[1]->stretchWidth, 0);
    EXPECT_FALSE(log.Contains("Exception"));
}

TEST_F(GUILayoutPassTest, AskingForMoreRectanglesThanTheLayoutEventMadeThrowsAndIsReported)
{
    LayoutPanel::s_AskOneMore = true;
    AddPanel(LayoutPanel::StaticClass());
    GetGUIManager().Repaint();
    EXPECT_TRUE(log.Contains("Getting control 1's position in a group with only 1 controls when doing 7"));
    // The pass stays usable: the next frame lays out again.
    LayoutPanel::s_AskOneMore = false;
    g_Rects.clear();
    GetGUIManager().Repaint();
    ASSERT_EQ(g_Rects.size(), 2u);
    EXPECT_EQ(g_Rects[1].x, 200);
}

TEST_F(GUILayoutPassTest, AWindowOfForcedSizeIsLaidOutAtThatSizeWhateverItsContent)
{
    g_WindowRoot = Rect{-1, -1, -1, -1};
    AddPanel(LayoutWindowPanel::StaticClass());
    GetGUIManager().Repaint();
    EXPECT_EQ(g_WindowRoot.width, 200);
    EXPECT_EQ(g_WindowRoot.height, 100);
}

TEST_F(GUILayoutPassTest, AWindowGroupNarrowerThanItsContentIsWidenedAndTheWindowMoved)
{
    AddPanel(LayoutWindowPanel::StaticClass());
    GetGUIManager().Repaint();
    ASSERT_EQ(GUILayoutUtility::Internal_GetWindowRect(4).width, 200);
    managed::Ref<GUILayoutGroup> group = managed::New<GUILayoutGroup>();
    group->isWindow = true;
    group->windowID = 4;
    group->Add(Fixed(320, 130));
    GUILayoutUtility::LayoutStandaloneGroup(group);
    EXPECT_EQ(group->rect, (Rect{50, 60, 320, 130}));
    EXPECT_EQ(GUILayoutUtility::Internal_GetWindowRect(4), (Rect{50, 60, 320, 130}));
}
}  // namespace

MANAGED_REGISTER(LayoutPanel, kIMGUITestScripts, "", "LayoutPanel")
{
    MANAGED_METHOD(OnGUI);
}

MANAGED_REGISTER(LayoutWindowPanel, kIMGUITestScripts, "", "LayoutWindowPanel")
{
    MANAGED_METHOD(OnGUI);
}
