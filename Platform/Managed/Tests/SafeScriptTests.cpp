// Script mistakes end in script-level exceptions that the invocation catches, never in a crash:
// null dereferences, gone engine objects, lists changed while they are enumerated.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;
using namespace managedtest;

namespace safetest {

// A type of its own lets the tests tell an exception chosen by the proxy class from the usual
// NullReferenceException.
class MissingEngineObjectException : public SystemException {
    MANAGED_CLASS(MissingEngineObjectException, SystemException)
public:
    using SystemException::SystemException;
};

// Stands for an engine-object proxy: "gone" once its engine object is destroyed.
class Proxy : public Object {
    MANAGED_CLASS(Proxy, Object)
public:
    int32_t m_InstanceID = 0;
    bool m_Destroyed = false;
    // This answer decides both what RequireAlive does and whether a reference compares equal to
    // null; the C++ object itself stays valid after m_Destroyed is set.
    bool IsAliveForScript() const override { return !m_Destroyed; }
    // Reads only a field of the proxy and does not ask whether it is alive, so it also works on a
    // gone one.
    int32_t GetInstanceID() const { return m_InstanceID; }
};

// A proxy class whose gone objects raise an exception of its own.
class StrictProxy : public Proxy {
    MANAGED_CLASS(StrictProxy, Proxy)
public:
    // Called on the gone object to make the exception that is raised for it. A null reference has
    // no object to ask, so it ends in the ordinary null exception.
    Ref<Exception> CreateMissingReferenceException() const override {
        return Ref<Exception>(New<MissingEngineObjectException>(String::FromUtf8("gone")));
    }
};

class Script : public Object {
    MANAGED_CLASS(Script, Object)
public:
    Ref<Node> m_Target;
    Ref<Proxy> m_Proxy;
    Ref<List<int32_t>> m_Numbers;
    int32_t m_Result = 0;

    // With a null m_Target the dereference throws before m_Result is written.
    void ReadTarget() { m_Result = m_Target->m_Value; }
    // The check comes before the call because GetInstanceID would succeed on a gone proxy; the
    // caller has to state that it needs the engine object.
    void UseProxy() { m_Result = RequireAlive(m_Proxy)->GetInstanceID(); }
    // Adds while it enumerates: the next step of the enumeration throws.
    void SumAndGrow() {
        for (int32_t value : *m_Numbers) {
            m_Result += value;
            if (value == 2) m_Numbers->Add(99);
        }
    }
    void Sum() {
        for (int32_t value : *m_Numbers) m_Result += value;
    }
};

}  // namespace safetest

using namespace safetest;

MANAGED_REGISTER(safetest::MissingEngineObjectException, kTestImage, "Test", "MissingEngineObjectException") {}
MANAGED_REGISTER(safetest::Proxy, kTestImage, "Test", "Proxy")
{
    MANAGED_FIELD(m_InstanceID);
    MANAGED_FIELD(m_Destroyed);
}
MANAGED_REGISTER(safetest::StrictProxy, kTestImage, "Test", "StrictProxy") {}
MANAGED_REGISTER(safetest::Script, kTestImage, "Test", "Script")
{
    MANAGED_FIELD(m_Target);
    MANAGED_FIELD(m_Proxy);
    MANAGED_FIELD(m_Numbers);
    MANAGED_FIELD(m_Result);
    MANAGED_METHOD(ReadTarget);
    MANAGED_METHOD(UseProxy);
    MANAGED_METHOD(SumAndGrow);
    MANAGED_METHOD(Sum);
}

namespace {
// Runs a method by name as the engine does, without arguments. Whatever the script throws comes
// back as an object instead of passing through the caller, and a null result means that the method
// finished.
Ref<Exception> RunScript(Script* script, const char* method) {
    Ref<Exception> exception;
    Invoke(Script::StaticClass()->FindMethod(method), script, nullptr, &exception);
    return exception;
}
}  // namespace

TEST(SafeScriptTest, NullDereferenceBecomesANullReferenceExceptionAndTheNextCallRuns) {
    RegisterTestClasses();
    Ref<Script> script = New<Script>();
    Ref<Exception> exception = RunScript(script.Get(), "ReadTarget");
    ASSERT_FALSE(exception.IsNull());
    EXPECT_EQ(exception->GetClass(), NullReferenceException::StaticClass());
    // The trace names the class with its namespace and then the method, one line for each call.
    EXPECT_EQ(exception->get_StackTrace()->ToUtf8(), "Test.Script:ReadTarget()\n");

    script->m_Target = New<Node>();
    script->m_Target->m_Value = 7;
    EXPECT_TRUE(RunScript(script.Get(), "ReadTarget").IsNull());
    EXPECT_EQ(script->m_Result, 7);
    // Dereferenced outside Invoke, the same mistake arrives as the C++ exception ManagedException;
    // it is Invoke that turns it into a script exception object.
    EXPECT_THROW(*Ref<Node>(), ManagedException);
}

