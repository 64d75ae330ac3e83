// Debug's conversions and defaults, against test functions registered under the engine's call names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Tests/DebugLogSink.h"
#include "TestSupport/ManagedExceptions.h"

namespace debugtest {
using namespace ZelvoEngine;
using managed::Ref;
using managed::String;

struct LogEntry {
    // Stays -1 for logged exceptions, because that engine call carries no level.
    int32_t level = -1;
    std::string text;
    // Tells a null message from an empty one, as both leave the text empty.
    bool textWasNull = false;
    managed::Object* context = nullptr;
    managed::Object* exception = nullptr;
};
std::vector<LogEntry> s_Log;

struct Line {
    Vector3f start;
    Vector3f end;
    ColorRGBA color;
    // The starting values differ from the defaults the test expects, 0 and true, so an unset field
    // cannot pass for a default.
    float duration = -1;
    bool depthTest = false;
};
std::vector<Line> s_Lines;

void InternalLog(int32_t level, managed::String* message, managed::Object* context) {
    s_Log.push_back({level, message != nullptr ? message->ToUtf8() : std::string(), message == nullptr, context, nullptr});
}
void InternalLogException(managed::Object* exception, managed::Object* context) {
    s_Log.push_back({-1, {}, false, context, exception});
}
void DrawLine(Vector3f* start, Vector3f* end, ColorRGBA* color, float duration, bool depthTest) {
    // The vectors and the colour arrive as pointers, so their values are copied while the call
    // lasts.
    s_Lines.push_back({*start, *end, *color, duration, depthTest});
}

// Internal_Log is left out on purpose: its slot belongs to the shared forwarding function, and
// SetUp installs InternalLog as that function's sink.
const bool s_Registered = [] {
    RegisterInternalCall("ZelvoEngine.Debug::Internal_LogException", &InternalLogException);
    RegisterInternalCall("ZelvoEngine.Debug::INTERNAL_CALL_DrawLine", &DrawLine);
    return true;
}();

// An object whose text form is fixed, to see that the message's own ToString is used.
class Shouting : public managed::Object {
    MANAGED_CLASS(Shouting, managed::Object)
public:
    Ref<String> ToString() override { return String::FromUtf8("LOUD"); }
};

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_Registered);
        // Installed for each test because another fixture in the same binary may have put its own
        // sink in place.
        SetDebugLogSink(&InternalLog);
        s_Log.clear();
        s_Lines.clear();
        context = managed::New<ZelvoEngine::Object>();
        // An id to recognise the context by; the test with a destroyed context reads it back.
        context->instanceId = 77;
    }
    Ref<ZelvoEngine::Object> context;
};
}  // namespace debugtest

MANAGED_REGISTER(debugtest::Shouting, "DebugTests", "", "Shouting") {}

namespace debugtest {

TEST_F(DebugTest, EachFormLogsAtItsLevelWithTheMessagesTextAndContext) {
    Ref<managed::Object> message = managed::New<Shouting>();
    Debug::Log(message);
    Debug::Log(message, context);
    Debug::LogWarning(message);
    Debug::LogWarning(message, context);
    Debug::LogError(message);
    Debug::LogError(message, context);
    // Print takes no context and must log like a plain Log, at level 0. The boxed number shows the
    // conversion of a value type.
    MonoBehaviour::Print(managed::Box<int32_t>(12));

    // One row for each call above, in the same order: Log is level 0, LogWarning 1 and LogError 2.
    const std::vector<std::pair<int32_t, managed::Object*>> expected = {
        {0, nullptr}, {0, context.Get()}, {1, nullptr}, {1, context.Get()}, {2, nullptr}, {2, context.Get()}, {0, nullptr},
    };
    ASSERT_EQ(s_Log.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s_Log[i].level, expected[i].first);
        EXPECT_EQ(s_Log[i].context, expected[i].second);
        // The first six entries come from Shouting; the last, at index 6, is Print's boxed 12.
        EXPECT_EQ(s_Log[i].text, i + 1 < expected.size() ? "LOUD" : "12");
    }
}

