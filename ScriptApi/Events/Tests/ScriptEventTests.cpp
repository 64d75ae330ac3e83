// Script events without arguments: stored calls resolved through reflection on the first
// invocation after their data was loaded, run before the calls added by code; calls that cannot
// be made are skipped; passes inside passes and changes during a pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "ScriptApi/Events/Tests/EventsTestScripts.h"
#include "TestSupport/ManagedExceptions.h"

namespace eventstest {
using namespace ZelvoEngine;
using managed::New;
using managed::Ref;

namespace {
// The empty type array asks for a method without parameters.
Ref<managed::MethodInfo> MethodOf(managed::Object* target, const char* name) {
    return ScriptEventBase::FindValidMethod(Ref<managed::Object>(target), managed::String::FromUtf8(name),
                                            managed::Array<Ref<managed::Object>>::New(0));
}

// Makes a call of the kind that code adds, bypassing the stored data. Target and method must both
// exist, as the constructor throws on a null one.
Ref<EventCall> RuntimeCall(managed::Object* target, const char* name) {
    return New<ActionEventCall<>>(Ref<managed::Object>(target), MethodOf(target, name));
}

// Serializes an engine object into memory, in the form ReadObject takes. The writer is attached to
// the sink before the transfer, and CompleteWriting must run before the bytes are returned,
// because the cached writer may still hold data.
std::vector<uint8_t> WriteObject(::Object& object) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().Init(sink);
    object.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Fills an existing object from bytes made by WriteObject. It creates nothing, so the caller
// supplies an object of the same kind.
void ReadObject(::Object& object, std::vector<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    object.TransferRead(transfer);
}
}  // namespace

TEST_F(EventsTest, StoredCallsRunBeforeRuntimeCallsEachInTheOrderAdded) {
    Ref<Listener> a = MakeListener("A");
    Ref<Listener> b = MakeListener("B");
    Ref<Listener> c = MakeListener("C");
    Ref<ScriptEvent<>> event = New<ScriptEvent<>>();
    // Added first on purpose: it still has to run last, after the calls stored below.
    event->AddCall(RuntimeCall(c.Get(), "Ping"));
    AddStored(*event, {.target = a.Get(), .method = "Ping"});
    AddStored(*event, {.target = b.Get(), .method = "Pong"});
    event->Invoke();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A.Ping()", "B.Pong()", "C.Ping()"}));
    // Counts the stored calls alone; the run-time call is the third one heard.
    EXPECT_EQ(event->get_callList()->GetStoredCallCount(), 2);

    // Later invocations reuse the calls built; new stored data counts once the event is dirty again.
    AddStored(*event, {.target = c.Get(), .method = "Pong"});
    Heard().clear();
    event->Invoke();
    // Still A, B and C's Ping: the stored Pong is in the group, but no run-time call has been
    // built for it.
    EXPECT_EQ(Heard().size(), 3u);
    // Does what loading the fields would do: it drops the run-time calls built from stored data
    // and marks the event dirty. Calls added by code are kept, as the last entry of the next pass
    // shows.
    event->OnAfterDeserialize();
    EXPECT_TRUE(event->get_storedCallsDirty());
    EXPECT_EQ(event->get_callList()->GetStoredCallCount(), 0) << "resolved on the next invocation, not before";
    Heard().clear();
    event->Invoke();
    // All three stored calls have now been rebuilt in list order, and the call added by code
    // follows them.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A.Ping()", "B.Pong()", "C.Pong()", "C.Ping()"}));
    EXPECT_FALSE(event->get_storedCallsDirty());
}

TEST_F(EventsTest, StoredCallsThatCannotBeMadeAreSkippedAndTheOthersRun) {
    Ref<Listener> live = MakeListener("Live");
    Ref<Listener> doomed = MakeListener("Doomed");
    // Destroys the engine object while the script instance stays referenced. This makes a target
    // that is not null but gone, a different case from the row with no target.
    Destroy(*doomed);
    // Kept in a local that outlives the table, since Stored holds only the pointer from c_str().
    std::string longName(100000, 'P');
    Ref<ZelvoEngine::Transform> foreign = live->get_transform();  // an engine object without the method
    struct Case {
        const char* why;
        Stored stored;
    };
    // Each row changes what its text names and otherwise keeps the defaults of mode 1 and state 2.
    // In the row for the wrong parameter type, mode 5 looks for a string parameter, which
    // TakeFloat does not have.
    const Case skipped[] = {
        {"disabled", {.target = live.Get(), .method = "Ping", .state = 0}},
        {"empty method name", {.target = live.Get(), .method = ""}},
        {"null method name", {.target = live.Get(), .method = nullptr}},
        {"destroyed target", {.target = doomed.Get(), .method = "Ping"}},
        {"no target", {.target = nullptr, .method = "Ping"}},
        {"mode above 6", {.target = live.Get(), .method = "Ping", .mode = 7}},
        {"negative mode", {.target = live.Get(), .method = "Ping", .mode = -1}},
        {"no such method", {.target = live.Get(), .method = "Nothing"}},
        {"a very long name", {.target = live.Get(), .method = longName.c_str()}},
        {"static methods are not found", {.target = live.Get(), .method = "StaticPing"}},
        {"wrong parameter type", {.target = live.Get(), .method = "TakeFloat", .mode = 5}},
        {"a foreign target", {.target = foreign.Get(), .method = "Ping"}},
    };
    for (const Case& c : skipped) {
        Heard().clear();
        Ref<ScriptEvent<>> event = New<ScriptEvent<>>();
        AddStored(*event, c.stored);
        // A good call after the bad one shows that a skipped call does not end the building of the
        // list.
        AddStored(*event, {.target = live.Get(), .method = "Pong"});
        event->Invoke();
        EXPECT_EQ(Heard(), std::vector<std::string>{"Live.Pong()"}) << c.why;
        // The count of 1 shows that the bad call never entered the list, rather than being kept
        // there and passed over on each invocation.
        EXPECT_EQ(event->get_callList()->GetStoredCallCount(), 1) << c.why;
    }
    // Any state but 0 enables the call; a private instance method is found.
    Heard().clear();
    Ref<ScriptEvent<>> event = New<ScriptEvent<>>();
    // State 1 has no enumerator of its own, yet it is not 0 and so enables the call.
    AddStored(*event, {.target = live.Get(), .method = "Ping", .state = 1});
    AddStored(*event, {.target = live.Get(), .method = "Hidden"});
    event->Invoke();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Live.Ping()", "Live.Hidden()"}));
    EXPECT_EQ(New<StoredCall>()->get_callState(), StoredCallState::Enabled) << "a new stored call starts enabled";
}

TEST_F(EventsTest, FixedArgumentModesPassTheirStoredValues) {
    Ref<Listener> live = MakeListener("Live");
    Ref<ScriptEvent<>> event = New<ScriptEvent<>>();
    AddStored(*event, {.target = live.Get(), .method = "TakeInt", .mode = 3, .intValue = 7});
    AddStored(*event, {.target = live.Get(), .method = "TakeFloat", .mode = 4, .floatValue = 2.5f});
    AddStored(*event, {.target = live.Get(), .method = "TakeString", .mode = 5, .stringValue = "words"});
    // No string is stored here. The method is still called and receives null.
    AddStored(*event, {.target = live.Get(), .method = "TakeString", .mode = 5});
    AddStored(*event, {.target = live.Get(), .method = "TakeBool", .mode = 6, .boolValue = true});
    // FromBase is declared on ListenerBase, so the lookup must reach inherited methods.
    AddStored(*event, {.target = live.Get(), .method = "FromBase", .mode = 1});
    event->Invoke();
    // Listener's own TakeInt takes an object, not an int32: the base class's TakeInt is the one found.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Live.TakeInt(7)", "Live.TakeFloat(2.50)", "Live.TakeString(words)",
                                                 "Live.TakeString(null)", "Live.TakeBool(true)", "Live.FromBase()"}));
    Heard().clear();
    Ref<ScriptEvent<>> objectForInt = New<ScriptEvent<>>();
    // An int32 could be boxed to fit an object parameter, but the lookup asks for int32 itself and
    // makes no call.
    AddStored(*objectForInt, {.target = live.Get(), .method = "TakeObject", .mode = 3, .intValue = 1});
    objectForInt->Invoke();
    EXPECT_TRUE(Heard().empty()) << "a method with an object parameter is not an int32 method";
}

