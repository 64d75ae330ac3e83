// Laid-out controls through the GUI pass: a text field placed by the layout opens the keyboard on a
// press inside its placed rectangle and takes the keyboard's text, and word-wrapped text is as high
// as its lines at the width the layout gives it. Measured with a font of box glyphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/IMGUI/BehaviourGUIStates.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Utilities/GUIState.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/Tests/FakeKeyboard.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace layoutcontrolstest
{
using ZelvoEngine::GUI;
using ZelvoEngine::GUIContent;
using ZelvoEngine::GUILayout;
using ZelvoEngine::GUILayoutOption;
using ZelvoEngine::GUILayoutOptions;
using ZelvoEngine::GUILayoutUtility;
using ZelvoEngine::GUIStyle;
using ZelvoEngine::Rect;

// A scripted panel is driven through whole GUI passes, and what its layout produced is checked in
// pixels. The fixture builds a font and three styles, puts them in the panel's statics, installs
// the GUI hooks and a fake keyboard, and adds the panel to a game object. Each test picks a label,
// calls Repaint or sends a mouse press, then reads the statics that OnGUI filled. Those statics
// and the global GUI state outlive a test, so the constructor sets them up and the destructor
// clears them.
managed::Ref<managed::String> Str(const char* text) { return managed::String::FromUtf8(text); }

// Copies the list into a managed array in the same order, which matters because layout options are
// applied one after another. An empty list gives an array of length 0, not null.
GUILayoutOptions Options(std::vector<managed::Ref<GUILayoutOption>> list)
{
    GUILayoutOptions options = managed::Array<managed::Ref<GUILayoutOption>>::New(static_cast<int32_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        (*options)[static_cast<int32_t>(i)] = list[i];
    return options;
}

// In a 100-wide vertical group with padding 4: a word-wrapped label, then a 20-high text field.
class LaidOutControls : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LaidOutControls, ZelvoEngine::MonoBehaviour)
public:
    // Static because the engine creates the component from its script class; the tests reach its
    // input and output without holding the instance.
    static managed::Ref<GUIStyle> s_Group, s_Wrapped, s_Field;
    static managed::Ref<managed::String> s_Text;
    static const char* s_Label;
    static std::vector<Rect> s_GroupRects;
    static bool s_Changed;

    void OnGUI()
    {
        GUILayout::BeginVertical(GUIContent::get_none(), s_Group, Options({GUILayout::Width(100)}));
        GUILayout::DoLabel(GUIContent::Temp(Str(s_Label)), s_Wrapped, nullptr);
        // OnGUI also runs for the layout event, when the group has not been placed yet. Recording
        // in the repaint alone gives one rectangle per Repaint call, which the tests rely on when
        // they index the list.
        if (GetGUIState().GetCurrentEvent().GetType() == GUIState::kRepaint)
            s_GroupRects.push_back(GUILayoutUtility::get_current()->topLevel->rect);
        // Cleared just before the field, so that the flag read after it speaks for the text field
        // and not for an earlier control.
        GUI::set_changed(false);
        // The returned string is stored and passed in again at the next event; without that, typed
        // text would be lost between events.
        s_Text = GUILayout::TextField(s_Text, s_Field, Options({GUILayout::Height(20)}));
        // Kept once true, since a later event of the same pass clears the GUI's own flag and would
        // hide the change.
        s_Changed = s_Changed || GetGUIState().changed != 0;
        GUILayout::EndVertical();
    }
};
managed::Ref<GUIStyle> LaidOutControls::s_Group, LaidOutControls::s_Wrapped, LaidOutControls::s_Field;
managed::Ref<managed::String> LaidOutControls::s_Text;
const char* LaidOutControls::s_Label = "";
std::vector<Rect> LaidOutControls::s_GroupRects;
bool LaidOutControls::s_Changed = false;
}  // namespace layoutcontrolstest

MANAGED_REGISTER(layoutcontrolstest::LaidOutControls, kIMGUITestScripts, "", "LaidOutControls")
{
    MANAGED_METHOD(OnGUI);
}

