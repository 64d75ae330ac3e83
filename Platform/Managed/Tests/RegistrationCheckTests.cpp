// The registration checks. The faulty classes here are built on first use (not at start-up), with
// problems made non-fatal, so that the checks can be watched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;
using namespace managedtest;

namespace checktest {

// With the 16-byte header, m_First takes bytes 16 to 20 and m_Last starts at 32. The gap of 20 to
// 32 is 4 bytes of padding plus the 8-byte reference, which is too much to be padding alone.
class FieldLeftOut : public Object {
    MANAGED_CLASS(FieldLeftOut, Object)
public:
    int32_t m_First = 0;
    Ref<Node> m_Forgotten;
    int32_t m_Last = 0;
};

// No registered field follows the forgotten one here, so the gap can only be found by comparing
// the end of m_First at 20 with the object size of 32.
class LastFieldLeftOut : public Object {
    MANAGED_CLASS(LastFieldLeftOut, Object)
public:
    int32_t m_First = 0;
    double m_Forgotten = 0;
};

// Its two fields lie at 16 and 20 but are registered the other way round, so the second
// registration steps backwards in memory.
class OutOfOrder : public Object {
    MANAGED_CLASS(OutOfOrder, Object)
public:
    int32_t m_First = 0;
    int32_t m_Second = 0;
};

// Its reference is registered as a native field, which accounts for the bytes but is still
// reported because the field holds a counted reference.
class NativeReference : public Object {
    MANAGED_CLASS(NativeReference, Object)
public:
    Ref<Node> m_Kept;
};

// A value type without a header, so the offsets in its message start at 0: x ends at 4 and z
// begins at 8.
struct ValueLeftOut {
    MANAGED_VALUE_TYPE(ValueLeftOut)
    float x, y, z;
};

// Registered completely: a base's field, an interface, a native field, tail padding.
class IMarker {
    MANAGED_INTERFACE(IMarker)
};
// Derives from a class with a faulty registration on purpose: the gap belongs to FieldLeftOut and
// must not be reported a second time for the derived class.
class Complete : public FieldLeftOut, public IMarker {
    MANAGED_CLASS(Complete, FieldLeftOut)
public:
    std::vector<int> m_Native;
    // One byte at the very end, so the bytes up to the class's alignment are padding. The check
    // must tell these from a forgotten field.
    bool m_Flag = false;
};

// A behaviour base that names the methods the engine calls by name.
class EngineBehaviour : public Object {
    MANAGED_CLASS(EngineBehaviour, Object)
public:
    // Derived is the class being checked, so the list can be made from what that class declares.
    // An engine method added to the list makes its registration compulsory in the classes that
    // declare it.
    template <class Derived>
    static void ListDeclaredEngineMethods(std::vector<const char*>& declared) {
        MANAGED_LIST_IF_DECLARED(Derived, Update, declared)
        MANAGED_LIST_IF_DECLARED(Derived, OnTriggerEnter, declared)
    }
};

// Declares both engine methods, but its registration below names only Update, so exactly one
// problem is expected.
class HalfRegistered : public EngineBehaviour {
    MANAGED_CLASS(HalfRegistered, EngineBehaviour)
public:
    void Update() {}
    void OnTriggerEnter(Ref<Object>) {}
};

class FullyRegistered : public EngineBehaviour {
    MANAGED_CLASS(FullyRegistered, EngineBehaviour)
public:
    void Update() {}
    void OnTriggerEnter(Ref<Object>) {}
};

// Adds no methods and registers none. It shows that an inherited Update or OnTriggerEnter asks
// nothing more of the derived class.
class Inheriting : public FullyRegistered {
    MANAGED_CLASS(Inheriting, FullyRegistered)
};

// Kept for the death test alone. A class is checked when it is first built, so using it in another
// test of the same process would spend its one report while problems are not fatal.
class FatalCase : public Object {
    MANAGED_CLASS(FatalCase, Object)
public:
    int64_t m_Forgotten = 0;
};

}  // namespace checktest

using namespace checktest;

// Built on first use only: no registration at start-up.
#define CHECKED_ON_FIRST_USE(Type, Name)                                                     \
    Class* Type::StaticClass() {                                                             \
        static ClassSlot s_Slot;                                                             \
        return s_Slot.Get<Type>(kTestImage, "Checks", Name);                                 \
    }                                                                                        \
    void Type::RegisterMembers([[maybe_unused]] ClassBuilder<Type>& builder)

CHECKED_ON_FIRST_USE(FieldLeftOut, "FieldLeftOut")
{
    MANAGED_FIELD(m_First);
    MANAGED_FIELD(m_Last);
}
CHECKED_ON_FIRST_USE(LastFieldLeftOut, "LastFieldLeftOut") { MANAGED_FIELD(m_First); }
CHECKED_ON_FIRST_USE(OutOfOrder, "OutOfOrder")
{
    MANAGED_FIELD(m_Second);
    MANAGED_FIELD(m_First);
}
CHECKED_ON_FIRST_USE(NativeReference, "NativeReference") { MANAGED_NATIVE_FIELD(m_Kept); }
CHECKED_ON_FIRST_USE(ValueLeftOut, "ValueLeftOut")
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(z);
}
CHECKED_ON_FIRST_USE(IMarker, "IMarker") {}
CHECKED_ON_FIRST_USE(Complete, "Complete")
{
    builder.Implements<IMarker>();
    // A native field is registered only to account for its bytes; without this line the vector
    // would be reported as a gap before m_Flag.
    MANAGED_NATIVE_FIELD(m_Native);
    MANAGED_FIELD(m_Flag);
}
CHECKED_ON_FIRST_USE(EngineBehaviour, "EngineBehaviour") {}
CHECKED_ON_FIRST_USE(HalfRegistered, "HalfRegistered") { MANAGED_METHOD(Update); }
CHECKED_ON_FIRST_USE(FullyRegistered, "FullyRegistered")
{
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnTriggerEnter);
}
CHECKED_ON_FIRST_USE(Inheriting, "Inheriting") {}
CHECKED_ON_FIRST_USE(FatalCase, "FatalCase") {}