TEST_F(EventsTest, ObjectArgumentsGoToAParameterOfTheStoredType) {
    Ref<Listener> live = MakeListener("Live");
    Ref<Listener> other = MakeListener("Other");
    Ref<ZelvoEngine::GameObject> otherObject = other->get_gameObject();
    Ref<ZelvoEngine::Transform> otherTransform = other->get_transform();
    Ref<Listener> doomed = MakeListener("Doomed");
    // These two are fetched while the listener is alive, so that the script instances remain after
    // their engine objects are destroyed.
    Ref<ZelvoEngine::GameObject> goneObject = doomed->get_gameObject();
    Ref<ZelvoEngine::Transform> goneTransform = doomed->get_transform();
    Destroy(*doomed);
    struct Case {
        const char* method;
        const char* typeName;
        managed::Object* value;
        const char* heard;  // null: no call
    };
    // The assembly-qualified form of the name. It must resolve to the same type as the bare name
    // does.
    std::string qualified = "ZelvoEngine.Transform, " + managed::GetAssemblyDisplayName(managed::Image::Get(kEngineImage));
    // The parameter type has to match exactly. "ZelvoEngine.Component" is an engine class, so a
    // Component parameter is looked for and TakeEngineObject, which takes the base Object, is not
    // found. An unknown name falls back to the base Object, which finds TakeEngineObject but not
    // TakeTransform. The value is examined separately: a misfit becomes null and the call is still
    // made.
    const Case cases[] = {
        {"TakeTransform", "ZelvoEngine.Transform", otherTransform.Get(), "Live.TakeTransform(Other)"},
        {"TakeTransform", qualified.c_str(), otherTransform.Get(), "Live.TakeTransform(Other)"},
        // A live object that does not fit the parameter is passed as null.
        {"TakeTransform", "ZelvoEngine.Transform", otherObject.Get(), "Live.TakeTransform(null)"},
        {"TakeGameObject", "ZelvoEngine.GameObject", otherObject.Get(), "Live.TakeGameObject(Other)"},
        // One that is gone is passed as it is when it fits, and as null when it does not.
        {"TakeTransform", "ZelvoEngine.Transform", goneTransform.Get(), "Live.TakeTransform((gone))"},
        {"TakeTransform", "ZelvoEngine.Transform", goneObject.Get(), "Live.TakeTransform(null)"},
        // Names of no class, of value types, of other classes and of generic definitions look for
        // a method taking an engine object.
        {"TakeEngineObject", "No.Such.Type", otherObject.Get(), "Live.TakeEngineObject(Other)"},
        {"TakeEngineObject", nullptr, otherObject.Get(), "Live.TakeEngineObject(Other)"},
        {"TakeEngineObject", "System.Int32", otherObject.Get(), "Live.TakeEngineObject(Other)"},
        {"TakeEngineObject", "ZelvoEngine.Vector3", otherObject.Get(), "Live.TakeEngineObject(Other)"},
        {"TakeEngineObject", "System.String", otherObject.Get(), "Live.TakeEngineObject(Other)"},
        {"TakeEngineObject", "ZelvoEngine.FixedArgumentCall`1", otherObject.Get(), "Live.TakeEngineObject(Other)"},
        {"TakeEngineObject", "ZelvoEngine.Component", otherObject.Get(), nullptr},
        {"TakeTransform", "No.Such.Type", otherTransform.Get(), nullptr},
    };
    for (const Case& c : cases) {
        Heard().clear();
        Ref<ScriptEvent<>> event = New<ScriptEvent<>>();
        AddStored(*event, {.target = live.Get(), .method = c.method, .mode = 2, .objectValue = c.value, .objectTypeName = c.typeName});
        event->Invoke();
        // Stays empty for rows whose heard is null, so these demand that nothing at all was
        // called.
        std::vector<std::string> expected;
        if (c.heard != nullptr) expected.push_back(c.heard);
        EXPECT_EQ(Heard(), expected) << c.method << " " << (c.typeName ? c.typeName : "(null)");
    }
}