TEST_F(DebugTest, ANullMessageLogsAPlaceholderOrRaisesBeforeAnythingIsLogged) {
    Debug::Log({});
    Debug::Log({}, context);
    Debug::LogError({});
    MonoBehaviour::Print({});
    ASSERT_EQ(s_Log.size(), 4u);
    // The placeholder's wording is left open. It must be a real, non-empty text and the same for
    // the four forms.
    for (const LogEntry& entry : s_Log) {
        EXPECT_FALSE(entry.textWasNull);
        EXPECT_FALSE(entry.text.empty());
        EXPECT_EQ(entry.text, s_Log[0].text) << "one placeholder for every form";
    }
    // Entry 2 is the LogError call, so the placeholder keeps the level of the form that was used.
    EXPECT_EQ(s_Log[2].level, 2);

    s_Log.clear();
    // The forms do not treat null alike: both LogWarning forms and LogError with a context raise,
    // while LogError without a context logs the placeholder. A common helper for them would have
    // to keep this difference.
    EXPECT_MANAGED_THROW(Debug::LogWarning({}), managed::NullReferenceException);
    EXPECT_MANAGED_THROW(Debug::LogWarning({}, context), managed::NullReferenceException);
    EXPECT_MANAGED_THROW(Debug::LogError({}, context), managed::NullReferenceException);
    // The message is converted before the engine is called, so a raise leaves no partial entry
    // behind.
    EXPECT_TRUE(s_Log.empty());
}

TEST_F(DebugTest, ExceptionsGoToTheEngineWithTheirContext) {
    Ref<managed::Exception> thrown = managed::New<managed::Exception>(String::FromUtf8("broken"));
    Debug::LogException(thrown);
    Debug::LogException(thrown, context);
    ASSERT_EQ(s_Log.size(), 2u);
    EXPECT_EQ(s_Log[0].exception, thrown.Get());
    EXPECT_EQ(s_Log[0].context, nullptr);
    EXPECT_EQ(s_Log[1].context, context.Get());
}

TEST_F(DebugTest, ADestroyedContextStillReachesTheEngineWithItsOldInstanceId) {
    context->cachedPtr = nullptr;  // no engine object behind it any more
    Debug::Log(managed::New<Shouting>(), context);
    ASSERT_EQ(s_Log.size(), 1u);
    // Must hold before the cast below, which assumes that the recorded context is the engine
    // Object made in SetUp.
    ASSERT_EQ(s_Log[0].context, context.Get());
    EXPECT_EQ(static_cast<ZelvoEngine::Object*>(s_Log[0].context)->instanceId, 77);
}

TEST_F(DebugTest, LinesAndRaysGetTheirDefaultsAndRaysTheirEndPoint) {
    const Vector3 start(1, 2, 3);
    const Vector3 dir(0.5f, -2, 10);
    const Color red(1, 0, 0, 1);
    // DrawLine takes its second vector as the end point itself, while DrawRay adds it to the
    // start. The same vector in both calls makes the difference visible.
    Debug::DrawLine(start, dir);
    Debug::DrawRay(start, dir);
    Debug::DrawRay(start, dir, red, 2.5f, false);
    ASSERT_EQ(s_Lines.size(), 3u);

    const Vector3f origin(1, 2, 3);
    // 1 + 0.5 = 1.5, 2 - 2 = 0 and 3 + 10 = 13. These values are exact in binary floating point,
    // so comparing without a tolerance works.
    const Vector3f end(1.5f, 0, 13);
    EXPECT_EQ(s_Lines[0].start, origin);
    EXPECT_EQ(s_Lines[0].end, Vector3f(0.5f, -2, 10));
    EXPECT_EQ(s_Lines[1].end, end) << "start + dir";
    EXPECT_EQ(s_Lines[2].end, end);
    // The first two calls leave out colour, duration and depth test, and must arrive as opaque
    // white, 0 and true.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s_Lines[i].color, ColorRGBA(1, 1, 1, 1));
        EXPECT_EQ(s_Lines[i].duration, 0.0f);
        EXPECT_TRUE(s_Lines[i].depthTest);
    }
    // The third call differs from the defaults in colour, duration and depth test, so an argument
    // lost on the way would show up.
    EXPECT_EQ(s_Lines[2].color, ColorRGBA(1, 0, 0, 1));
    EXPECT_EQ(s_Lines[2].duration, 2.5f);
    EXPECT_FALSE(s_Lines[2].depthTest);
}
}  // namespace debugtest
