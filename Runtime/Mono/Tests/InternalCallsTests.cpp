/*
 * Checks the process-wide table that maps call names to native functions, and the typed
 * InternalCall objects that look a name up and call through it. The fixture fills the table before
 * each test and clears its names afterwards, so a test that registers another name has to remove
 * that one itself. An InternalCall keeps the function from its first successful call, so each test
 * declares its own objects under its own function-local statics.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Mono/InternalCalls.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"

namespace internalcallstests_detail
{
int Twice(int value) { return 2 * value; }
int Negate(int value) { return -value; }
float Half(float value) { return value / 2; }

// Registers its calls for one test and removes them after it.
class InternalCallsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterInternalCall("Tests.Numbers::Twice", &Twice);
        RegisterInternalCall("Tests.Numbers::Half", &Half);
    }
    void TearDown() override
    {
        // A null function takes the name out again; the cast supplies the function type that a
        // bare nullptr does not carry.
        RegisterInternalCall("Tests.Numbers::Twice", static_cast<int (*)(int)>(nullptr));
        RegisterInternalCall("Tests.Numbers::Half", static_cast<float (*)(float)>(nullptr));
    }
};
}  // namespace internalcallstests_detail

using namespace internalcallstests_detail;

TEST_F(InternalCallsTest, AFullSignatureResolvesToTheShortNameAndUnknownNamesToNothing)
{
    // Only the short name is registered, so the full text is found by falling back to the part
    // before the parenthesis.
    EXPECT_EQ(ResolveInternalCall("Tests.Numbers::Twice(System.Int32)"), reinterpret_cast<InternalCallFunction>(&Twice));
    EXPECT_EQ(ResolveInternalCall("Tests.Numbers::Twice"), reinterpret_cast<InternalCallFunction>(&Twice));
    EXPECT_EQ(ResolveInternalCall("Tests.Numbers::Thrice"), nullptr);
    EXPECT_EQ(ResolveInternalCall("Tests.Numbers::Thrice(System.Int32)"), nullptr);
    // A registration under the full text wins for that one overload; the last registration of a name wins.
    RegisterInternalCall("Tests.Numbers::Twice(System.Int64)", &Negate);
    EXPECT_EQ(ResolveInternalCall("Tests.Numbers::Twice(System.Int64)"), reinterpret_cast<InternalCallFunction>(&Negate));
    // TearDown clears only the two short names, so this overload would stay registered for later
    // tests.
    RegisterInternalCall("Tests.Numbers::Twice(System.Int64)", static_cast<int (*)(int)>(nullptr));
}

TEST_F(InternalCallsTest, ACallResolvesOnceAndATypeMismatchOrAMissingCallFailsLoudly)
{
    static const InternalCall<int(int)> twice("Tests.Numbers::Twice(System.Int32)");
    EXPECT_EQ(twice(21), 42);
    // A second look-up would now reach Negate and give -21; 42 shows that the function was kept.
    RegisterInternalCall("Tests.Numbers::Twice", &Negate);
    EXPECT_EQ(twice(21), 42) << "kept from the first call";

    LogMessageCapture log;
    static const InternalCall<int(int)> half("Tests.Numbers::Half(System.Single)");
    // Half takes and returns float, so calling it as int(int) is refused: the caller sees an
    // unresolved call, and the log gives the two types.
    EXPECT_EQ(testsupport::ThrownMessage([] { half(3); }),
              "Internal call Tests.Numbers::Half(System.Single) could not be resolved");
    EXPECT_TRUE(log.Contains("Internal call Tests.Numbers::Half(System.Single) is registered as float (float) but "
                             "called as int (int)"));

    static const InternalCall<void()> missing("Tests.Numbers::Missing()");
    EXPECT_EQ(testsupport::ThrownMessage([] { missing(); }), "Internal call Tests.Numbers::Missing() could not be resolved");

    bool reported = false;
    // Declaring the object is enough for the check to cover it. The list may hold other problems
    // too, so the test searches for this one.
    for (const std::string& problem : CheckDeclaredInternalCalls())
        reported = reported || problem == "Internal call Tests.Numbers::Missing() is not registered";
    EXPECT_TRUE(reported);
}

TEST_F(InternalCallsTest, AnAwaitedCallIsPassedOverOnlyWhileNothingIsRegisteredForIt)
{
    ASSERT_FALSE(GetAwaitedInternalCalls().empty());
    const AwaitedInternalCall& awaited = GetAwaitedInternalCalls().front();
    EXPECT_NE(std::string(awaited.registeredBy), "");
    // Half is float(float), so registering it below under this void(int) declaration must count as
    // a mismatch.
    static const InternalCall<void(int)> call(awaited.signature);
    auto reported = [&awaited] {
        for (const std::string& problem : CheckDeclaredInternalCalls())
            if (problem.find(awaited.signature) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_FALSE(reported());
    RegisterInternalCall(awaited.signature, &Half);
    EXPECT_TRUE(reported()) << "registered with another type";
    // Leaves the signature unregistered again, as the first check in this test expects to find it.
    RegisterInternalCall(awaited.signature, static_cast<void (*)(int)>(nullptr));
}
