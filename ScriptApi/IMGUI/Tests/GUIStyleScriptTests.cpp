// Script-level styles and contents over the engine's records: the shared default style, offsets and
// states borrowed from a style, rectangle removal, the rounded line height and the shared temporary
// contents.
#include <gtest/gtest.h>

#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/GUIStyleState.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"

namespace
{
using ZelvoEngine::GUIContent;
using ZelvoEngine::RectOffset;

// The tests share no fixture state: the constructor only makes sure the engine and the font class
// exist, so each test makes or fetches the styles and contents it needs.
class GUIStyleScriptTest : public ::testing::Test
{
protected:
    GUIStyleScriptTest()
    {
        StartIMGUITestEngineOnce();
        // The initialiser of a function-local static runs once per process, so later tests skip
        // it. The null check also leaves the font class alone when something else in the process
        // has registered it already.
        static bool s_Registered = [] {
            if (Object::GetTypeRecord(kFontClassID) == nullptr)
            {
                RegisterFontClass();
                CallClassRegisterCallbacks();
            }
            return true;
        }();
        (void)s_Registered;
    }

    // Follows nativePtr to the engine's record, so a test can check that a value set through the
    // script object arrived there. The style must not be null.
    static ::GUIStyle& Native(const managed::Ref<ZelvoEngine::GUIStyle>& style)
    {
        return *static_cast<::GUIStyle*>(style->nativePtr);
    }
};

TEST_F(GUIStyleScriptTest, TheDefaultStyleIsSharedWithZeroPaddingAndStretchesInWidthOnly)
{
    managed::Ref<ZelvoEngine::GUIStyle> none = ZelvoEngine::GUIStyle::get_none();
    EXPECT_EQ(none.Get(), ZelvoEngine::GUIStyle::get_none().Get());
    EXPECT_EQ(none->get_padding()->get_horizontal(), 0);
    EXPECT_EQ(none->get_padding()->get_vertical(), 0);
    EXPECT_TRUE(none->get_stretchWidth());
    EXPECT_FALSE(none->get_stretchHeight());
}

TEST_F(GUIStyleScriptTest, OffsetsAndStatesReadTwiceAreTheSameObjectOverTheStyleRecord)
{
    managed::Ref<ZelvoEngine::GUIStyle> style = managed::New<ZelvoEngine::GUIStyle>();
    managed::Ref<RectOffset> margin = style->get_margin();
    EXPECT_EQ(margin.Get(), style->get_margin().Get());
    // The write goes through the borrowed offsets. Had get_margin returned a detached copy, the
    // record's left margin would not become 6.
    margin->set_left(6);
    EXPECT_EQ(Native(style).GetMargin().left, 6);
    EXPECT_EQ(style->get_normal().Get(), style->get_normal().Get());
    style->get_hover()->set_textColor(ZelvoEngine::Color{1, 0, 0, 1});
    EXPECT_EQ(Native(style).states[::GUIStyle::kHover].textColor, ColorRGBA(1, 0, 0, 1));

    managed::Ref<RectOffset> offset = RectOffset::Create(2, 3, 4, 5);
    // Create takes left, right, top, bottom. Removing them moves the corner by left and top, 10 +
    // 2 = 12 and 10 + 4 = 14, and shrinks the size by both sides: 100 - 2 - 3 = 95 and 50 - 4 - 5
    // = 41.
    const ZelvoEngine::Rect removed = offset->Remove(ZelvoEngine::Rect{10, 10, 100, 50});
    EXPECT_EQ(removed.x, 12);
    EXPECT_EQ(removed.y, 14);
    EXPECT_EQ(removed.width, 95);
    EXPECT_EQ(removed.height, 41);
}

TEST_F(GUIStyleScriptTest, TheLineHeightRoundsHalvesToEven)
{
    Font* font = static_cast<Font*>(Object::CreateByClassID(kFontClassID, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    managed::Ref<ZelvoEngine::GUIStyle> style = managed::New<ZelvoEngine::GUIStyle>();
    // The record names its font by instance ID, not by pointer.
    Native(style).font = font->GetInstanceID();
    // Both halves are exact in a float, so these are true ties: 14.5 goes down to 14 and 15.5 up
    // to 16. Rounding halves up would give 15 for the first. 15.2 is the ordinary case.
    for (auto [spacing, expected] : {std::pair{14.5f, 14.0f}, std::pair{15.5f, 16.0f}, std::pair{15.2f, 15.0f}})
    {
        font->SetLineSpacing(spacing);
        EXPECT_EQ(style->get_lineHeight(), expected) << spacing;
    }
    DestroySingleObject(font);
}

TEST_F(GUIStyleScriptTest, TemporaryContentsAreSharedAndEmptiedAfterThePass)
{
    managed::Ref<GUIContent> first = GUIContent::Temp(managed::String::FromUtf8("a"));
    managed::Ref<GUIContent> second = GUIContent::Temp(managed::String::FromUtf8("b"));
    // The second Temp call refills the same object, so the first reference now reads "b". A caller
    // can't keep one temporary content while asking for another.
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first->get_text()->ToUtf8(), "b");
    GUIContent::ClearTemporaryContents();
    // Clearing leaves the text null, whereas the shared none content has an empty string.
    EXPECT_TRUE(first->get_text().IsNull());
    EXPECT_EQ(GUIContent::get_none()->get_text()->ToUtf8(), "");
    // A copy takes the three fields.
    managed::Ref<GUIContent> source = GUIContent::Create(managed::String::FromUtf8("text"));
    source->set_tooltip(managed::String::FromUtf8("tip"));
    managed::Ref<GUIContent> copy = GUIContent::Copy(source);
    EXPECT_EQ(copy->get_tooltip()->ToUtf8(), "tip");
    EXPECT_EQ(copy->get_text()->ToUtf8(), "text");
}
}  // namespace
