/*
 * Checks creation of script objects, strings and arrays from native code, and the helpers that
 * raise script exceptions. Object tests keep allocation and construction apart, as the glue does.
 * Exceptions are seen in three ways: caught directly by CaughtFrom, handed back through an
 * invocation's out slot, or logged to RecordException, which writes g_Logged. Array tests check
 * both the raw byte layout and the reference counts behind it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Tests/ScriptingGlueTestClasses.h"

using namespace gluetest;

namespace
{
// Holds the last logged exception and the number logged so far.
struct LoggedException
{
    std::string className;
    std::string message;
    // Starts at -1 so that a logged ID of 0 can be told from no log entry at all.
    int instanceID = -1;
    int count = 0;
};
LoggedException g_Logged;

void RecordException(managed::Exception* exception, int instanceID, const std::string&, const std::string&)
{
    // Overwrites the previous entry; a test that cares about extra exceptions has to check count.
    g_Logged.className = exception->GetClass()->GetFullName();
    g_Logged.message = exception->get_Message()->ToUtf8();
    g_Logged.instanceID = instanceID;
    ++g_Logged.count;
}

class ScriptingObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what the previous test logged before the observer is installed again.
        g_Logged = LoggedException();
        SetScriptingExceptionLogObserver(&RecordException);
    }
    void TearDown() override { SetScriptingExceptionLogObserver(nullptr); }
};

// Runs f and returns the script-level exception it raised.
template <class F>
managed::Ref<managed::Exception> CaughtFrom(F f)
{
    // Takes script-level exceptions only; any other C++ exception passes through and fails the
    // test. If f raises nothing, the result is a null reference.
    try
    {
        f();
    }
    catch (const managed::ManagedException& thrown)
    {
        return thrown.GetException();
    }
    return {};
}

TEST_F(ScriptingObjectsTest, ObjectNewRunsNoConstructorAndDefaultConstructorIsSeparate)
{
    managed::Ref<managed::Object> object = ScriptingObjectNew(Part::StaticClass());
    ASSERT_FALSE(object.IsNull());
    EXPECT_EQ(object->GetClass(), Part::StaticClass());
    // Still 0, because Construct, which sets 7, has not run yet.
    EXPECT_EQ(static_cast<Part*>(object.Get())->m_Size, 0);
    ScriptingRunDefaultConstructor(object.Get());
    EXPECT_EQ(static_cast<Part*>(object.Get())->m_Size, 7);

    // Neither an abstract class nor an interface can be instantiated; both give null instead of
    // raising.
    EXPECT_TRUE(ScriptingObjectNew(AbstractThing::StaticClass()).IsNull());
    EXPECT_TRUE(ScriptingObjectNew(IGreeter::StaticClass()).IsNull());
    ScriptingRunDefaultConstructor(nullptr);
    EXPECT_EQ(g_Logged.count, 0);
}

TEST_F(ScriptingObjectsTest, ThrowingConstructorIsLoggedWithInstanceIDZeroAndNotPassedOn)
{
    managed::Ref<managed::Object> fragile = ScriptingObjectNew(Fragile::StaticClass());
    // Allocation succeeds because Fragile throws in Construct, and that runs in the separate step
    // below.
    ASSERT_FALSE(fragile.IsNull());
    // The exception stops inside this call. If it were passed on, the test would end here and the
    // checks below would not run.
    ScriptingRunDefaultConstructor(fragile.Get());
    EXPECT_EQ(g_Logged.count, 1);
    EXPECT_EQ(g_Logged.className, "System.ArgumentException");
    EXPECT_EQ(g_Logged.message, "fragile 3");
    EXPECT_EQ(g_Logged.instanceID, 0);
}

TEST_F(ScriptingObjectsTest, RaisedExceptionsHaveTheirClassesAndFormattedMessages)
{
    struct Case
    {
        const char* className;
        const char* message;
        managed::Ref<managed::Exception> exception;
    };
    // The exceptions are raised and caught while the table is being built, so each row already
    // holds its result when the loop starts.
    const Case cases[] = {
        {"ZelvoEngine.ZelvoException", "zelvo 1", CaughtFrom([] { RaiseZelvoException("zelvo %d", 1); })},
        {"System.NullReferenceException", "null x", CaughtFrom([] { RaiseNullReferenceExceptionFormat("null %s", "x"); })},
        {"System.ArgumentException", "arg", CaughtFrom([] { RaiseArgumentException("arg"); })},
        {"System.IndexOutOfRangeException", "index 9", CaughtFrom([] { RaiseIndexOutOfRangeException("index %d", 9); })},
        {"System.Security.SecurityException", "denied", CaughtFrom([] { RaiseSecurityException("denied"); })},
        {"System.NullReferenceException", "", CaughtFrom([] { RaiseNullReferenceException(); })},
        {"System.NullReferenceException", "(null)", CaughtFrom([] { RaiseNullReferenceIfNull(static_cast<int*>(nullptr)); })},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        ASSERT_FALSE(c.exception.IsNull());
        EXPECT_EQ(c.exception->GetClass()->GetFullName(), c.className);
        EXPECT_EQ(c.exception->m_Message->ToUtf8(), c.message);
    }
    int value = 3;
    // A non-null pointer comes back unchanged, so the check can wrap a pointer right where it is
    // used.
    EXPECT_EQ(RaiseNullReferenceIfNull(&value), &value);
}

TEST_F(ScriptingObjectsTest, LongMessagesAreCutAt5119Bytes)
{
    std::string text(6000, 'm');
    // The long text goes in as an argument of "%s", so the limit applies to the formatted result
    // and not to the format string.
    managed::Ref<managed::Exception> exception = CaughtFrom([&] { RaiseArgumentException("%s", text.c_str()); });
    ASSERT_FALSE(exception.IsNull());
    // Of the 6000 bytes the first 5119 remain and the other 881 are dropped, with no mark added at
    // the cut.
    EXPECT_EQ(exception->m_Message->ToUtf8(), std::string(5119, 'm'));
}

TEST_F(ScriptingObjectsTest, ExceptionsRaisedInScriptCodeReachTheInvocationsOutSlot)
{
    managed::Ref<managed::Object> raiser = ScriptingObjectNew(Raiser::StaticClass());
    ScriptingMethodRef raiseIndex = ScriptingFindMethodByName(Raiser::StaticClass(), "RaiseIndex", 1);
    int32_t index = 4;
    // Value arguments are passed as pointers to the raw value, which goes with the 0 at the end of
    // the call below.
    void* arguments[] = {&index};
    managed::Ref<managed::Exception> exception;
    // RaiseIndex is static, so no object is passed.
    managed::Ref<managed::Object> result = ScriptingInvokeMethod(raiseIndex, nullptr, arguments, &exception, 0);
    EXPECT_TRUE(result.IsNull());
    ASSERT_FALSE(exception.IsNull());
    EXPECT_EQ(exception->m_Message->ToUtf8(), "index 4");

    // Converted arguments arrive boxed.
    managed::Ref<managed::Object> boxed = managed::Box<int32_t>(5);
    void* boxedArguments[] = {boxed.Get()};
    // The 1 says that arguments are boxed objects. The slot still holds the first exception, so
    // "index 5" also proves that it was overwritten.
    ScriptingInvokeMethod(raiseIndex, nullptr, boxedArguments, &exception, 1);
    ASSERT_FALSE(exception.IsNull());
    EXPECT_EQ(exception->m_Message->ToUtf8(), "index 5");

    // Without arguments the exception is logged with the invocation's instance ID.
    ScriptingInvocationNoArgs invocation(FindScriptMethodByName(Raiser::StaticClass(), "Fail", 0));
    // Fail is an instance method and needs an object, unlike the static RaiseIndex.
    invocation.SetObject(raiser.Get());
    invocation.SetContextInstanceID(42);
    EXPECT_TRUE(invocation.Invoke().IsNull());
    // A count of 1 also shows that the two calls with an out slot logged nothing.
    EXPECT_EQ(g_Logged.count, 1);
    EXPECT_EQ(g_Logged.className, "ZelvoEngine.ZelvoException");
    EXPECT_EQ(g_Logged.message, "failed here");
    EXPECT_EQ(g_Logged.instanceID, 42);
}

TEST_F(ScriptingObjectsTest, StringsConvertLenientlyAndNullIsEmpty)
{
    struct Case
    {
        std::u16string utf16;
        std::string utf8;
    };
    // In the second row 0xD83D and 0xDE00 combine to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. In
    // the third the high surrogate has no partner and is encoded by itself in three bytes, not
    // dropped or replaced.
    const Case cases[] = {
        {u"plain", "plain"},
        {std::u16string{0xD83D, 0xDE00}, "\xf0\x9f\x98\x80"},  // a pair: one four-byte sequence
        {std::u16string{u'a', 0xD83D}, "a\xed\xa0\xbd"},       // lone high surrogate at the end
        {u"", ""},
    };
    for (const Case& c : cases)
    {
        managed::Ref<managed::String> string = managed::String::New(c.utf16);
        EXPECT_EQ(ScriptingStringToCpp(string.Get()), c.utf8);
    }
    EXPECT_EQ(ScriptingStringToCpp(static_cast<managed::String*>(nullptr)), "");
    EXPECT_EQ(ScriptingStringFieldToCpp(nullptr), "");

    managed::Ref<managed::String> created = CreateScriptingString("ab\0cd");
    EXPECT_EQ(created->get_Length(), 2);  // ends at the first NUL
    // A null C string gives an empty script string, so the result can be used without a null
    // check.
    EXPECT_EQ(CreateScriptingString(static_cast<const char*>(nullptr))->get_Length(), 0);
    // With an explicit length the NUL is an ordinary character, and all five are kept.
    EXPECT_EQ(CreateScriptingStringWithLength("ab\0cd", 5)->get_Length(), 5);
    // Five bytes of UTF-8 become three characters and come back as the same five bytes.
    EXPECT_EQ(ScriptingStringToCpp(CreateScriptingString("\xc3\xa9t\xc3\xa9").Get()), "\xc3\xa9t\xc3\xa9");

    managed::Ref<Holder> holder = managed::New<Holder>();
    holder->m_Name = CreateScriptingString("held");
    EXPECT_EQ(ScriptingStringFieldToCpp(&holder->m_Name), "held");
    // The field's address stays valid while its reference is null, a different case from the null
    // address tested above.
    holder->m_Name.Reset();
    EXPECT_EQ(ScriptingStringFieldToCpp(&holder->m_Name), "");
}

TEST_F(ScriptingObjectsTest, ValueArraysAreZeroedWithElementsAfterThe32ByteHeader)
{
    // The element size passed is 0, yet the array has 8-byte elements: the size comes from the
    // class, two int32_t of 4 bytes.
    managed::Ref<managed::ArrayBase> pairs = CreateScriptingArray(Pair::StaticClass(), 0, 3);
    ASSERT_FALSE(pairs.IsNull());
    EXPECT_EQ(pairs->GetClass(), ScriptingArrayClass(Pair::StaticClass()));
    EXPECT_EQ(ScriptingArrayLength(pairs.Get()), 3);
    EXPECT_EQ(ScriptingArrayElementSize(pairs->GetClass()), 8);
    char* base = reinterpret_cast<char*>(pairs.Get());
    for (int i = 0; i < 3; ++i)
    {
        auto* element = static_cast<Pair*>(ScriptingArrayElementPtr(pairs.Get(), i, 8));
        // The element at index 2, for example, starts 32 + 2 * 8 = 48 bytes into the array object.
        EXPECT_EQ(reinterpret_cast<char*>(element), base + 32 + i * 8);
        EXPECT_EQ(element->first, 0);
        EXPECT_EQ(element->second, 0);
        // Written through the computed address and read back below through the typed array, to
        // show that both reach the same slot.
        element->second = i;
    }
    EXPECT_EQ(static_cast<managed::Array<Pair>*>(pairs.Get())->Data()[2].second, 2);

    EXPECT_EQ(ScriptingArrayLength(nullptr), 0);
    // A negative length gives null instead of raising or allocating.
    EXPECT_TRUE(CreateScriptingArray(Pair::StaticClass(), 8, -1).IsNull());
    EXPECT_EQ(ScriptingArrayLength(CreateScriptingArray(managed::ClassOf<int32_t>(), 4, 0).Get()), 0);
}

TEST_F(ScriptingObjectsTest, ReferenceArraysCountWhatTheyHold)
{
    managed::Ref<managed::ArrayBase> links = CreateScriptingArray(Link::StaticClass(), 8, 2);
    ASSERT_FALSE(links.IsNull());
    EXPECT_EQ(ScriptingArrayElementSize(links->GetClass()), 8);
    // The header takes 32 bytes and each reference 8, so index 1 lies at 32 + 8 = 40.
    EXPECT_EQ(reinterpret_cast<char*>(ScriptingArrayObjectElementPtr(links.Get(), 1)),
              reinterpret_cast<char*>(links.Get()) + 40);
    EXPECT_EQ(ScriptingArrayGetObject(links.Get(), 0), nullptr);

    const int liveBefore = Link::s_Live;
    {
        managed::Ref<Link> link = managed::New<Link>();
        // The local reference ends with this block, which leaves the array as the link's one
        // holder.
        ScriptingArraySetObject(links.Get(), 1, link.Get());
    }
    EXPECT_EQ(Link::s_Live, liveBefore + 1);  // the array keeps it
    // A plain pointer that adds no reference, so it must not be used once the slot is cleared
    // below.
    managed::Object* held = ScriptingArrayGetElement(links.Get(), 1);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetClass(), Link::StaticClass());
    ScriptingArraySetObject(links.Get(), 1, nullptr);
    EXPECT_EQ(Link::s_Live, liveBefore);  // and releases it when overwritten
}

}  // namespace
