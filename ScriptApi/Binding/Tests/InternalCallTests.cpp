/*
 * Checks how slots resolve against a table of native functions: a successful call, a missing one,
 * one of the wrong type, and the start-up check over the whole list. The slots and the table are
 * global and keep their state from test to test, so each expectation has to hold whichever tests
 * ran before it in the same pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/Managed/Reflection/MemberInfo.h"
#include "ScriptApi/Binding/InternalCall.h"
#include "TestSupport/InternalCalls/InternalCallTable.h"
#include "TestSupport/ManagedExceptions.h"

using ZelvoEngine::InternalCall;
using ZelvoEngine::InternalCallList;
using testsupport::InternalCallTable;

namespace {
// Lets a test see that the argument itself reached the native function, not just that a result
// came back.
int s_LastArgument = 0;
int32_t Twice(int32_t value) {
    s_LastArgument = value;
    return value * 2;
}
float Half(float value) { return value * 0.5f; }

INTERNAL_CALL(s_Twice, "BindingTest.Numbers::Twice(System.Int32)", int32_t(int32_t));
INTERNAL_CALL(s_TwiceAsFloat, "BindingTest.Numbers::TwiceAsFloat(System.Single)", float(float));
INTERNAL_CALL(s_Late, "BindingTest.Numbers::Late(System.Single)", float(float));
INTERNAL_CALL(s_NeverRegistered, "BindingTest.Numbers::NeverRegistered()", void());

// Runs during static initialization, before any test. Twice takes and returns int32_t, so
// registering it as TwiceAsFloat, whose slot is declared float(float), sets up the type mismatch
// on purpose. Late and NeverRegistered are left out to give missing calls.
const bool s_Registered = InternalCallTable::Get().Register("BindingTest.Numbers::Twice", &Twice) &&
                          InternalCallTable::Get().Register("BindingTest.Numbers::TwiceAsFloat", &Twice);
}  // namespace

TEST(InternalCallTest, FindsTheShortFormByFullSignatureOnceAndPassesArguments) {
    ASSERT_TRUE(s_Registered);
    EXPECT_EQ(s_Twice(21), 42);
    EXPECT_EQ(s_LastArgument, 21);
    EXPECT_EQ(s_Twice(-4), -8);
    EXPECT_TRUE(s_Twice.IsResolved());
    // Two calls were made but one request is expected, because the second call finds the slot
    // filled. This also holds if the start-up check filled the slot first.
    EXPECT_EQ(InternalCallTable::Get().GetRequestCount("BindingTest.Numbers::Twice(System.Int32)"), 1);
    // The table holds the name without its parameter list, while the slot asks with the full
    // signature; this counts the lookup under the short name.
    EXPECT_EQ(InternalCallTable::Get().GetLookupCount("BindingTest.Numbers::Twice"), 1);
}

TEST(InternalCallTest, MissingCallRaisesNamingTheSignatureAndResolvesOnceRegistered) {
    std::string message = testsupport::ThrownMessage([] { s_Late(2.0f); });
    EXPECT_NE(message.find("BindingTest.Numbers::Late(System.Single)"), std::string::npos) << message;
    // A second failing call shows that the first failure left nothing behind in the slot.
    EXPECT_MANAGED_THROW(s_Late(2.0f), managed::MissingMethodException);
    EXPECT_FALSE(s_Late.IsResolved());

    // The registration outlasts this test, so no other test may expect Late to be missing. Half of
    // 3.0 is exactly 1.5 in float, which makes the exact comparison valid.
    InternalCallTable::Get().Register("BindingTest.Numbers::Late", &Half);
    EXPECT_EQ(s_Late(3.0f), 1.5f);
    EXPECT_TRUE(s_Late.IsResolved());
}

TEST(InternalCallTest, CallOfAnotherFunctionTypeIsRefused) {
    std::string message = testsupport::ThrownMessage([] { s_TwiceAsFloat(1.0f); });
    EXPECT_NE(message.find("BindingTest.Numbers::TwiceAsFloat(System.Single)"), std::string::npos) << message;
    // This wording separates a type mismatch from a missing call, as both raise the same exception
    // class.
    EXPECT_NE(message.find("another function type"), std::string::npos) << message;
    EXPECT_FALSE(s_TwiceAsFloat.IsResolved());
}

TEST(InternalCallTest, StartUpCheckListsEveryUnresolvedSignature) {
    std::vector<const char*> unresolved = InternalCallList::ResolveAll();
    // Compares text, not addresses. The list may hold slots from other files linked into the
    // program, so the test looks for certain signatures and does not count entries.
    auto listed = [&](const std::string& signature) {
        return std::any_of(unresolved.begin(), unresolved.end(), [&](const char* s) { return signature == s; });
    };
    EXPECT_TRUE(listed("BindingTest.Numbers::NeverRegistered()"));
    EXPECT_TRUE(listed("BindingTest.Numbers::TwiceAsFloat(System.Single)"));
    EXPECT_FALSE(listed("BindingTest.Numbers::Twice(System.Int32)"));
    // True in any test order, as ResolveAll itself fills the slot if no earlier call did.
    EXPECT_TRUE(s_Twice.IsResolved());
    EXPECT_FALSE(s_NeverRegistered.IsResolved());
}