TEST_F(EventsTest, RemoveCallsForTakesEveryMatchingRuntimeCallAndLeavesStoredOnes) {
    Ref<Listener> a = MakeListener("A");
    Ref<Listener> b = MakeListener("B");
    Ref<ScriptEvent<>> event = New<ScriptEvent<>>();
    // Has the same target and method as the calls removed below, so only its being stored sets it
    // apart.
    AddStored(*event, {.target = a.Get(), .method = "Ping"});
    event->AddCall(RuntimeCall(a.Get(), "Ping"));
    event->AddCall(RuntimeCall(a.Get(), "Pong"));
    event->AddCall(RuntimeCall(b.Get(), "Ping"));
    event->AddCall(RuntimeCall(a.Get(), "Ping"));
    // Matches two of the four run-time calls, the first and the last, which shows that removal
    // does not stop at the first match.
    event->RemoveCallsFor(Ref<managed::Object>(a.Get()), MethodOf(a.Get(), "Ping"));
    event->Invoke();
    // The A.Ping() that remains comes from the stored call.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A.Ping()", "A.Pong()", "B.Ping()"}));
    // Both halves are required: a null target and a null method are each refused when the call is
    // made, not when it is invoked.
    EXPECT_MANAGED_THROW(New<ActionEventCall<>>(Ref<managed::Object>(), MethodOf(a.Get(), "Ping")), managed::ArgumentNullException);
    EXPECT_MANAGED_THROW(New<ActionEventCall<>>(Ref<managed::Object>(a.Get()), Ref<managed::MethodInfo>()),
                         managed::ArgumentNullException);
}

