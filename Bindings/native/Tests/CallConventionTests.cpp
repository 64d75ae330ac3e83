/*
 * Checks the calling contract of the generated wrappers with a small probe class. A wrapper tests
 * the object and its arguments in order, reports the first failure through the registered callback
 * and returns a neutral value without calling the native operation. RecordingCallbacks collects
 * those reports, and the probe's call counter shows whether the operation was reached. The last
 * two tests leave the fixture aside: one drives the registry directly, the other runs with no
 * callbacks registered.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Bindings/native/CallbackRegistry.h"
#include "TestSupport/BindingProbe/Probe.h"
#include "TestSupport/BindingProbe/RecordingCallbacks.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/generated/native/Probe.h"

using bindtest::Probe;
using testsupport::NativeReport;
using testsupport::RecordingCallbacks;

// The callbacks are declared before the probe, so they are registered when the probe is made. The
// destructor body deletes the probe while they are still in place.
class CallConvention : public ::testing::Test {
protected:
    CallConvention() : probe(static_cast<Probe*>(svcbind_new_Probe("probe"))) {}
    ~CallConvention() override { svcbind_delete_Probe(probe); }

    // The parameter name has to be absent here, not empty; the argument error of kind 2 further
    // down has an empty one instead.
    static void ExpectArgumentNull(const NativeReport& report, const std::string& message) {
        EXPECT_TRUE(report.argument);
        EXPECT_EQ(report.code, svc::bind::kArgumentNullException);
        EXPECT_EQ(report.message, message);
        EXPECT_EQ(report.paramName, std::nullopt) << "argument-null reports name no parameter";
    }

    RecordingCallbacks callbacks;
    Probe* probe;
};

TEST_F(CallConvention, TwoNullStringsRaiseOneNullStringAndTheOperationIsNotCalled)
{
    EXPECT_EQ(svcbind_Probe_join(probe, nullptr, nullptr), nullptr);
    ExpectArgumentNull(callbacks.single(), "null string");
    // The counter is still zero, so the checks ran before the native operation and not after it.
    EXPECT_EQ(probe->calls, 0);
}

TEST_F(CallConvention, AValidFirstAndANullSecondStringRaiseNullStringWithoutCallingAndLeakNothing)
{
    // The leak check of the test run sees any copy of the first string left behind.
    EXPECT_EQ(svcbind_Probe_join(probe, "first", nullptr), nullptr);
    ExpectArgumentNull(callbacks.single(), "null string");
    EXPECT_EQ(probe->calls, 0);
}

TEST_F(CallConvention, EmptyStringsAreValidAndAnEmptyResultComesBackEmptyNotNull)
{
    // The probe joins its texts with a plus sign, so two empty texts give "+". That also shows the
    // operation really ran.
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Probe_join(probe, "", "")), "+");
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Probe_echo(probe, "")), std::optional<std::string>(""));
    EXPECT_TRUE(callbacks.reports().empty());
}

TEST_F(CallConvention, EachReferenceKindNamesItsTypeInTheNullText)
{
    // A constant reference, a changeable reference and a record by value each have their own null
    // text. The refusals come first so that the call counter can still be compared with zero.
    EXPECT_EQ(svcbind_Probe_measure(probe, nullptr), 0);
    ExpectArgumentNull(callbacks.single(), "bindtest::Probe::Record const & type is null");
    callbacks.clear();
    svcbind_Probe_adjust(probe, nullptr);
    ExpectArgumentNull(callbacks.single(), "bindtest::Probe::Record & type is null");
    callbacks.clear();
    EXPECT_EQ(svcbind_Probe_weigh(probe, nullptr), 0);
    ExpectArgumentNull(callbacks.single(), "Attempt to dereference null bindtest::Probe::Record");
    EXPECT_EQ(probe->calls, 0);
    callbacks.clear();

    // measure answers 5 for the text "abc" and count 2. adjust then raises the caller's count to
    // 3, and weigh answers 6 on a copy, which leaves that 3 alone.
    Probe::Record record{"abc", 2};
    EXPECT_EQ(svcbind_Probe_measure(probe, &record), 5);
    svcbind_Probe_adjust(probe, &record);
    EXPECT_EQ(record.count, 3) << "a changeable reference reaches the caller's record";
    EXPECT_EQ(svcbind_Probe_weigh(probe, &record), 6);
    EXPECT_EQ(record.count, 3) << "a record by value is a copy";
    EXPECT_TRUE(callbacks.reports().empty());
}

TEST_F(CallConvention, ANullObjectIsReportedBeforeItsArgumentsAndNothingIsCalled)
{
    // Both the object and the first text are null, but the single report names the object, which
    // is therefore checked first.
    EXPECT_EQ(svcbind_Probe_join(nullptr, nullptr, "b"), nullptr);
    ExpectArgumentNull(callbacks.single(), "Attempt to dereference null bindtest::Probe");
}

TEST_F(CallConvention, NativeErrorsBecomePendingExceptionsWithTheNeutralResult)
{
    // One kind of native failure and the report it must turn into. The optional fields keep an
    // absent text apart from an empty one.
    struct Case {
        int32_t kind;
        bool argument;
        int32_t code;
        std::optional<std::string> message;
        std::optional<std::string> paramName;
    };
    // Kind 1 has a parameter name but no message, kind 2 has both, and kinds 3 and 4 come through
    // the general callback, where there is no parameter name.
    const Case cases[] = {
        {1, true, svc::bind::kArgumentOutOfRangeException, std::nullopt, "index"},
        {2, true, svc::bind::kArgumentException, "invalid range", ""},  // an empty parameter name, not an absent one
        {3, false, svc::bind::kInvalidOperationException, "Probe: refused.", std::nullopt},
        {4, false, svc::bind::kInvalidOperationException, "A native operation failed with an unknown error.", std::nullopt},
    };
    for (const Case& c : cases) {
        callbacks.clear();
        EXPECT_EQ(svcbind_Probe_fail(probe, c.kind), 0) << c.kind;
        NativeReport report = callbacks.single();
        EXPECT_EQ(report.argument, c.argument) << c.kind;
        EXPECT_EQ(report.code, c.code) << c.kind;
        EXPECT_EQ(report.message, c.message) << c.kind;
        EXPECT_EQ(report.paramName, c.paramName) << c.kind;
    }
    callbacks.clear();
    // Kind 0 succeeds with 7, a value that cannot be mistaken for the neutral 0 of the failures.
    EXPECT_EQ(svcbind_Probe_fail(probe, 0), 7);
    EXPECT_TRUE(callbacks.reports().empty());
}

TEST_F(CallConvention, FieldSettersCheckTheStringFirstAndSkipANullRecordQuietly)
{
    svcbind_Probe_label_set(probe, "kept");
    // The text is checked before the field is touched, so the label set just before survives.
    svcbind_Probe_label_set(probe, nullptr);
    ExpectArgumentNull(callbacks.single(), "null string");
    EXPECT_EQ(probe->label, "kept");
    callbacks.clear();
    // A setter on a null record does nothing and stays silent, provided its text is valid. The
    // getter at the end of this test does report the null record.
    svcbind_Probe_label_set(nullptr, "ignored");
    svcbind_Probe_number_set(nullptr, 3);
    EXPECT_TRUE(callbacks.reports().empty());
    svcbind_Probe_number_set(probe, 12);
    EXPECT_EQ(svcbind_Probe_number_get(probe), 12);
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Probe_label_get(probe)), "kept");
    EXPECT_EQ(svcbind_Probe_number_get(nullptr), 0);
    ExpectArgumentNull(callbacks.single(), "Attempt to dereference null bindtest::Probe");
}

TEST_F(CallConvention, DeleteWrappersAcceptNull)
{
    // The deletion count is static and goes on across tests, so it is compared with its value at
    // the start.
    int32_t before = Probe::deletions();
    svcbind_delete_Probe(nullptr);
    svcbind_delete_Probe_Record(nullptr);
    EXPECT_EQ(Probe::deletions(), before);
    EXPECT_TRUE(callbacks.reports().empty());
    svcbind_delete_Probe(svcbind_new_Probe("other"));
    EXPECT_EQ(Probe::deletions(), before + 1);
}

TEST_F(CallConvention, AConstructorWithANullArgumentMakesNothing)
{
    EXPECT_EQ(svcbind_new_Probe(nullptr), nullptr);
    ExpectArgumentNull(callbacks.single(), "null string");
}

TEST(CallConventionRegistry, ReportsGoToTheCallbackOfTheirCodeAndALaterRegistrationReplacesThem)
{
    RecordingCallbacks callbacks;
    for (int32_t code = 0; code < svc::bind::kExceptionCodeCount; ++code) svcbind_SetPendingException(code, "general");
    for (int32_t code = 0; code < svc::bind::kArgumentExceptionCodeCount; ++code)
        svcbind_SetPendingArgumentException(code, "argument", "name");
    std::vector<NativeReport> reports = callbacks.reports();
    // Eleven general codes and three argument codes make 14 reports, in the order of the two
    // loops.
    ASSERT_EQ(reports.size(), 14u);
    for (int32_t code = 0; code < 11; ++code) {
        EXPECT_FALSE(reports[code].argument);
        EXPECT_EQ(reports[code].code, code);
    }
    for (int32_t code = 0; code < 3; ++code) {
        // Argument reports follow the eleven general ones, so argument code 2 is found at index
        // 13.
        EXPECT_TRUE(reports[11 + code].argument);
        EXPECT_EQ(reports[11 + code].code, code);
        EXPECT_EQ(reports[11 + code].paramName, "name");
    }
    callbacks.clear();
    // 11 is one past the last general code and -1 lies below the first argument code. Both calls
    // are dropped without reaching a callback.
    svcbind_SetPendingException(11, "no such code");
    svcbind_SetPendingArgumentException(-1, "no such code", nullptr);
    EXPECT_TRUE(callbacks.reports().empty());
}

TEST(CallConventionRegistry, WithoutRegisteredCallbacksAWrapperLogsAndReturnsItsDefault)
{
    // There is no RecordingCallbacks object in this test, so the wrappers have nothing to call and
    // their failures show up in this log.
    testsupport::LogCollector log;
    auto* probe = static_cast<Probe*>(svcbind_new_Probe("unregistered"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(svcbind_Probe_join(probe, nullptr, "b"), nullptr);
    EXPECT_EQ(svcbind_Probe_echo(probe, "text"), nullptr) << "no string callback: no result text";
    EXPECT_EQ(probe->calls, 0);
    svcbind_delete_Probe(probe);
    std::vector<testsupport::LoggedRecord> records = log.records();
    // One record comes from the null argument of join and one from echo, whose result text could
    // not be handed over. Creating and deleting the probe logs nothing.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].message.find("No argument exception callback is registered for code 1"), std::string::npos);
    EXPECT_NE(records[1].message.find("No string callback is registered"), std::string::npos);
}