namespace layoutcontrolstest
{
// Started before the fixture's members, so that the log records only what the test does.
struct IMGUIEngineStarted
{
    // A base class is constructed before the data members of the class derived from it, so the
    // engine is running before the fixture's log capture exists.
    IMGUIEngineStarted() { StartIMGUITestEngineOnce(); }
};

class GUILayoutControlsTest : public ::testing::Test, private IMGUIEngineStarted
{
protected:
    GUILayoutControlsTest()
    {
        // A static local runs this once per process, however many fixtures are built. The type
        // record checks allow for classes that were already registered elsewhere in the same
        // program.
        static bool s_Registered = [] {
            if (Object::GetTypeRecord(kFontClassID) == nullptr)
                RegisterFontClass();
            // Laid-out text is measured through text meshes.
            if (Object::GetTypeRecord(kMeshClassID) == nullptr)
                RegisterMeshClasses();
            CallClassRegisterCallbacks();
            return true;
        }();
        (void)s_Registered;
        m_Font = BoxFont();
        LaidOutControls::s_Group = managed::New<GUIStyle>();
        LaidOutControls::s_Group->get_padding()->set_left(4);
        LaidOutControls::s_Group->get_padding()->set_right(4);
        LaidOutControls::s_Group->get_padding()->set_top(4);
        LaidOutControls::s_Group->get_padding()->set_bottom(4);
        LaidOutControls::s_Wrapped = managed::New<GUIStyle>();
        // The style refers to its font by instance ID, so the font has to exist before this line
        // and must stay alive while the panel draws.
        Native(LaidOutControls::s_Wrapped).font = m_Font->GetInstanceID();
        Native(LaidOutControls::s_Wrapped).wordWrap = true;
        LaidOutControls::s_Field = managed::New<GUIStyle>();
        Native(LaidOutControls::s_Field).font = m_Font->GetInstanceID();
        LaidOutControls::s_Text = Str("start");
        LaidOutControls::s_GroupRects.clear();
        LaidOutControls::s_Changed = false;
        // The shell keeps a pointer to a fixture member, so the destructor has to detach it before
        // that member is gone.
        SetKeyboardShell(&keyboard);
        // This static survives from one test to the next; resetting it keeps a field opened
        // earlier from counting as the open one here.
        GUI::s_HotTextField = -1;
        InstallBehaviourGUIHooks();
        GUIManager::Create();
        m_GameObject = &CreateGameObjectWithComponents("Laid out", {"Transform"});
        EXPECT_NE(AddComponentByScriptClass(*m_GameObject, kMonoBehaviourClassID,
                                            ToScriptingClass(LaidOutControls::StaticClass()), nullptr),
                  nullptr);
    }

    ~GUILayoutControlsTest() override
    {
        // Teardown starts with the component's object while the GUI manager still exists, and
        // leaves the font until the styles naming it have been released.
        DestroyObjectHighLevel(m_GameObject, true);
        GUIManager::Destroy();
        SetBehaviourGUIHooks(BehaviourGUIHooks());
        SetKeyboardShell(nullptr);
        GetGUIState().keyboardControl = 0;
        LaidOutControls::s_Group = LaidOutControls::s_Wrapped = LaidOutControls::s_Field = nullptr;
        LaidOutControls::s_Text = nullptr;
        DestroySingleObject(m_Font);
    }

    // Gives direct access to the engine record behind a script style, for members set here without
    // the script properties. The reference is valid only as long as the style lives.
    static ::GUIStyle& Native(const managed::Ref<GUIStyle>& style) { return *static_cast<::GUIStyle*>(style->nativePtr); }

    // Glyphs 10 wide and 8 high, lines 12 apart.
    static Font* BoxFont()
    {
        auto* font = static_cast<Font*>(Object::CreateByClassID(kFontClassID, 0, kMemFont, kCreateObjectDefault));
        font->Reset();
        font->SetLineSpacing(12);
        font->SetAsciiStartOffset(0);
        std::vector<CharacterInfo>& rects = font->GetCharacterRects();
        rects.assign(128, CharacterInfo());
        for (int i = 0; i < 128; ++i)
        {
            // The index equals the character code, matching the start offset of 0. Codes below 32
            // keep an otherwise default entry; the space, 32, gets a full box, so it counts 10
            // pixels in every width worked out below.
            rects[i].index = static_cast<uint32_t>(i);
            if (i < 32)
                continue;
            rects[i].vert = Rectf(0, 0, 10, -8);
            rects[i].uv = Rectf(0, 0, 1, 1);
            rects[i].width = 10;
        }
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        return font;
    }

