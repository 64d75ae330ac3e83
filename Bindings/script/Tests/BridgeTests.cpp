// The listener bridge machinery, driven through the probe's bridge Svc.ServiceCaller: a test
// calls the function objects the client kept, on the thread it chooses, as a service would.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Bindings/script/BridgeSupport.h"
#include "Bindings/script/PendingExceptionStore.h"
#include "Bindings/script/StringCallbackRegistrar.h"
#include "Bindings/native/CallbackRegistry.h"
#include "Platform/Managed/GCHandle.h"
#include "Platform/Managed/Liveness.h"
#include "Platform/Managed/SafePoint.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Thread.h"
#include "TestSupport/BindingProbe/Probe.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/generated/native/ProbeCaller.h"
#include "TestSupport/generated/script/ProbeCaller.h"

namespace {

using managed::New;
using managed::Ref;
using managed::String;
using Answered = Svc::ServiceCaller::AnsweredHandler;
using Told = Svc::ServiceCaller::ToldHandler;
using Counted = Svc::ServiceCaller::CountedHandler;

// A delegate type of another name with the answer's signature.
struct OtherAnswerName {
    static constexpr const char* kImage = "BridgeTests";
    // Namespace and name together give Tests.OtherAnswer, the text the invalid cast test looks for
    // in the log.
    static constexpr const char* kNamespace = "Tests";
    static constexpr const char* kName = "OtherAnswer";
};
using OtherAnswer = managed::Delegate<bool(Ref<String>), OtherAnswerName>;

class BridgeTest : public ::testing::Test {
protected:
    BridgeTest() {
        // Attached before the counts are taken, so the thread running the test is part of
        // attachedBefore.
        managed::Thread::Attach(managed::Domain::GetRoot());
        attachedBefore = managed::Thread::GetAttachedCount();
        // Counted before the bridge exists, so every handle made through it must be gone again
        // when the destructor compares.
        handlesBefore = managed::GCHandles::GetCount();
        bridge = New<Svc::ServiceCaller>(static_cast<bindtest::ServiceCaller*>(&director), false);
    }
    ~BridgeTest() override {
        // The kept function objects own the callback handles. They have to be dropped first, or
        // the handle count below would still include them.
        caller().forget();
        bridge.Reset();
        EXPECT_EQ(managed::GCHandles::GetCount(), handlesBefore);
        EXPECT_EQ(managed::Thread::GetAttachedCount(), attachedBefore);
        EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
        // Comes last because attachedBefore includes this thread, so an earlier detach would make
        // the count one too low.
        managed::Thread::Detach(managed::Thread::GetCurrent());
    }

    bindtest::Caller& caller() { return director; }

    // Declared before the bridge and so destroyed after it, since the bridge works on this object
    // by pointer. The empty weak pointer means it has no listener.
    svc::bind::Director_ServiceCaller director{std::weak_ptr<svc::ServiceListener>()};
    Ref<Svc::ServiceCaller> bridge;
    // Tests compare against the name kept and the count 3.
    bindtest::Probe::Record record{"kept", 3};
    int attachedBefore = 0;
    int32_t handlesBefore = 0;
};

TEST_F(BridgeTest, OnTheMainThreadTheDelegateRunsWithoutAnAttach) {
    // No real count is -1, so the comparison also fails when the delegate does not run at all.
    int attachedDuring = -1;
    std::string received;
    bridge->tell(Told::FromCallable(this, [&](Ref<String> text, Ref<Svc::Probe_Record> told) {
        attachedDuring = managed::Thread::GetAttachedCount();
        received = text->ToUtf8() + ":" + told->get_name()->ToUtf8();
    }));
    // The first call fetches the function object the client kept, the second one runs it.
    caller().told()("hello", record);
    EXPECT_EQ(received, "hello:kept");
    EXPECT_EQ(attachedDuring, attachedBefore);
}

TEST_F(BridgeTest, ACallbackOnAnUnknownThreadAttachesItForTheCallOnlyAlsoWhenTheDelegateRaises) {
    testsupport::LogCollector log;
    std::vector<bool> attachedDuring;
    bridge->count(Counted::FromCallable(this, [&](int32_t count) {
        attachedDuring.push_back(managed::Thread::GetCurrent() != nullptr);
        // A negative count makes the handler raise, so one delegate serves both the normal and the
        // failing call.
        if (count < 0) managed::Throw<managed::InvalidOperationException>("the game's handler failed");
    }));
    // Joined before the count is read, so the attach made for the call must already have been
    // undone. This also lets the vector be read here without a lock.
    std::thread([&] { caller().counted()(1); }).join();
    EXPECT_EQ(managed::Thread::GetAttachedCount(), attachedBefore);
    std::thread([&] { caller().counted()(-1); }).join();
    EXPECT_EQ(managed::Thread::GetAttachedCount(), attachedBefore);
    EXPECT_EQ(attachedDuring, (std::vector<bool>{true, true}));
    // The error stops at the director, which logs it as a script error.
    EXPECT_TRUE(log.contains("Director_ServiceCaller::onCounted"));
    EXPECT_TRUE(log.contains("the game's handler failed"));
}

TEST_F(BridgeTest, ANullDelegateIsAcceptedAndItsCallbackGivesALoggedArgumentNullError) {
    testsupport::LogCollector log;
    bridge->ask(Ref<Answered>());
    // Registering nothing succeeds, and the error appears only when the callback runs. It is
    // logged, and the caller receives false.
    EXPECT_FALSE(caller().answer()("question"));
    EXPECT_TRUE(log.contains("System.ArgumentNullException"));
    EXPECT_TRUE(log.contains("callback"));
}

TEST_F(BridgeTest, ADelegateOfAnotherTypeWithTheSameSignatureIsAnInvalidCastNamingBothClasses) {
    testsupport::LogCollector log;
    bool ran = false;
    // This delegate would answer true, so the false below and the untouched flag both show that it
    // was never entered.
    Ref<OtherAnswer> other = OtherAnswer::FromCallable(this, [&](Ref<String>) { return ran = true; });
    // The bridge's own ask is typed for its delegate, so a handle of another type has to go in
    // through the native stub.
    SvcNative::Caller_ask(Svc::Caller::getNativePtr(bridge), Svc::NewCallbackHandle(other));
    EXPECT_FALSE(caller().answer()("question"));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.contains("System.InvalidCastException"));
    EXPECT_TRUE(log.contains("Tests.OtherAnswer"));
    EXPECT_TRUE(log.contains("Svc.ServiceCaller/AnsweredHandler"));
}

