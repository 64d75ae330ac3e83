/*
 * Checks how stack frames, exception chains and raw trace text become readable text, and that the
 * engine's exceptions carry one fixed HResult. Two small registered classes supply real method
 * records for the frame tests, and one of them also asks for a live trace through the runtime. The
 * exception tests set their traces by hand, so the expected text does not depend on the real
 * stack. The project folder is state kept between StackTraceUtility calls, so the post-processing
 * test sets it before its cases and empties it for the last one.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/EngineReferenceException.h"
#include "ScriptApi/Core/StackTraceUtility.h"
#include "ScriptApi/Core/ZelvoException.h"
#include "TestSupport/ManagedExceptions.h"

using namespace ZelvoEngine;
using managed::Ref;
using managed::String;

namespace tracetest {
class Mover : public managed::Object {
    MANAGED_CLASS(Mover, managed::Object)
public:
    void Step(int32_t count, float speed) {}
    // Asks for the trace the way the engine does: by name, through the runtime.
    void Trace() {
        Ref<managed::Exception> thrown;
        const managed::Method* extract = StackTraceUtility::StaticClass()->FindMethod("ExtractStackTrace");
        m_Seen = managed::Invoke(extract, nullptr, nullptr, &thrown);
    }
    // Trace returns nothing and is itself started through Invoke, so it leaves the extracted text
    // here for the test to read.
    Ref<managed::Object> m_Seen;
};

class LooseThing : public managed::Object {
    MANAGED_CLASS(LooseThing, managed::Object)
public:
    void Run() {}
};
}  // namespace tracetest

// The registered names differ from the C++ namespace on purpose of the check: expected traces say
// Game.Mover, not tracetest::Mover.
MANAGED_REGISTER(tracetest::Mover, "TraceTests", "Game", "Mover")
{
    MANAGED_METHOD(Step);
    MANAGED_METHOD(Trace);
    MANAGED_FIELD(m_Seen);
}
// The empty namespace covers frames without a prefix, which print as "LooseThing:Run()" with no
// leading dot.
MANAGED_REGISTER(tracetest::LooseThing, "TraceTests", "", "LooseThing") { MANAGED_METHOD(Run); }

namespace {
std::string Utf8(const std::u16string& text) { return String::New(text)->ToUtf8(); }

// Writes the trace field directly instead of throwing, which gives each exception a short, known
// trace such as "A".
Ref<managed::Exception> WithTrace(Ref<managed::Exception> exception, const char* trace) {
    exception->m_StackTrace = String::FromUtf8(trace);
    return exception;
}

std::string Postprocess(const char* trace, bool strip) {
    return StackTraceUtility::PostprocessStacktrace(String::FromUtf8(trace), strip)->ToUtf8();
}
}  // namespace

TEST(StackTraceUtilityTest, FramesNameNamespaceTypeMethodAndParameterTypes) {
    const managed::Method* step = tracetest::Mover::StaticClass()->FindMethod("Step");
    const managed::Method* run = tracetest::LooseThing::StaticClass()->FindMethod("Run");
    // The null entry between the two methods must produce no line, not even an empty one. C++
    // int32_t and float appear under their managed names, Int32 and Single, and each frame ends
    // with a newline.
    EXPECT_EQ(Utf8(StackTraceUtility::FormatStackFrames({step, nullptr, run})),
              "Game.Mover:Step(Int32, Single)\nLooseThing:Run()\n");

    Ref<tracetest::Mover> mover = managed::New<tracetest::Mover>();
    Ref<managed::Exception> thrown;
    // Calling Trace through Invoke, not directly, puts it on the managed stack; a plain C++ call
    // would not go through the runtime.
    managed::Invoke(tracetest::Mover::StaticClass()->FindMethod("Trace"), mover.Get(), nullptr, &thrown);
    ASSERT_TRUE(thrown.IsNull());
    EXPECT_EQ(static_cast<String*>(mover->m_Seen.Get())->ToUtf8(), "Game.Mover:Trace()\n") << "the extracting frame is skipped";
}

TEST(StackTraceUtilityTest, ExceptionChainsGiveTheInnermostMessageAndRethrowLines) {
    Ref<managed::Exception> inner = WithTrace(managed::New<managed::InvalidOperationException>(String::FromUtf8("innermost")), "A");
    // A message of blanks only counts as no message, so the line for this exception ends after its
    // type name, without a colon.
    Ref<managed::Exception> middle = WithTrace(managed::New<managed::ArgumentException>(String::FromUtf8("  \t "), inner), "B");
    Ref<managed::Exception> outer = WithTrace(managed::New<ZelvoException>(String::FromUtf8("outer"), middle), "C");
    Ref<String> message, trace;
    StackTraceUtility::ExtractStringFromExceptionInternal(outer.Get(), message, trace);
    EXPECT_EQ(message->ToUtf8(), "InvalidOperationException: innermost");
    // The trace runs from the innermost exception outwards. Each wrapping exception puts its
    // "Rethrown as" line before its own trace, so B follows the ArgumentException line and C the
    // ZelvoException line.
    EXPECT_EQ(trace->ToUtf8(), "A\nRethrown as ArgumentException\nB\nRethrown as ZelvoException: outer\nC\n");
    // The description is the two strings above joined: the innermost message, a newline, then the
    // whole trace.
    EXPECT_EQ(StackTraceUtility::DescribeException(outer.Get())->ToUtf8(),
              "InvalidOperationException: innermost\nA\nRethrown as ArgumentException\nB\nRethrown as ZelvoException: outer\nC\n");

    // With an empty message only the type name remains, and with no trace set the trace text is a
    // single newline.
    Ref<managed::Exception> blank = managed::New<managed::NullReferenceException>(String::FromUtf8(""));
    StackTraceUtility::ExtractStringFromExceptionInternal(blank.Get(), message, trace);
    EXPECT_EQ(message->ToUtf8(), "NullReferenceException");
    EXPECT_EQ(trace->ToUtf8(), "\n");

    // The argument is a plain managed object, so both null and an object that is no exception,
    // here a string, must raise ArgumentException.
    EXPECT_MANAGED_THROW(StackTraceUtility::ExtractStringFromExceptionInternal(nullptr, message, trace), managed::ArgumentException);
    EXPECT_MANAGED_THROW(StackTraceUtility::ExtractStringFromExceptionInternal(String::FromUtf8("x").Get(), message, trace),
                         managed::ArgumentException);
}

TEST(StackTraceUtilityTest, PostprocessingRules) {
    // Needed by the case with a path: "/home/dev/game/Scripts\Mover.cpp" loses this prefix and has
    // its backslash turned, giving "Scripts/Mover.cpp".
    StackTraceUtility::SetProjectFolder(String::FromUtf8("/home/dev/game/"));
    // `strip` asks for runtime frames to be removed. With it, bracketed lines vanish and a line
    // starting with dashes ends the output; without it both stay. Lines marked as native
    // transitions or generated go even when it is false. Every expected text ends in one newline,
    // except that of the empty trace.
    struct Case { const char* trace; bool strip; const char* expected; };
    const Case cases[] = {
        {"", false, ""},
        {"  Game.Mover:Step()  \r\n\n\n", false, "Game.Mover:Step()\n"},
        {"at Game.Mover:Step (Int32) [0x0001a] in: /home/dev/game/Scripts\\Mover.cpp:42", false,
         "Game.Mover:Step (Int32) (at Scripts/Mover.cpp:42)\n"},
        {"Game.A:B() [0x1 unclosed", false, "Game.A:B() [0x1 unclosed\n"},
        {"Game.A:B() <unknown>", false, "Game.A:B() \n"},
        {"(native transition) Game.A:B()\nGame.A:C()", false, "Game.A:C()\n"},
        {"Game.A:B() <generated>\nGame.A:C()", false, "Game.A:C()\n"},
        {"[runtime frame]\nGame.A:C()", false, "[runtime frame]\nGame.A:C()\n"},
        {"[runtime frame]\nGame.A:C()", true, "Game.A:C()\n"},
        {"Game.A:B()\n--- end of script frames ---\nGame.A:C()", true, "Game.A:B()\n"},
        {"Game.A:B()\n--- end of script frames ---", false, "Game.A:B()\n--- end of script frames ---\n"},
        // Runs of runtime frames keep their last one, cut before its location.
        {"System.Reflection.Method:Invoke() (at x.cpp:1)\nSystem.Runtime.Call:Go() (at y.cpp:2)\nGame.A:B()", true,
         "System.Runtime.Call:Go()\nGame.A:B()\n"},
        {"Game.A:B()\nSystem.Reflection.Method:Invoke() (at x.cpp:1)", true, "Game.A:B()\nSystem.Reflection.Method:Invoke() (at x.cpp:1)\n"},
        {"System.Reflection.Method:Invoke() (at x.cpp:1)\nGame.A:B()", false,
         "System.Reflection.Method:Invoke() (at x.cpp:1)\nGame.A:B()\n"},
    };
    // The trace is printed on failure, since the cases share one line and would be hard to tell
    // apart.
    for (const Case& c : cases) EXPECT_EQ(Postprocess(c.trace, c.strip), c.expected) << c.trace;
    // A null trace gives an empty string, not null, so the result can be used without a check.
    EXPECT_EQ(StackTraceUtility::PostprocessStacktrace({}, true)->ToUtf8(), "");
    StackTraceUtility::SetProjectFolder(String::FromUtf8(""));
    EXPECT_EQ(Postprocess("C:\\work\\File.cpp", false), "C:/work/File.cpp\n") << "an empty project folder removes nothing";
}

TEST(EngineExceptionTest, EveryConstructorSetsTheEngineHResult) {
    // The same 32 bits read as a signed number: 2147500035 - 4294967296 = -2147467261.
    const int32_t expected = -2147467261;  // 0x80004003
    Ref<managed::Exception> inner = managed::New<managed::Exception>(String::FromUtf8("inner"));
    Ref<ZelvoException> withDefault = managed::New<ZelvoException>();
    Ref<ZelvoException> withMessage = managed::New<ZelvoException>(String::FromUtf8("Transform child out of bounds"));
    Ref<ZelvoException> withInner = managed::New<ZelvoException>(String::FromUtf8("outer"), inner);
    // This route names a class and a message instead of calling a C++ constructor, and must end
    // with the same HResult.
    Ref<managed::Exception> byClass = managed::CreateException(ZelvoException::StaticClass(), "raised by the engine");
    Ref<EngineReferenceException> reference = managed::New<EngineReferenceException>();
    Ref<EngineReferenceException> referenceWithMessage = managed::New<EngineReferenceException>(String::FromUtf8("no camera"));
    // The element type is spelled out because the pointers have different types, from which a bare
    // braced list could not deduce one. The references above keep the objects alive during the
    // loop.
    for (managed::Exception* e : std::initializer_list<managed::Exception*>{withDefault.Get(), withMessage.Get(), withInner.Get(),
                                                                           byClass.Get(), reference.Get(), referenceWithMessage.Get()})
        EXPECT_EQ(e->get_HResult(), expected) << e->get_Message()->ToUtf8();
    // Both classes share one default message, and it must not be empty.
    EXPECT_EQ(withDefault->get_Message()->ToUtf8(), reference->get_Message()->ToUtf8());
    EXPECT_FALSE(withDefault->get_Message()->ToUtf8().empty());
    EXPECT_EQ(withInner->get_InnerException().Get(), inner.Get());
    EXPECT_EQ(byClass->get_Message()->ToUtf8(), "raised by the engine");
    EXPECT_EQ(ZelvoException::StaticClass()->GetFullName(), "ZelvoEngine.ZelvoException");
}