    // Sends one event at a GUI position straight to the manager, without a repaint of its own.
    void Send(int type, float x, float y)
    {
        InputEvent event;
        event.SetType(type);
        event.mousePosition = Vector2f(x, y);
        GetGUIManager().DoGUIEvent(event, true);
    }

    FakeKeyboard keyboard;
    LogMessageCapture log;
    Font* m_Font = nullptr;
    GameObject* m_GameObject = nullptr;
};

TEST_F(GUILayoutControlsTest, WrappedTextIsAsHighAsItsLinesAtTheWidthTheLayoutGives)
{
    // 92 pixels inside the padding: "aaaa aaaa" (90) fits, the third word goes to a second line.
    LaidOutControls::s_Label = "aaaa aaaa aaaa";
    // The third word would need 14 glyphs, 140 pixels, on one line. Two lines give a height of 4 +
    // 24 + 20 + 4 = 52.
    GetGUIManager().Repaint();
    ASSERT_EQ(LaidOutControls::s_GroupRects.size(), 1u);
    // The group holds the label (two lines of 12) and the 20-high field, inside its padding.
    EXPECT_EQ(LaidOutControls::s_GroupRects[0], (Rect{0, 0, 100, 4 + 24 + 20 + 4}));

    // Alone on a line each, five words make five lines; the minimum width stays small.
    LaidOutControls::s_Label = "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa";
    // Two of these words with their space take 17 glyphs, 170 pixels, against 92 available, so
    // each word gets its own line: 4 + 60 + 20 + 4 = 88.
    GetGUIManager().Repaint();
    ASSERT_EQ(LaidOutControls::s_GroupRects.size(), 2u);
    EXPECT_EQ(LaidOutControls::s_GroupRects[1].height, 4 + 5 * 12 + 20 + 4);
    EXPECT_EQ(LaidOutControls::s_GroupRects[1].width, 100);
    float minWidth = 0, maxWidth = 0;
    LaidOutControls::s_Wrapped->CalcMinMaxWidth(GUIContent::Temp(Str(LaidOutControls::s_Label)), &minWidth, &maxWidth);
    EXPECT_LE(minWidth, 32);
    // The maximum is the unwrapped width: five words of 8 glyphs and four spaces are 44 glyphs, or
    // 440 pixels.
    EXPECT_EQ(maxWidth, 44 * 10);
    EXPECT_FALSE(log.Contains("Exception"));
}

TEST_F(GUILayoutControlsTest, ALaidOutTextFieldOpensTheKeyboardInsideItsPlacedRectangleAndTakesItsText)
{
    LaidOutControls::s_Label = "aaaa";
    GetGUIManager().Repaint();
    // The field lies below the one-line label: y 4 + 12 to 36, x 4 to 96.
    Send(GUIState::kMouseDown, 50, 10);
    EXPECT_EQ(keyboard.shown, 0) << "a press on the label";
    // The right edge is exclusive: x 96 is 4 + 92, the first position outside the field.
    Send(GUIState::kMouseDown, 96, 20);
    EXPECT_EQ(keyboard.shown, 0) << "a press on the right edge";
    // The left and top edges are inclusive, so the exact corner (4, 16) counts as a hit.
    Send(GUIState::kMouseDown, 4, 16);
    ASSERT_EQ(keyboard.shown, 1);
    EXPECT_EQ(keyboard.text, "start");

    // The text is taken over at the next repaint while the keyboard is still open; the changed
    // flag follows only after done is set.
    keyboard.text = "typed";
    GetGUIManager().Repaint();
    EXPECT_EQ(LaidOutControls::s_Text->ToUtf8(), "typed");
    EXPECT_FALSE(LaidOutControls::s_Changed) << "changed only once the keyboard is done";
    keyboard.done = true;
    GetGUIManager().Repaint();
    EXPECT_TRUE(LaidOutControls::s_Changed);
    EXPECT_FALSE(log.Contains("Exception"));
}
}  // namespace layoutcontrolstest