TEST_F(BridgeTest, ASecondBridgeConnectsTheSameEntriesAndTakesOneMoreUse) {
    // The fixture's bridge is the one holder at this point.
    EXPECT_EQ(director.getHolderCount(), 1);
    Ref<Svc::ServiceCaller> second = New<Svc::ServiceCaller>(static_cast<bindtest::ServiceCaller*>(&director), false);
    EXPECT_EQ(director.getHolderCount(), 2);
    int runs = 0;
    second->count(Counted::FromCallable(this, [&](int32_t) { ++runs; }));
    caller().counted()(1);
    EXPECT_EQ(runs, 1);
    // The first bridge's operations reach the same table.
    bridge->count(Counted::FromCallable(this, [&](int32_t) { runs += 10; }));
    caller().counted()(1);
    // The later registration replaced the earlier one: 1 plus 10 gives 11, while running both
    // would have given 12.
    EXPECT_EQ(runs, 11);
}

TEST_F(BridgeTest, AnEnumerationArrivesAsItsScriptLevelValue) {
    Svc::Probe_Code received{};
    bridge->code(Svc::ServiceCaller::CodedHandler::FromCallable(this, [&](Svc::Probe_Code code) { received = code; }));
    caller().coded()(bindtest::Probe::Tenth);
    EXPECT_EQ(received, Svc::Probe_Code::Tenth);
}

TEST_F(BridgeTest, ABridgeDisposedBeforeTheResultStillDeliversIt) {
    int received = 0;
    bridge->count(Counted::FromCallable(this, [&](int32_t count) { received = count; }));
    // The function object is kept by the director and not by the bridge, so it survives the loss
    // of the bridge's native pointer.
    bridge->Dispose();
    EXPECT_EQ(Svc::ServiceCaller::getNativePtr(bridge), nullptr);
    caller().counted()(42);
    EXPECT_EQ(received, 42);
}

TEST_F(BridgeTest, ATextTheNativeSideCouldNotCopyArrivesAsNull) {
    testsupport::LogCollector log;
    bool wasNull = false;
    bridge->tell(Told::FromCallable(this, [&](Ref<String> text, Ref<Svc::Probe_Record>) { wasNull = text.IsNull(); }));
    // Without this callback the native side has no way to make a script string, so the handler
    // receives null but is still called.
    svcbind_RegisterStringCallback(nullptr);
    caller().told()("lost", record);
    // Put back before anything is checked, because the registration is shared and later tests that
    // pass text depend on it.
    Svc::StringCallbackRegistrar::Register();
    EXPECT_TRUE(wasNull);
}

TEST_F(BridgeTest, ACombinedAnswerRunsEveryDelegateInOrderAndTheLastOneAnswers) {
    std::string order;
    Ref<Answered> no = Answered::FromCallable(&order, [&](Ref<String>) { order += "no "; return false; });
    Ref<Answered> yes = Answered::FromCallable(this, [&](Ref<String>) { order += "yes "; return true; });
    // The two orders together rule out a logical combination: an "or" would make the second answer
    // true, an "and" would make the first one false.
    bridge->ask(Answered::Combine(no, yes));
    EXPECT_TRUE(caller().answer()("q"));
    bridge->ask(Answered::Combine(yes, no));
    EXPECT_FALSE(caller().answer()("q"));
    EXPECT_EQ(order, "no yes yes no ");
}

