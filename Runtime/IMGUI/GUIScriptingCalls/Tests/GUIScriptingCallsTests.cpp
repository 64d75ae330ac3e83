// The engine side of the script-level GUI: native records owned or borrowed by
// script objects, refused null and out-of-range pointers, copy buffer, window
// calls and content read from script objects. The script classes come later;
// stand-ins of their names with the native pointer field take their place.
#include <gtest/gtest.h>

#include <typeinfo>

#include "Platform/Managed/String.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/ProcessState/CopyBuffer.h"
#include "Runtime/Utilities/GUIState.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace guiscriptingcallstests_detail
{
// Shared by both registrations at the end, so the two script classes belong to one assembly.
inline constexpr const char* kAssembly = "GUICallsTestScripts.dll";

// Stands for the style, state and offset classes alike, because the native code looks at the
// pointer's position and not at the class.
class RecordStandIn : public managed::Object
{
    MANAGED_CLASS(RecordStandIn, managed::Object)
public:
    // Must stay the first field: RecordSlot expects it directly behind the managed object header.
    void* record = nullptr;
};

// The native side finds these fields by name, so the names have to stay as they are while their
// order is free.
class ContentStandIn : public managed::Object
{
    MANAGED_CLASS(ContentStandIn, managed::Object)
public:
    managed::Ref<managed::String> m_Text;
    managed::Ref<managed::Object> m_Image;
    managed::Ref<managed::String> m_Tooltip;
};

using Self = managed::Object*;

// Resolves a registered call by name and by the type of its signature, so F must repeat the native
// function's parameters and return type exactly. An unresolved name is reported with the name in
// the message.
template <class F>
F* Call(const char* name)
{
    F* function = reinterpret_cast<F*>(ResolveInternalCallChecked(name, typeid(F)));
    EXPECT_NE(function, nullptr) << name;
    return function;
}

class GUIScriptingCallsTest : public ::testing::Test
{
protected:
    // The engine starts once for the process, but the calls are registered again for each test, as
    // the fixture is constructed anew each time.
    GUIScriptingCallsTest()
    {
        StartScriptingEngineOnce();
        RegisterGUIInternalCalls();
    }

    // Creates a script object and runs the given Init on it, so the object comes back owning a
    // native record. Releasing that record is left to the test, through the matching Cleanup call.
    managed::Ref<RecordStandIn> New(const char* initCall)
    {
        managed::Ref<RecordStandIn> object = managed::New<RecordStandIn>();
        Call<void(Self)>(initCall)(object.Get());
        return object;
    }

    LogMessageCapture log;
};

TEST_F(GUIScriptingCallsTest, RectOffsetsOwnTheirRecordAndCleanupFreesItOnce)
{
    managed::Ref<RecordStandIn> offset = New("ZelvoEngine.RectOffset::Init");
    // In the order of the setters: left 2, right 3, top 4, bottom 5. Horizontal is then 2 + 3 = 5
    // and vertical 4 + 5 = 9; four different values would expose swapped sides.
    int32_t values[] = {2, 3, 4, 5};
    const char* setters[] = {"ZelvoEngine.RectOffset::set_left", "ZelvoEngine.RectOffset::set_right",
                             "ZelvoEngine.RectOffset::set_top", "ZelvoEngine.RectOffset::set_bottom"};
    for (int index = 0; index < 4; ++index)
        Call<void(Self, int32_t)>(setters[index])(offset.Get(), values[index]);
    EXPECT_EQ(Call<int32_t(Self)>("ZelvoEngine.RectOffset::get_horizontal")(offset.Get()), 5);
    EXPECT_EQ(Call<int32_t(Self)>("ZelvoEngine.RectOffset::get_vertical")(offset.Get()), 9);
    // Removing the offsets moves the corner to 10 + 2 = 12 and 10 + 4 = 14, and shrinks the size
    // to 100 - 5 = 95 by 50 - 9 = 41.
    Rectf rect(10, 10, 100, 50), result;
    Call<void(Self, Rectf*, Rectf*)>("ZelvoEngine.RectOffset::INTERNAL_CALL_Remove")(offset.Get(), &rect, &result);
    EXPECT_EQ(result.x, 12);
    EXPECT_EQ(result.y, 14);
    EXPECT_EQ(result.width, 95);
    EXPECT_EQ(result.height, 41);

    // A finaliser after an explicit release: the field is cleared, nothing is freed twice, and
    // later calls are refused instead of reading freed memory.
    auto cleanup = Call<void(Self)>("ZelvoEngine.RectOffset::Cleanup");
    cleanup(offset.Get());
    EXPECT_EQ(offset->record, nullptr);
    cleanup(offset.Get());
    EXPECT_EQ(testsupport::ThrownMessage([&] { Call<int32_t(Self)>("ZelvoEngine.RectOffset::get_left")(offset.Get()); }),
              "GetRef");
    EXPECT_EQ(testsupport::ThrownMessage([&] { Call<int32_t(Self)>("ZelvoEngine.RectOffset::get_left")(nullptr); }),
              "GetRef");
}

TEST_F(GUIScriptingCallsTest, StatesAndOffsetsTakenFromAStyleShareItsMemory)
{
    managed::Ref<RecordStandIn> style = New("ZelvoEngine.GUIStyle::Init");
    auto statePtr = Call<void*(Self, int32_t)>("ZelvoEngine.GUIStyle::GetStyleStatePtr");
    auto offsetPtr = Call<void*(Self, int32_t)>("ZelvoEngine.GUIStyle::GetRectOffsetPtr");
    // Reading the field directly gives the test the same record the calls work on, so it can
    // compare addresses and see writes.
    auto* native = static_cast<GUIStyle*>(style->record);
    EXPECT_EQ(statePtr(style.Get(), 1), &native->states[GUIStyle::kHover]);

    // Made without Init on purpose: the object gets no record of its own and can borrow the
    // style's second offset, the margin.
    managed::Ref<RecordStandIn> margin = managed::New<RecordStandIn>();
    margin->record = offsetPtr(style.Get(), 1);
    Call<void(Self, int32_t)>("ZelvoEngine.RectOffset::set_left")(margin.Get(), 7);
    EXPECT_EQ(native->GetMargin().left, 7);
    // Releasing the borrowing object leaves the style's memory alone.
    Call<void(Self)>("ZelvoEngine.RectOffset::Cleanup")(margin.Get());
    EXPECT_EQ(native->GetMargin().left, 7);

    // Indices outside the record are refused.
    for (int32_t index : {-1, 8})
        EXPECT_EQ(testsupport::ThrownMessage([&] { statePtr(style.Get(), index); }), "GetRef") << index;
    // Tries the values just outside the range on both sides; the array of offsets is shorter than
    // that of states, hence 4 here and 8 above.
    for (int32_t index : {-1, 4})
        EXPECT_EQ(testsupport::ThrownMessage([&] { offsetPtr(style.Get(), index); }), "GetRef") << index;

    // A new state has no background and opaque black text.
    managed::Ref<RecordStandIn> state = New("ZelvoEngine.GUIStyleState::Init");
    auto* stateRecord = static_cast<GUIStyleState*>(state->record);
    EXPECT_EQ(stateRecord->background, 0);
    EXPECT_EQ(stateRecord->textColor, ColorRGBA(0, 0, 0, 1));
    EXPECT_TRUE(Call<managed::Ref<managed::Object>(Self)>("ZelvoEngine.GUIStyleState::GetBackgroundInternal")(state.Get()).IsNull());
    Call<void(Self)>("ZelvoEngine.GUIStyleState::Cleanup")(state.Get());
    Call<void(Self)>("ZelvoEngine.GUIStyle::Cleanup")(style.Get());
    // The second clean-up finds the field already null and returns without freeing anything.
    Call<void(Self)>("ZelvoEngine.GUIStyle::Cleanup")(style.Get());
    EXPECT_EQ(style->record, nullptr);
}

TEST_F(GUIScriptingCallsTest, StylePointersThatAreNoLiveRecordAreRefused)
{
    managed::Ref<RecordStandIn> style = New("ZelvoEngine.GUIStyle::Init");
    auto lineHeight = Call<float(void*)>("ZelvoEngine.GUIStyle::Internal_GetLineHeight");
    auto calcSize = Call<void(void*, Self, Vector2f*)>("ZelvoEngine.GUIStyle::Internal_CalcSize");
    void* pointer = style->record;
    // A genuine GUIStyle, but made by the test and not listed as live, so it shows that a valid
    // object alone is not enough.
    GUIStyle stranger;
    Vector2f size;
    for (void* bad : {static_cast<void*>(nullptr), static_cast<void*>(&stranger)})
    {
        EXPECT_EQ(testsupport::ThrownMessage([&] { lineHeight(bad); }), "GetRef");
        // The content is null here, yet the style is what gets refused, since it is checked first.
        EXPECT_EQ(testsupport::ThrownMessage([&] { calcSize(bad, nullptr, &size); }), "GetRef");
    }
    // The copied pointer keeps its value after this, but the address has left the live set. The
    // next call must refuse it by comparing addresses, without reading the freed record.
    Call<void(Self)>("ZelvoEngine.GUIStyle::Cleanup")(style.Get());
    EXPECT_EQ(testsupport::ThrownMessage([&] { lineHeight(pointer); }), "GetRef");
}

TEST_F(GUIScriptingCallsTest, ContentIsReadFromTheScriptObjectAndNullIsEmptyWithAWarning)
{
    managed::Ref<ContentStandIn> content = managed::New<ContentStandIn>();
    content->m_Text = managed::String::FromUtf8("label");
    content->m_Tooltip = managed::String::FromUtf8("tip");
    // This refers to the shared instance, so the checks on it have to come before the null
    // conversion below, which empties it.
    const GUIContent& native = GUIContentFromManaged(content.Get());
    EXPECT_EQ(native.text, u"label");
    EXPECT_EQ(native.tooltip, u"tip");
    EXPECT_EQ(native.image, 0);
    EXPECT_TRUE(GUIContentFromManaged(nullptr).text.empty());
    EXPECT_TRUE(log.Contains("GUIContent is null. Use GUIContent.none."));
}

TEST_F(GUIScriptingCallsTest, StateCallsCopyBufferAndWindowsWithoutAWindow)
{
    // The state outlives the test, so the colour, the enabled flag and the keyboard control are
    // set back after use.
    GUIState& state = GetGUIState();
    ColorRGBA red(1, 0, 0, 1), read;
    Call<void(ColorRGBA*)>("ZelvoEngine.GUI::INTERNAL_set_color")(&red);
    Call<void(ColorRGBA*)>("ZelvoEngine.GUI::INTERNAL_get_color")(&read);
    EXPECT_EQ(read, red);
    Call<void(bool)>("ZelvoEngine.GUI::set_enabled")(false);
    EXPECT_EQ(state.enabled, 0);
    Call<void(bool)>("ZelvoEngine.GUI::set_enabled")(true);
    state.color = ColorRGBA(1, 1, 1, 1);
    Call<void(int32_t)>("ZelvoEngine.GUIUtility::set_keyboardControl")(33);
    EXPECT_EQ(Call<int32_t()>("ZelvoEngine.GUIUtility::get_keyboardControl")(), 33);
    state.keyboardControl = 0;

    // The copy buffer is shared beyond this test as well; its old text is kept here and restored
    // at the end.
    const std::string saved = GetCopyBuffer();
    Call<void(Self)>("ZelvoEngine.GUIUtility::set_systemCopyBuffer")(managed::String::FromUtf8("copied").Get());
    EXPECT_EQ(GetCopyBuffer(), "copied");
    managed::Ref<managed::String> back =
        Call<managed::Ref<managed::String>()>("ZelvoEngine.GUIUtility::get_systemCopyBuffer")();
    EXPECT_EQ(back->ToUtf8(), "copied");
    SetCopyBuffer(saved);

    // Starts with ones so that a width of 0 proves the call wrote a result for an ID that has no
    // window.
    Rectf result(1, 1, 1, 1);
    Call<void(int32_t, Rectf*)>("ZelvoEngine.GUILayoutUtility::Internal_GetWindowRect")(404, &result);
    EXPECT_EQ(result.width, 0);
    Rectf moved(5, 5, 5, 5);
    // Moving a window that does not exist has no result to check; the test only requires that the
    // call returns.
    Call<void(int32_t, Rectf*)>("ZelvoEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow")(404, &moved);
    Call<void()>("ZelvoEngine.GUIUtility::Internal_ExitGUI")();
}
}  // namespace guiscriptingcallstests_detail

// Registration happens outside the namespace, hence the qualified names.
MANAGED_REGISTER(guiscriptingcallstests_detail::RecordStandIn, guiscriptingcallstests_detail::kAssembly, "Tests",
                 "RecordStandIn")
{
    MANAGED_FIELD(record).Private();
}

MANAGED_REGISTER(guiscriptingcallstests_detail::ContentStandIn, guiscriptingcallstests_detail::kAssembly, "Tests",
                 "ContentStandIn")
{
    // Registering the fields makes them visible to FindField, through which the content conversion
    // reads them.
    MANAGED_FIELD(m_Text);
    MANAGED_FIELD(m_Image);
    MANAGED_FIELD(m_Tooltip);
}
