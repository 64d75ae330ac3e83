/*
 * Checks how errors reported by native callbacks wait as managed exceptions until the thread that
 * reported them takes them. A callback of ExceptionCallbackRegistrar puts its exception in
 * PendingExceptionStore, PendingExceptionRetrieve takes it out, and GetPendingCount counts what
 * waits on all threads together. A callback that finds one already waiting combines the two, while
 * a direct PendingExceptionSet raises instead. The count is shared between tests, so a test has to
 * leave it at zero. The last tests cover threads that end or detach with something pending, and
 * the text buffers made for the script side.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "Bindings/script/ExceptionCallbackRegistrar.h"
#include "Bindings/script/MarshalledText.h"
#include "Bindings/script/NativeThreadScope.h"
#include "Bindings/script/PendingExceptionStore.h"
#include "Bindings/script/StringCallbackRegistrar.h"
#include "Platform/Managed/StandardExceptions.h"
#include "TestSupport/ManagedExceptions.h"
#include "TestSupport/QuillonLog/LogCollector.h"

using Svc::ExceptionCallbackRegistrar;
using Svc::PendingExceptionStore;

namespace {

std::string MessageOf(const managed::Ref<managed::Exception>& exception) { return exception->get_Message()->ToUtf8(); }

}  // namespace

class PendingExceptions : public ::testing::Test {
protected:
    // Runs after the test body, even one cut short by a failed assertion. Retrieving first clears
    // what this thread still holds, so a failure doesn't spread to the next test. The count can
    // then be above zero only through another thread, whose exception can't be retrieved from
    // here.
    ~PendingExceptions() override {
        PendingExceptionStore::PendingExceptionRetrieve();
        EXPECT_EQ(PendingExceptionStore::GetPendingCount(), 0);
    }
};

TEST_F(PendingExceptions, WithNothingPendingTheCheckIsFalseAndRetrieveGivesNullWithoutTouchingTheCount)
{
    EXPECT_FALSE(PendingExceptionStore::PendingExceptionCheck());
    EXPECT_TRUE(PendingExceptionStore::PendingExceptionRetrieve().IsNull());
    // An empty retrieve must not lower the count, which would otherwise stand at -1 here.
    EXPECT_EQ(PendingExceptionStore::GetPendingCount(), 0);
}

TEST_F(PendingExceptions, AnExceptionPendingOnOneThreadIsNotPendingOnAnother)
{
    // The promises fix the order of the two threads: "parked" says that the exception is pending,
    // and "checked" holds the thread back from taking it until the main thread has looked. Without
    // them the count of 1 would depend on timing.
    std::promise<void> parked, checked;
    std::thread a([&] {
        ExceptionCallbackRegistrar::PendArgumentNull("null string", nullptr);
        EXPECT_TRUE(PendingExceptionStore::PendingExceptionCheck());
        parked.set_value();
        checked.get_future().wait();
        managed::Ref<managed::Exception> taken = PendingExceptionStore::PendingExceptionRetrieve();
        // A failed assertion returns from the lambda only, so the thread still ends and can be
        // joined.
        ASSERT_FALSE(taken.IsNull());
        EXPECT_EQ(MessageOf(taken), "null string");
    });
    parked.get_future().wait();
    // The count sees the other thread's exception, but the check and the retrieve look only at the
    // calling thread and so find nothing.
    EXPECT_EQ(PendingExceptionStore::GetPendingCount(), 1);
    EXPECT_FALSE(PendingExceptionStore::PendingExceptionCheck());
    EXPECT_TRUE(PendingExceptionStore::PendingExceptionRetrieve().IsNull());
    checked.set_value();
    // The count is read after the join because the other thread lowers it when it retrieves.
    a.join();
    EXPECT_EQ(PendingExceptionStore::GetPendingCount(), 0);
}

TEST_F(PendingExceptions, AnArgumentNullThenAnOutOfRangeReportGiveOneOutOfRangeEndingWithTheFirstMessage)
{
    ExceptionCallbackRegistrar::PendArgumentNull("null string", nullptr);
    // This report has a parameter name but no message. It takes the place of the waiting
    // exception, so the count stays 1.
    ExceptionCallbackRegistrar::PendArgumentOutOfRange(nullptr, "index");
    EXPECT_EQ(PendingExceptionStore::GetPendingCount(), 1);
    managed::Ref<managed::Exception> raised = PendingExceptionStore::PendingExceptionRetrieve();
    ASSERT_TRUE(raised->IsInstanceOf(managed::ArgumentOutOfRangeException::StaticClass()));
    // The earlier exception survives only as text after the separator, not as an inner exception.
    EXPECT_EQ(MessageOf(raised), std::string(ExceptionCallbackRegistrar::kEarlierSeparator) + "null string");
    EXPECT_EQ(static_cast<managed::ArgumentException*>(raised.Get())->get_ParamName()->ToUtf8(), "index");
    EXPECT_TRUE(raised->get_InnerException().IsNull());
}

TEST_F(PendingExceptions, AnArgumentReportAfterAnArgumentNullOneHasItAsInnerException)
{
    ExceptionCallbackRegistrar::PendArgumentNull("null string", nullptr);
    ExceptionCallbackRegistrar::PendArgument("invalid range", "");
    managed::Ref<managed::Exception> raised = PendingExceptionStore::PendingExceptionRetrieve();
    // The exact class is compared, because the null and out-of-range kinds derive from
    // ArgumentException and would pass an instance test.
    ASSERT_EQ(raised->GetClass(), managed::ArgumentException::StaticClass());
    EXPECT_EQ(MessageOf(raised), "invalid range");
    ASSERT_FALSE(raised->get_InnerException().IsNull());
    EXPECT_EQ(raised->get_InnerException()->GetClass(), managed::ArgumentNullException::StaticClass());
    // The general kinds keep an earlier one as inner exception too.
    ExceptionCallbackRegistrar::PendIO("first");
    ExceptionCallbackRegistrar::PendSystem("second");
    // One retrieve empties the store, as the IOException travels inside the SystemException.
    managed::Ref<managed::Exception> general = PendingExceptionStore::PendingExceptionRetrieve();
    EXPECT_EQ(general->GetClass(), managed::SystemException::StaticClass());
    EXPECT_EQ(general->get_InnerException()->GetClass(), managed::IOException::StaticClass());
}

TEST_F(PendingExceptions, EachCallbackBuildsTheExceptionOfItsKind)
{
    struct Case {
        // Fits the callbacks that take a message alone. Those that also take a parameter name are
        // called directly in other tests.
        void (*pend)(const char*);
        managed::Class* kind;
    };
    const Case cases[] = {
        {ExceptionCallbackRegistrar::PendApplication, managed::ApplicationException::StaticClass()},
        {ExceptionCallbackRegistrar::PendArithmetic, managed::ArithmeticException::StaticClass()},
        {ExceptionCallbackRegistrar::PendDivideByZero, managed::DivideByZeroException::StaticClass()},
        {ExceptionCallbackRegistrar::PendIndexOutOfRange, managed::IndexOutOfRangeException::StaticClass()},
        {ExceptionCallbackRegistrar::PendInvalidCast, managed::InvalidCastException::StaticClass()},
        {ExceptionCallbackRegistrar::PendInvalidOperation, managed::InvalidOperationException::StaticClass()},
        {ExceptionCallbackRegistrar::PendIO, managed::IOException::StaticClass()},
        {ExceptionCallbackRegistrar::PendNullReference, managed::NullReferenceException::StaticClass()},
        {ExceptionCallbackRegistrar::PendOutOfMemory, managed::OutOfMemoryException::StaticClass()},
        {ExceptionCallbackRegistrar::PendOverflow, managed::OverflowException::StaticClass()},
        {ExceptionCallbackRegistrar::PendSystem, managed::SystemException::StaticClass()},
    };
    for (const Case& c : cases) {
        c.pend("text");
        // Taken out in each pass, or the next kind would find this one still pending and carry it
        // as its inner exception.
        managed::Ref<managed::Exception> raised = PendingExceptionStore::PendingExceptionRetrieve();
        ASSERT_FALSE(raised.IsNull());
        // Exact comparison tells a kind from its base, such as DivideByZeroException from
        // ArithmeticException.
        EXPECT_EQ(raised->GetClass(), c.kind) << c.kind->GetFullName();
        EXPECT_EQ(MessageOf(raised), "text");
    }
    // A null message gets the kind's default message.
    ExceptionCallbackRegistrar::PendArgumentOutOfRange(nullptr, "count");
    EXPECT_FALSE(MessageOf(PendingExceptionStore::PendingExceptionRetrieve()).empty());
}

TEST_F(PendingExceptions, SettingWhileOneIsPendingRaisesAndKeepsTheFirst)
{
    ExceptionCallbackRegistrar::PendArgumentNull("first", nullptr);
    managed::Ref<managed::Exception> second = managed::New<managed::InvalidOperationException>(managed::String::FromUtf8("second"));
    // Unlike the callbacks, a direct set doesn't combine the two: the caller gets an
    // ApplicationException, "second" is not stored and the count stays 1.
    EXPECT_MANAGED_THROW(PendingExceptionStore::PendingExceptionSet(second), managed::ApplicationException);
    EXPECT_EQ(PendingExceptionStore::GetPendingCount(), 1);
    EXPECT_EQ(MessageOf(PendingExceptionStore::PendingExceptionRetrieve()), "first");
}

TEST_F(PendingExceptions, AThreadThatEndsWithAPendingExceptionDropsItWithALogLine)
{
    // Collecting starts before the thread does, so the line written at its end is caught.
    testsupport::LogCollector log;
    // After the join the thread's cleanup is over, so the count and the log can be read without
    // waiting.
    std::thread([] { ExceptionCallbackRegistrar::PendArgumentNull("never raised", nullptr); }).join();
    EXPECT_EQ(PendingExceptionStore::GetPendingCount(), 0);
    std::vector<testsupport::LoggedRecord> records = log.records();
    // Stops the test unless there is exactly one record, since the lines below index the first.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].message.find("never raised"), std::string::npos);
    EXPECT_NE(records[0].message.find("the thread ended"), std::string::npos);
}

TEST_F(PendingExceptions, AnEntryThatAttachedItsThreadDropsWhatItLeftPendingWhenItDetaches)
{
    testsupport::LogCollector log;
    std::thread([] {
        // Declared first, so it is destroyed last when the lambda ends, and its detach finds the
        // exception still pending.
        Svc::NativeThreadScope entry;
        EXPECT_TRUE(entry.Attached());
        ExceptionCallbackRegistrar::PendArgumentNull("left behind", nullptr);
        EXPECT_TRUE(PendingExceptionStore::PendingExceptionCheck()) << "the callback's own attach keeps it";
    }).join();
    EXPECT_EQ(PendingExceptionStore::GetPendingCount(), 0);
    // A single line shows that the exception was dropped once, at the detach, leaving nothing for
    // the thread's end to report.
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_NE(log.records()[0].message.find("attached for a native callback only"), std::string::npos);
}

TEST_F(PendingExceptions, TheStringCallbackGivesNullForNullAndANewBufferForEmpty)
{
    EXPECT_EQ(Svc::StringCallbackRegistrar::CreateScriptString(nullptr), nullptr);
    char* empty = Svc::StringCallbackRegistrar::CreateScriptString("");
    // Must stop the test on null, because the next line reads the first byte.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');
    // The accented letter is two bytes in UTF-8, so the text has six bytes before its terminator,
    // and all must come through unchanged.
    char* text = Svc::StringCallbackRegistrar::CreateScriptString("h\xC3\xA9llo");
    EXPECT_STREQ(text, "h\xC3\xA9llo");
    // Each buffer belongs to the caller and is given back through MarshalFreeText, the empty one
    // too.
    Svc::MarshalFreeText(empty);
    Svc::MarshalFreeText(text);
}
