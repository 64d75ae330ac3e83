/*
 * Exercises Invoke, the runtime's entry point for calling a registered method on an object with an
 * array of untyped arguments. A method is looked up by name, called with an argument block and an
 * exception slot, and its boxed result, side effects and stack trace are checked. Animal covers
 * methods with arguments and results, while Ticker and FastTicker cover void ones, including a
 * nested invocation that records its frames. Failures are expected in the exception slot, and the
 * frame list must be empty again after each outermost call. RegisterTestClasses has to run before
 * the lookups, which the fixture sees to.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;
using namespace managedtest;

namespace invocationtest {

// Void methods take the invoker's void form; these cover overrides, nesting and failures there.
class Ticker : public Object {
    MANAGED_CLASS(Ticker, Object)
public:
    virtual void Tick() { m_Ticks += 1; }
    void Outer();  // invokes Inner through the runtime
    // Captures the frames with none, one and five skipped. When it is reached through Outer the
    // depth is two, so the lists hold two, one and no entries.
    void Inner() {
        m_SeenFrames = CaptureStackFrames();
        m_CallerFrames = CaptureStackFrames(1);
        m_NoFrames = CaptureStackFrames(5);
    }
    void FailNative() { throw std::runtime_error("native void failure"); }

    int32_t m_Ticks = 0;
    std::vector<const Method*> m_SeenFrames;
    std::vector<const Method*> m_CallerFrames;
    std::vector<const Method*> m_NoFrames;
};

class FastTicker : public Ticker {
    MANAGED_CLASS(FastTicker, Ticker)
public:
    // Adds 10 where the base adds 1, so the total shows which body ran.
    void Tick() override { m_Ticks += 10; }
};

void Ticker::Outer() {
    Ref<Exception> exception;
    // The lookup starts at the object's actual class. For a FastTicker it has to find Inner in the
    // base, and the recorded frame then names Ticker as the declaring class.
    Invoke(GetClass()->FindMethod("Inner"), this, nullptr, &exception);
}

}  // namespace invocationtest

MANAGED_REGISTER(invocationtest::Ticker, "InvocationTests", "Test", "Ticker")
{
    MANAGED_FIELD(m_Ticks);
    MANAGED_NATIVE_FIELD(m_SeenFrames);
    MANAGED_NATIVE_FIELD(m_CallerFrames);
    MANAGED_NATIVE_FIELD(m_NoFrames);
    MANAGED_METHOD(Tick).Virtual();
    MANAGED_METHOD(Outer);
    MANAGED_METHOD(Inner);
    MANAGED_METHOD(FailNative);
}
// Registers an override of its own, although the test invokes the Method registered for Ticker and
// expects the C++ virtual call to arrive here.
MANAGED_REGISTER(invocationtest::FastTicker, "InvocationTests", "Test", "FastTicker") { MANAGED_METHOD(Tick).Virtual(); }

using invocationtest::FastTicker;
using invocationtest::Ticker;

class InvocationTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so Find can rely on Animal's methods being
    // registered.
    static void SetUpTestSuite() { RegisterTestClasses(); }
    // Searches from Animal, so Ticker's methods have to be looked up through their own class.
    static const Method* Find(const char* name) { return Animal::StaticClass()->FindMethod(name); }
};

TEST_F(InvocationTest, ArgumentBlockCarriesValueCellsObjectsAndValueAddresses) {
    Ref<Animal> animal = New<Animal>();
    int32_t a = 5;
    float b = 2.0f;
    int32_t negate = 1;  // booleans arrive in 32-bit cells
    // Each entry for a value is the address of its cell, not the value. The expected result is the
    // negated sum, -(5 + 2) = -7.
    void* arguments[] = {&a, &b, &negate};
    Ref<Exception> exception = New<Exception>();  // the slot is cleared on success
    Ref<Object> result = Invoke(Find("Add"), animal.Get(), arguments, &exception);
    EXPECT_TRUE(exception.IsNull());
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(result->GetClass(), ClassOf<int32_t>()) << "value results come back boxed";
    EXPECT_EQ(Unbox<int32_t>(result.Get()), -7);

    // A struct is passed by address like the simple values. The expected 3.0 is 1 + 2, not the
    // Euclidean length of about 2.24.
    Vector2 v{1.0f, 2.0f};
    void* vectorArgument[] = {&v};
    EXPECT_EQ(Unbox<float>(Invoke(Find("Length"), animal.Get(), vectorArgument, &exception).Get()), 3.0f);

    Ref<String> name = String::FromUtf8("Rex");
    // An object argument is the object pointer itself, without the extra level of address that
    // values need. The check below confirms that the very same String arrives.
    void* nameArgument[] = {name.Get()};
    EXPECT_TRUE(Invoke(Find("Rename"), animal.Get(), nameArgument, &exception).IsNull()) << "void gives null";
    EXPECT_EQ(animal->m_Name.Get(), name.Get());

    Ref<String> out;
    // An out parameter takes the address of the reference slot, which the callee fills. Passing
    // out.Get() would hand over null and leave nowhere to write.
    void* outArgument[] = {&out};
    Invoke(Find("Describe"), animal.Get(), outArgument, &exception);
    ASSERT_FALSE(out.IsNull());
    EXPECT_EQ(out->ToUtf8(), "described");

    int32_t value = 21;
    // A static method is invoked with a null receiver, which an instance method answers with
    // NullReferenceException.
    void* staticArgument[] = {&value};
    EXPECT_EQ(Unbox<int32_t>(Invoke(Find("Twice"), nullptr, staticArgument, &exception).Get()), 42);
}

TEST_F(InvocationTest, VirtualMethodsReachTheOverride) {
    Ref<Animal> dog = New<Dog>();
    Ref<Exception> exception;
    // The Method comes from Animal while the receiver is a Dog, so the answer depends on virtual
    // dispatch and not on the lookup.
    Ref<Object> spoken = Invoke(Animal::StaticClass()->FindMethod("Speak"), dog.Get(), nullptr, &exception);
    EXPECT_EQ(static_cast<String*>(spoken.Get())->ToUtf8(), "Woof");
}

TEST_F(InvocationTest, ExceptionsArriveInTheOutSlotWithClassMessageAndStackTrace) {
    Ref<Animal> animal = New<Animal>();
    Ref<Exception> exception;
    EXPECT_TRUE(Invoke(Find("CallFail"), animal.Get(), nullptr, &exception).IsNull());
    ASSERT_FALSE(exception.IsNull());
    EXPECT_EQ(exception->GetClass(), ArgumentException::StaticClass());
    EXPECT_EQ(exception->get_Message()->ToUtf8(), "inner");
    EXPECT_EQ(exception->get_StackTrace()->ToUtf8(),
              "Test.Animal:Fail(System.String)\nTest.Animal:CallFail()\n") << "innermost frame first";
    EXPECT_TRUE(CaptureStackFrames().empty()) << "frames are popped after the invocation";

    // A C++ exception is turned into a managed one that keeps its message. The slot still holds
    // the previous failure, so the new message also shows that it was replaced.
    Invoke(Find("FailNative"), animal.Get(), nullptr, &exception);
    ASSERT_FALSE(exception.IsNull());
    EXPECT_EQ(exception->get_Message()->ToUtf8(), "native failure");

    // No argument block is given either, yet the failure reported is the missing receiver.
    Invoke(Find("Rename"), nullptr, nullptr, &exception);
    ASSERT_FALSE(exception.IsNull());
    EXPECT_EQ(exception->GetClass(), NullReferenceException::StaticClass()) << "null receiver";

    Ref<Node> wrongType = New<Node>();
    void* wrongArgument[] = {wrongType.Get()};
    Invoke(Find("Rename"), animal.Get(), wrongArgument, &exception);
    ASSERT_FALSE(exception.IsNull());
    EXPECT_EQ(exception->GetClass(), ArgumentException::StaticClass()) << "an object of the wrong class";
}

TEST_F(InvocationTest, ConvertedArgumentsAreUnboxed) {
    Ref<Animal> animal = New<Animal>();
    Ref<Object> a = Box<int32_t>(3);
    Ref<Object> b = Box<float>(4.0f);
    Ref<Object> negate = Box<bool>(false);
    void* arguments[] = {a.Get(), b.Get(), negate.Get()};
    Ref<Exception> exception;
    // The last parameter tells Invoke that the block holds boxed objects, not cell addresses. The
    // sum 3 + 4 = 7 stays positive because negate is false.
    EXPECT_EQ(Unbox<int32_t>(Invoke(Find("Add"), animal.Get(), arguments, &exception, true).Get()), 7);

    // Null stands for 0.0f and false here, which leaves 3 + 0, not negated.
    void* nullArguments[] = {a.Get(), nullptr, nullptr};
    EXPECT_EQ(Unbox<int32_t>(Invoke(Find("Add"), animal.Get(), nullArguments, &exception, true).Get()), 3)
        << "a null box is the zero value";

    // The first parameter is an int32_t but gets a boxed float. Unboxing doesn't convert between
    // numeric types, so this ends in InvalidCastException, unlike the ArgumentException for an
    // object of the wrong class.
    void* mismatched[] = {b.Get(), b.Get(), negate.Get()};
    Invoke(Find("Add"), animal.Get(), mismatched, &exception, true);
    ASSERT_FALSE(exception.IsNull());
    EXPECT_EQ(exception->GetClass(), InvalidCastException::StaticClass());
}

TEST_F(InvocationTest, CreateExceptionByClass) {
    Ref<Exception> exception = CreateException(NullReferenceException::StaticClass(), "gone");
    ASSERT_FALSE(exception.IsNull());
    EXPECT_EQ(exception->get_Message()->ToUtf8(), "gone");
    EXPECT_TRUE(CreateException(Animal::StaticClass(), "x").IsNull()) << "not an exception class";
    EXPECT_THROW(Cast<Dog>(Ref<Object>(New<Animal>())), ManagedException);
    // Casting null succeeds and stays null; only a real object of the wrong class throws.
    EXPECT_TRUE(Cast<Dog>(Ref<Object>()).IsNull());
}

TEST_F(InvocationTest, VoidMethodsReachOverridesRecordNestedFramesAndReportFailures) {
    const Method* tick = Ticker::StaticClass()->FindMethod("Tick");
    ASSERT_NE(tick, nullptr);
    Ref<Ticker> fast = New<FastTicker>();
    Ref<Exception> exception = New<Exception>();  // the slot is cleared on success
    EXPECT_TRUE(Invoke(tick, fast.Get(), nullptr, &exception).IsNull());
    EXPECT_TRUE(exception.IsNull());
    EXPECT_EQ(fast->m_Ticks, 10) << "the base's method reaches the override";

    Invoke(Ticker::StaticClass()->FindMethod("Outer"), fast.Get(), nullptr, &exception);
    ASSERT_EQ(fast->m_SeenFrames.size(), 2u);
    EXPECT_EQ(FormatStackFrames(fast->m_SeenFrames), "Test.Ticker:Inner()\nTest.Ticker:Outer()\n");
    EXPECT_EQ(FormatStackFrames(fast->m_CallerFrames), "Test.Ticker:Outer()\n") << "the innermost frame skipped";
    // Skipping more frames than exist gives an empty list instead of an error.
    EXPECT_TRUE(fast->m_NoFrames.empty());
    EXPECT_TRUE(CaptureStackFrames().empty());

    Invoke(Ticker::StaticClass()->FindMethod("FailNative"), fast.Get(), nullptr, &exception);
    ASSERT_FALSE(exception.IsNull());
    EXPECT_EQ(exception->get_Message()->ToUtf8(), "native void failure");
    EXPECT_EQ(exception->get_StackTrace()->ToUtf8(), "Test.Ticker:FailNative()\n")
        << "a native exception is traced while the failing frame is still linked in";
    EXPECT_TRUE(CaptureStackFrames().empty());

    // Tick appears in the trace although its body never ran: the frame is linked before the
    // receiver is checked.
    Invoke(tick, nullptr, nullptr, &exception);
    ASSERT_FALSE(exception.IsNull());
    EXPECT_EQ(exception->GetClass(), NullReferenceException::StaticClass());
    EXPECT_EQ(exception->get_StackTrace()->ToUtf8(), "Test.Ticker:Tick()\n");

    Ref<Object> wrongBox = Box<float>(1.0f);
    void* mismatched[] = {wrongBox.Get(), wrongBox.Get(), wrongBox.Get()};
    Invoke(Find("Add"), fast.Get(), mismatched, &exception, true);
    ASSERT_FALSE(exception.IsNull());
    EXPECT_EQ(exception->get_StackTrace()->ToUtf8(), "Test.Animal:Add(System.Int32,System.Single,System.Boolean)\n")
        << "converting arguments happens inside the invocation's frame";
    EXPECT_TRUE(CaptureStackFrames().empty()) << "a failed conversion unlinks its frame";
}