namespace {
// Swallows the expected messages; the tests read the kept list instead of the output.
void Quiet(const char*) {}
}  // namespace

class RegistrationCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared test classes are registered before the settings are relaxed, so a problem in
        // one of them still meets the normal reporter and fatal setting.
        RegisterTestClasses();
        m_WasFatal = AreRegistrationProblemsFatal();
        SetRegistrationProblemsFatal(false);
        SetRegistrationProblemReporter(&Quiet);
    }
    void TearDown() override {
        // Null puts the default reporter back. The settings are global to the process, so leaving
        // them changed would silence the checks in later tests.
        SetRegistrationProblemReporter(nullptr);
        SetRegistrationProblemsFatal(m_WasFatal);
    }
    // The class's problems, each reported and kept when it was registered (in this test or an
    // earlier one: a class is registered once per process).
    template <class T>
    static std::vector<std::string> Problems() {
        // ClassOf<T>() builds the class if this is its first use, and that is when a problem gets
        // reported and kept. The kept list must therefore be read after this line.
        std::vector<std::string> found = FindRegistrationProblems(ClassOf<T>());
        std::vector<std::string> kept = GetRegistrationProblems();
        for (const std::string& problem : found)
            EXPECT_NE(std::find(kept.begin(), kept.end(), problem), kept.end()) << "not reported: " << problem;
        return found;
    }

    bool m_WasFatal = false;
};

TEST_F(RegistrationCheckTest, FieldsLeftOutOrOutOfOrderAreReported) {
    struct Case {
        // A function pointer rather than a result, so a class is built only when its row runs,
        // with the fixture's settings in force.
        std::vector<std::string> (*problems)();
        std::string expected;
    };
    const Case cases[] = {
        {&Problems<FieldLeftOut>, "class 'Checks.FieldLeftOut': bytes 20 to 32 before 'm_Last' belong to no registered field"},
        {&Problems<LastFieldLeftOut>, "class 'Checks.LastFieldLeftOut': bytes 20 to 32 at its end belong to no registered field"},
        {&Problems<OutOfOrder>,
         "class 'Checks.OutOfOrder': field 'm_First' is registered after 'm_Second' but does not follow it; register the "
         "fields in declaration order"},
        {&Problems<ValueLeftOut>, "class 'Checks.ValueLeftOut': bytes 4 to 8 before 'z' belong to no registered field"},
    };
    // Compares whole lists, so an extra problem fails as well as a missing one.
    for (const Case& c : cases) EXPECT_EQ(c.problems(), std::vector<std::string>{c.expected});
    std::vector<std::string> native = Problems<NativeReference>();
    // Stops the test unless there is one message, because native[0] is read next.
    ASSERT_EQ(native.size(), 1u);
    EXPECT_NE(native[0].find("native field 'm_Kept' holds a counted reference"), std::string::npos) << native[0];
}

TEST_F(RegistrationCheckTest, ACompleteRegistrationThroughBasesInterfacesAndNativeFieldsPasses) {
    // Builds the faulty base first, so its own problem is already reported when Complete is
    // checked.
    ClassOf<FieldLeftOut>();
    EXPECT_TRUE(Problems<Complete>().empty());
    EXPECT_TRUE(Complete::StaticClass()->Implements(IMarker::StaticClass()));
    // The one field is m_Flag: m_Native is left out as native, and the fields of the base belong
    // to the base's own list.
    EXPECT_EQ(Complete::StaticClass()->GetFields().size(), 1u) << "native fields are not fields of the metadata";
}

TEST_F(RegistrationCheckTest, EngineCalledMethodsMustBeRegisteredWhereTheyAreDeclared) {
    EXPECT_EQ(Problems<HalfRegistered>(),
              std::vector<std::string>{"class 'Checks.HalfRegistered' declares 'OnTriggerEnter', which the engine calls by "
                                       "name, without registering it"});
    EXPECT_TRUE(Problems<FullyRegistered>().empty());
    EXPECT_TRUE(Problems<Inheriting>().empty()) << "inherited methods are registered by the class that declares them";
}

TEST_F(RegistrationCheckTest, ProblemsEndTheProgramWhenFatal) {
#ifndef NDEBUG
    // The value was saved in SetUp before the fixture turned the setting off, so it shows the
    // state the process started with.
    EXPECT_TRUE(m_WasFatal) << "the test build fails loudly";
#endif
    // In this style the child process starts the test program afresh and runs this test from its
    // beginning, so FatalCase is still unbuilt when the statement is reached.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SetRegistrationProblemReporter(nullptr);
            SetRegistrationProblemsFatal(true);
            FatalCase::StaticClass();
        },
        "Script class registration: class 'Checks.FatalCase': bytes 16 to 24 at its end");
}