TEST_F(EventsTest, AnExceptionEndsThePassAndTheNextPassRunsAgain) {
    Ref<Listener> a = MakeListener("A");
    Ref<ScriptEvent<>> event = New<ScriptEvent<>>();
    event->AddCall(RuntimeCall(a.Get(), "Ping"));
    event->AddCall(RuntimeCall(a.Get(), "Fail"));
    event->AddCall(RuntimeCall(a.Get(), "Pong"));
    // Ping runs, Fail throws through Invoke to the caller, and Pong behind it is not reached.
    EXPECT_MANAGED_THROW(event->Invoke(), managed::InvalidOperationException);
    EXPECT_EQ(Heard(), std::vector<std::string>{"A.Ping()"});
    Heard().clear();
    // The second pass starts again from the first call. A leftover Pong from the failed pass would
    // show up as an extra entry.
    EXPECT_MANAGED_THROW(event->Invoke(), managed::InvalidOperationException);
    EXPECT_EQ(Heard(), std::vector<std::string>{"A.Ping()"}) << "the calls of the failed pass do not linger";
    EXPECT_NE(event->ToString()->ToUtf8().find("ZelvoEngine.ScriptEvent"), std::string::npos);
}

TEST_F(EventsTest, APassInsideAPassRunsEveryCallOnceAndTheOuterPassGoesOn) {
    using TextEvent = ScriptEvent<Ref<managed::String>>;
    Ref<TextEvent> event = New<TextEvent>();
    std::vector<std::string> log;
    // The handler below uses this plain pointer to invoke the event that holds it; the local
    // reference keeps the event alive for the whole test.
    TextEvent* raw = event.Get();
    event->AddHandler(EventAction<Ref<managed::String>>::FromCallable(&log, [&log](Ref<managed::String> text) {
        log.push_back("first:" + text->ToUtf8());
    }));
    event->AddHandler(EventAction<Ref<managed::String>>::FromCallable(&raw, [&log, raw](Ref<managed::String> text) {
        log.push_back("again:" + text->ToUtf8());
        // Only the outer text starts another pass; without this test the inner pass would start
        // one of its own, without end.
        if (text->ToUtf8() == "outer") raw->Invoke(managed::String::FromUtf8("inner"));
    }));
    event->AddHandler(EventAction<Ref<managed::String>>::FromCallable(&event, [&log](Ref<managed::String> text) {
        log.push_back("last:" + text->ToUtf8());
    }));
    event->Invoke(managed::String::FromUtf8("outer"));
    // The outer pass logs two entries, the inner one then runs all three handlers, and the sixth
    // entry is the outer pass going on to its last handler, which now reads "inner".
    EXPECT_EQ(log, (std::vector<std::string>{"first:outer", "again:outer", "first:inner", "again:inner", "last:inner",
                                             "last:inner"}))
        << "the inner pass overwrote the shared argument, as the event's one argument array holds it";
}