TEST(SafeScriptTest, GoneEngineObjectsRaiseWhenACallNeedsThem) {
    Ref<Script> script = New<Script>();
    struct Case {
        Ref<Proxy> proxy;
        Class* expected;   // null: the call succeeds
        const char* message;
    };
    Ref<Proxy> alive = New<Proxy>();
    alive->m_InstanceID = 12;
    Ref<Proxy> gone = New<Proxy>();
    gone->m_InstanceID = 13;
    gone->m_Destroyed = true;
    // Held through a reference to the base class, so the virtual call must find the exception that
    // StrictProxy chooses.
    Ref<Proxy> strictGone = New<StrictProxy>();
    strictGone->m_Destroyed = true;
    const Case cases[] = {
        {alive, nullptr, ""},
        {gone, NullReferenceException::StaticClass(), ""},
        {strictGone, MissingEngineObjectException::StaticClass(), "gone"},
        {nullptr, NullReferenceException::StaticClass(), "Object reference not set to an instance of an object"},
    };
    for (const Case& c : cases) {
        script->m_Proxy = c.proxy;
        // Cleared for each row, so the 12 must come from this call and not from an earlier one.
        script->m_Result = 0;
        Ref<Exception> exception = RunScript(script.Get(), "UseProxy");
        if (c.expected == nullptr) {
            EXPECT_TRUE(exception.IsNull());
            EXPECT_EQ(script->m_Result, 12);
            continue;
        }
        ASSERT_FALSE(exception.IsNull());
        EXPECT_EQ(exception->GetClass(), c.expected);
        // The messages tell the two NullReferenceException rows apart: a gone proxy gives an empty
        // one, a null reference the standard text.
        EXPECT_EQ(exception->get_Message()->ToUtf8(), c.message);
    }
    EXPECT_EQ(gone->GetInstanceID(), 13) << "members that need no engine object still work on a gone proxy";
    // Comparison with nullptr treats a gone object as null, while IsNull looks at the reference
    // alone. Code that must know whether there is an object to release or read needs IsNull.
    EXPECT_TRUE(gone == nullptr);
    EXPECT_FALSE(gone.IsNull());
}

TEST(SafeScriptTest, ChangingAListWhileEnumeratingItThrowsAtTheNextStep) {
    Ref<Script> script = New<Script>();
    script->m_Numbers = New<List<int32_t>>();
    for (int32_t value : {1, 2, 3, 4}) script->m_Numbers->Add(value);  // capacity 4: the Add below reallocates

    Ref<Exception> exception = RunScript(script.Get(), "SumAndGrow");
    ASSERT_FALSE(exception.IsNull());
    EXPECT_EQ(exception->GetClass(), InvalidOperationException::StaticClass());
    // The loop adds 1 and 2, then appends 99. The step to the third item throws, so the sum stays
    // at 3 and the list keeps its 5 items: the change itself is not undone.
    EXPECT_EQ(script->m_Result, 3) << "the change is seen at the step after it, before the next item is read";
    EXPECT_EQ(script->m_Numbers->get_Count(), 5);

    script->m_Result = 0;
    EXPECT_TRUE(RunScript(script.Get(), "Sum").IsNull()) << "a new enumeration starts from the new version";
    // 1 + 2 + 3 + 4 + 99 = 109, so the appended item is included.
    EXPECT_EQ(script->m_Result, 109);

    using Change = void (*)(List<int32_t>&);
    // The set_Item case leaves the number of items unchanged, so comparing counts would miss it;
    // replacing an item must count as a change too. Remove(3) needs a 3 in the list to change
    // anything, which the refill in the loop provides.
    const Change changes[] = {
        [](List<int32_t>& list) { list.RemoveAt(0); },
        [](List<int32_t>& list) { list.set_Item(0, 5); },
        [](List<int32_t>& list) { list.Insert(0, 5); },
        [](List<int32_t>& list) { list.Clear(); },
        [](List<int32_t>& list) { list.Remove(3); },
    };
    for (Change change : changes) {
        List<int32_t>& list = *script->m_Numbers;
        // Taken before the change, so the iterator remembers the older state; the exception comes
        // from the step, not from the change.
        auto step = list.begin();
        change(list);
        EXPECT_THROW(++step, ManagedException);
        // Refills the list so that the next change starts from 1, 2, 3, whatever the last one
        // left. Only the first change sees the five items from above.
        list.Clear();
        for (int32_t value : {1, 2, 3}) list.Add(value);
    }
    // Copies through a standard container's range constructor, which shows that the checked
    // iterators also work outside a range-based loop.
    std::vector<int32_t> copied(script->m_Numbers->begin(), script->m_Numbers->end());
    EXPECT_EQ(copied, (std::vector<int32_t>{1, 2, 3}));
}