TEST_F(BridgeTest, ARecordIsLentForTheCallOnly) {
    Ref<Svc::Probe_Record> kept;
    bridge->tell(Told::FromCallable(this, [&](Ref<String>, Ref<Svc::Probe_Record> told) {
        EXPECT_EQ(told->get_count(), 3);
        // The reference is kept past the call on purpose. Afterwards its native pointer is null,
        // so a read throws instead of reaching a record that was only lent.
        kept = told;
    }));
    caller().told()("text", record);
    ASSERT_FALSE(kept.IsNull());
    EXPECT_THROW(kept->get_count(), managed::ManagedException);
    EXPECT_EQ(Svc::Probe_Record::getNativePtr(kept), nullptr);
}

TEST_F(BridgeTest, WithAnExceptionPendingOnlyCallbacksWithoutTextOrRecordAreDelivered) {
    testsupport::LogCollector log;
    int counted = 0;
    bool told = false;
    bridge->count(Counted::FromCallable(this, [&](int32_t count) { counted = count; }));
    bridge->tell(Told::FromCallable(this, [&](Ref<String>, Ref<Svc::Probe_Record>) { told = true; }));
    auto pend = [] {
        Svc::PendingExceptionStore::PendingExceptionSet(
            Ref<managed::Exception>(New<managed::InvalidOperationException>(String::FromUtf8("left pending by an earlier call"))));
    };
    pend();
    // An integer needs no conversion, so this callback runs and leaves the pending exception for
    // the next one to meet.
    caller().counted()(7);
    EXPECT_EQ(counted, 7);
    // Text and record must be converted first. That step finds the pending exception and raises
    // it, so the delegate is not reached.
    caller().told()("text", record);
    EXPECT_FALSE(told);
    // The pending exception itself was raised (and logged by the director): nothing is left.
    EXPECT_TRUE(log.contains("left pending by an earlier call"));
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
}

TEST_F(BridgeTest, EveryHandleIsFreedWhenTheFunctionObjectsHoldingItGo) {
    bridge->ask(Answered::FromCallable(this, [](Ref<String>) { return true; }));
    bridge->count(Counted::FromCallable(this, [](int32_t) {}));
    EXPECT_EQ(managed::GCHandles::GetCount(), handlesBefore + 2);
    // A new registration replaces the kept function object: its handle goes with it.
    bridge->ask(Answered::FromCallable(this, [](Ref<String>) { return false; }));
    // Still two and not three: the new handle came and the replaced one went.
    EXPECT_EQ(managed::GCHandles::GetCount(), handlesBefore + 2);
    caller().forget();
    EXPECT_EQ(managed::GCHandles::GetCount(), handlesBefore);
}

// The client drops its function objects on threads of its own. A delegate that dies there waits
// for the level load's walk over every live object, which would otherwise meet it half destroyed.
TEST_F(BridgeTest, AHandlerTheClientDropsOnItsOwnThreadDiesInsideAReadAfterTheLivenessWalk) {
    // Atomic because the client thread writes them while this thread reads.
    std::atomic<bool> died{false}, diedInsideRead{false};
    {
        // A shared pointer runs its deleter even for a null address, once the last copy goes. The
        // deleter thus marks the moment and the thread in which the handler dies.
        std::shared_ptr<void> heldByTheHandler(nullptr, [&](void*) {
            diedInsideRead = managed::ObjectReadScope::IsInside();
            died = true;
        });
        // The handler's copy becomes the only one when this block ends, so nothing on the test's
        // side keeps it alive.
        bridge->count(Counted::FromCallable(this, [heldByTheHandler](int32_t) {}));
    }
    // Declared outside the walk's block so that it can be joined after the walk. A join inside
    // would wait for a release that itself waits for the walk to end.
    std::thread client;
    {
        managed::LivenessWalk walk(nullptr, 1, nullptr, nullptr, nullptr, nullptr);
        client = std::thread([&] { caller().forget(); });
        // Time enough for a release that does not wait to end many times over.
        for (int wait = 0; wait < 20 && !died; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        walk.FromHiddenHolders();
        EXPECT_FALSE(died) << "the handler died while the walk ran";
    }
    // After the join both flags are final.
    client.join();
    EXPECT_TRUE(died);
    EXPECT_TRUE(diedInsideRead);
}

}  // namespace

namespace {

TEST(BridgeConstruction, ABridgeOverNoServiceThrowsAndLeavesNothingPending) {
    bool threw = false;
    try {
        // No fixture is used here, because the constructor itself is expected to throw.
        New<Svc::ServiceCaller>(nullptr, false);
    } catch (const managed::ManagedException& thrown) {
        // Compares the exact class, so a more general argument exception would not pass.
        threw = thrown.GetException()->GetClass() == managed::ArgumentNullException::StaticClass();
    }
    EXPECT_TRUE(threw);
    // The error must have left the store when it was thrown, or a later call would raise it again.
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
}

}  // namespace