TEST_F(EventsTest, CallsRemovedDuringAPassStillRunInItAndAreGoneAfterIt) {
    Ref<Listener> a = MakeListener("A");
    using TextEvent = ScriptEvent<Ref<managed::String>>;
    Ref<TextEvent> event = New<TextEvent>();
    std::vector<std::string> log;
    Ref<EventAction<Ref<managed::String>>> later =
        EventAction<Ref<managed::String>>::FromCallable(&log, [&log](Ref<managed::String>) { log.push_back("later"); });
    TextEvent* raw = event.Get();
    // Stands before the handler it removes, so the removal happens while that handler is still
    // waiting for its turn in the same pass.
    event->AddHandler(EventAction<Ref<managed::String>>::FromCallable(&raw, [&log, raw, later](Ref<managed::String>) {
        log.push_back("remover");
        raw->RemoveHandler(later);
        // Marks the stored calls dirty in the middle of the pass as well, which must not disturb
        // the calls still to run.
        raw->OnAfterDeserialize();
    }));
    event->AddHandler(later);
    // Gives up the test's own reference, so that the waiting handler is held only by the event and
    // by the remover's capture.
    later.Reset();
    event->Invoke(managed::String::FromUtf8("x"));
    // The handler to remove is already absent in this pass, and removing it again does nothing.
    event->Invoke(managed::String::FromUtf8("x"));
    // The first pass gives "remover" and "later"; the second gives "remover" alone.
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "later", "remover"}));
}

TEST_F(EventsTest, DeserializedStoredCallsRunAfterTheEngineFillsTheFields) {
    Ref<Listener> target = MakeListener("Target");
    Ref<EventHolder> source = MakeHolder("Source");
    ASSERT_FALSE(source->onPress.IsNull()) << "the engine made the event when it added the component";
    // Appended to the group without invoking the source event, so only stored data is there to be
    // written and no run-time call has been built.
    AddStored(*source->onPress, {.target = target.Get(), .method = "Ping"});
    AddStored(*source->onValue, {.target = target.Get(), .method = "TakeFloat", .mode = 4, .floatValue = 1.5f});
    AddStored(*source->onValue, {.target = target.Get(), .method = "TakeFloat", .mode = 0});
    // cachedPtr leads from the script instance to its engine object, whose transfer also covers
    // the registered script fields.
    std::vector<uint8_t> bytes = WriteObject(*static_cast<::Object*>(source->cachedPtr));

    // A second holder with events of its own, whose groups are empty until the bytes are read into
    // them.
    Ref<EventHolder> copy = MakeHolder("Copy");
    ReadObject(*static_cast<::Object*>(copy->cachedPtr), bytes);
    // An assertion, since the checks below mean nothing if the stored call was not loaded.
    ASSERT_EQ(copy->onPress->get_storedCallGroup()->get_calls()->get_Count(), 1);
    // Reading the fields marks the event dirty but builds no calls; the lookup of target and
    // method waits for the first Invoke.
    EXPECT_TRUE(copy->onPress->get_storedCallsDirty());
    EXPECT_EQ(copy->onPress->get_callList()->GetStoredCallCount(), 0);
    copy->onPress->Invoke();
    copy->onValue->Invoke(0.25f);
    // The target came through the bytes along with the rest. Of the two float calls, mode 4 gives
    // the stored 1.5 and mode 0 the 0.25 passed to Invoke.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Target.Ping()", "Target.TakeFloat(1.50)", "Target.TakeFloat(0.25)"}));
}
}  // namespace eventstest
