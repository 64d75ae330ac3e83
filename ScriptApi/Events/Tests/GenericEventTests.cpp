// Script events with arguments: handlers from code, stored calls with the event's arguments or a
// fixed one, the checks of the argument array, and fixed-argument calls made by reflection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Reflection/GenericTypes.h"
#include "Runtime/Core/MemoryManager.h"
#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "ScriptApi/Events/FixedArgumentCall.h"
#include "ScriptApi/Events/Tests/EventsTestScripts.h"
#include "TestSupport/ManagedExceptions.h"

namespace eventstest {
using namespace ZelvoEngine;
using managed::New;
using managed::Ref;
using StringRef = Ref<managed::String>;

namespace {
// Builds the argument array that an event would otherwise make itself. Values must be boxed
// beforehand. An empty list gives an array of length 0, which calls treat differently from a null
// EventArguments.
EventArguments ArgumentArray(std::initializer_list<Ref<managed::Object>> values) {
    auto array = managed::Array<Ref<managed::Object>>::New(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (const Ref<managed::Object>& value : values) array->Data()[i++] = value;
    return array;
}

// Finds a method with exactly one parameter of the given class. For "TakeInt" and int32 on a
// Listener, this is the base class's method, since Listener's own takes an object.
Ref<managed::MethodInfo> MethodTaking(managed::Object* target, const char* name, managed::Class* parameter) {
    auto types = managed::Array<Ref<managed::Object>>::New(1);
    types->Data()[0] = Ref<managed::Object>(parameter->GetSystemType());
    return ScriptEventBase::FindValidMethod(Ref<managed::Object>(target), managed::String::FromUtf8(name), types);
}

struct FloatLog {
    std::vector<float> values;
    void Take(float value) { values.push_back(value); }
};
}  // namespace

TEST_F(EventsTest, AFloatEventPassesItsArgumentOrAStoredValue) {
    Ref<Listener> live = MakeListener("Live");
    Ref<FloatEvent> event = New<FloatEvent>();
    std::vector<float> handled;
    // The handler writes to its own vector and not to Heard(), so handlers and stored calls are
    // checked separately and their relative order is not tested here.
    event->AddHandler(EventAction<float>::FromCallable(&handled, [&handled](float value) { handled.push_back(value); }));
    // Mode 4 passes the stored 9 whatever the event is invoked with, while mode 0 below passes the
    // event's own value. Each pass therefore logs 9.00 first and then 0.50 or 0.75.
    AddStored(*event, {.target = live.Get(), .method = "TakeFloat", .mode = 4, .floatValue = 9});
    AddStored(*event, {.target = live.Get(), .method = "TakeFloat", .mode = 0});
    event->Invoke(0.5f);
    event->Invoke(0.75f);
    EXPECT_EQ(handled, (std::vector<float>{0.5f, 0.75f}));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Live.TakeFloat(9.00)", "Live.TakeFloat(0.50)", "Live.TakeFloat(9.00)",
                                                 "Live.TakeFloat(0.75)"}));
}

TEST_F(EventsTest, ASteadyInvocationAllocatesNothing) {
    Ref<Listener> live = MakeListener("Live");
    Ref<FloatEvent> event = New<FloatEvent>();
    float sum = 0;
    event->AddHandler(EventAction<float>::FromCallable(&sum, [&sum](float value) { sum += value; }));
    // Tally is used because the other listener methods build strings for the log, which would
    // spoil the allocation count.
    event->AddHandler(EventAction<float>::FromMethod(live, &Listener::Tally));
    AddStored(*event, {.target = live.Get(), .method = "Tally", .mode = 4, .floatValue = 1});
    AddStored(*event, {.target = live.Get(), .method = "Tally", .mode = 0});
    // Must come before the count is taken, since building the run-time calls may allocate.
    event->Invoke(1);  // resolves the stored calls
    int64_t before = GetMemoryManager().GetHeapAllocationCount();
    for (int i = 0; i < 100; ++i) event->Invoke(2);
    EXPECT_EQ(GetMemoryManager().GetHeapAllocationCount(), before);
    // The first pass adds 1 and the next hundred add 2 each: 1 + 200 = 201.
    EXPECT_EQ(sum, 201.0f);
    // One handler and two stored calls reach Tally in each of 101 passes, and 1 and 2 both count
    // as one: 3 * 101 = 303.
    EXPECT_EQ(live->tally, 303) << "three calls of the listener per invocation";
}

TEST_F(EventsTest, EventsOfOtherArgumentTypesFindMethodsOfThoseTypes) {
    Ref<Listener> live = MakeListener("Live");
    Ref<ScriptEvent<Color>> colors = New<ScriptEvent<Color>>();
    AddStored(*colors, {.target = live.Get(), .method = "TakeColor", .mode = 0});
    // The lookup asks for a Color parameter, finds none on TakeFloat and leaves the call out, so
    // the expected log has no entry for it.
    AddStored(*colors, {.target = live.Get(), .method = "TakeFloat", .mode = 0});  // not a colour method
    colors->Invoke(Color(0, 0.5f, 0, 1));
    Ref<ScriptEvent<StringRef, StringRef>> pairs = New<ScriptEvent<StringRef, StringRef>>();
    AddStored(*pairs, {.target = live.Get(), .method = "TakeTwo", .mode = 0});
    // Both arguments go through in order, and the null second one does not prevent the call.
    pairs->Invoke(managed::String::FromUtf8("a"), StringRef());
    Ref<ScriptEvent<StringRef>> texts = New<ScriptEvent<StringRef>>();
    AddStored(*texts, {.target = live.Get(), .method = "TakeString", .mode = 0});
    texts->Invoke(StringRef());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Live.TakeColor(5)", "Live.TakeTwo(a,null)", "Live.TakeString(null)"}))
        << "a null argument reaches a reference parameter as null";
}

TEST_F(EventsTest, ArgumentArraysOfTheWrongLengthOrClassAreRefused) {
    FloatLog log;
    // The call is invoked directly with hand-made arrays, since an event builds an array of the
    // right length and types by itself.
    Ref<ActionEventCall<float>> call = New<ActionEventCall<float>>(EventAction<float>::FromCallable(&log, [&log](float v) { log.Take(v); }));
    // One value is expected, so two are refused here and none at all in the next check.
    EXPECT_MANAGED_THROW(call->Invoke(ArgumentArray({managed::Box(1.0f), managed::Box(2.0f)})), managed::ArgumentException);
    EXPECT_MANAGED_THROW(call->Invoke(ArgumentArray({})), managed::ArgumentException);
    // The message has to name the class that was given as well as the class the parameter needs.
    std::string message = testsupport::ThrownMessage([&] { call->Invoke(ArgumentArray({Ref<managed::Object>(managed::String::FromUtf8("x"))})); });
    EXPECT_NE(message.find("System.String"), std::string::npos) << message;
    EXPECT_NE(message.find("System.Single"), std::string::npos) << message;
    EXPECT_MANAGED_THROW(call->Invoke(ArgumentArray({Ref<managed::Object>()})), managed::NullReferenceException)
        << "null passes the check and fails as a value";
    // A missing array is a null reference, not a wrong argument count as the empty array above is.
    EXPECT_MANAGED_THROW(call->Invoke(EventArguments()), managed::NullReferenceException);
    call->Invoke(ArgumentArray({managed::Box(3.0f)}));
    // The single entry also shows that none of the refused invocations reached the handler.
    EXPECT_EQ(log.values, std::vector<float>{3.0f});

    // The check accepts a derived class, so a string passes as an object. It lets null through
    // even for int32, but does not convert: a boxed float is refused where an int32 is asked for.
    EXPECT_NO_THROW(EventCall::CheckArgument<managed::Object>(managed::String::FromUtf8("derived").Get()));
    EXPECT_NO_THROW(EventCall::CheckArgument<int32_t>(nullptr));
    EXPECT_MANAGED_THROW(EventCall::CheckArgument<int32_t>(managed::Box(1.0f).Get()), managed::ArgumentException);
}

TEST_F(EventsTest, HandlersFromCodeAreAddedAndRemovedByTargetAndMethod) {
    Ref<Listener> live = MakeListener("Live");
    Ref<FloatEvent> event = New<FloatEvent>();
    Ref<EventAction<float>> handler = EventAction<float>::FromMethod(live, &Listener::TakeFloat);
    event->AddHandler(handler);
    // A separate action object with the same target and method. It is added as a second call, and
    // removal treats it as equal to the first.
    event->AddHandler(EventAction<float>::FromMethod(live, &Listener::TakeFloat));
    event->AddHandler(EventAction<float>::FromMethod(MakeListener("Other"), &Listener::TakeFloat));
    event->AddHandler(Ref<EventAction<float>>());  // adds nothing: it would break every later invocation
    event->Invoke(1);
    // Two calls on Live and one on Other; the null handler contributes none.
    EXPECT_EQ(Heard().size(), 3u);
    event->RemoveHandler(handler);
    Heard().clear();
    event->Invoke(2);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Other.TakeFloat(2.00)"}) << "both calls of the handler went";
    // Null is ignored when added but throws when removed.
    EXPECT_MANAGED_THROW(event->RemoveHandler(Ref<EventAction<float>>()), managed::NullReferenceException);

    // A handler made for an object that is not there is skipped, not called.
    event->AddHandler(EventAction<float>::FromMethod(Ref<Listener>(), &Listener::TakeFloat));
    Heard().clear();
    event->Invoke(3);
    // Only Other is heard: Live's calls were removed, and the handler without a target makes none.
    EXPECT_EQ(Heard().size(), 1u);
}

TEST_F(EventsTest, FixedArgumentCallsIgnoreTheArgumentsTheyAreGiven) {
    Ref<Listener> live = MakeListener("Live");
    Ref<FixedArgumentCall<int32_t>> call =
        FixedArgumentCall<int32_t>::Create(live, MethodTaking(live.Get(), "TakeInt", managed::ClassOf<int32_t>()), 4);
    // Two floats would be refused by a call that takes one int32. Here the array is not looked at,
    // and the 4 given to Create is passed; the null array in the next line makes no difference
    // either.
    call->Invoke(ArgumentArray({managed::Box(1.0f), managed::Box(2.0f)}));
    call->Invoke(EventArguments());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Live.TakeInt(4)", "Live.TakeInt(4)"}));
}

TEST_F(EventsTest, ReflectionBuildsFixedArgumentCallsFromTheOpenDefinition) {
    managed::RegisterReflectionLibrary();
    Ref<Listener> live = MakeListener("Live");
    Ref<Listener> other = MakeListener("Other");
    managed::Object* definition = FixedArgumentCallDefinition()->GetSystemType();
    // Closes the open definition over one type argument, as reflection does for a type known only
    // at run time.
    auto make = [&](managed::Class* type) {
        return managed::MakeGenericType(definition, ArgumentArray({Ref<managed::Object>(type->GetSystemType())}));
    };
    // Reflection must return the same type object as the C++ class has, not merely an equivalent
    // one.
    EXPECT_EQ(make(managed::ClassOf<float>()), FixedArgumentCall<float>::StaticClass()->GetSystemType());
    EXPECT_EQ(make(managed::ClassOf<bool>()), FixedArgumentCall<bool>::StaticClass()->GetSystemType());
    EXPECT_MANAGED_THROW(make(Vector3::StaticClass()), managed::ArgumentException) << "no instance for other value types";

    managed::Object* ofTransform = make(ZelvoEngine::Transform::StaticClass());
    // The constructor takes the target, the method and the fixed value. The last parameter has the
    // type argument's own type, so it is Transform here and not the engine's base Object.
    auto parameterTypes = ArgumentArray({Ref<managed::Object>(ZelvoEngine::Object::StaticClass()->GetSystemType()),
                                         Ref<managed::Object>(managed::MethodInfo::StaticClass()->GetSystemType()),
                                         Ref<managed::Object>(ZelvoEngine::Transform::StaticClass()->GetSystemType())});
    Ref<managed::ConstructorInfo> constructor = managed::GetConstructor(ofTransform, parameterTypes);
    ASSERT_FALSE(constructor.IsNull());
    // The target belongs to Live and the value to Other, so the log entry shows that neither was
    // swapped: the method ran on Live and printed Other's name.
    Ref<managed::Object> made = constructor->Invoke(ArgumentArray(
        {Ref<managed::Object>(live.Get()), Ref<managed::Object>(MethodTaking(live.Get(), "TakeTransform", ZelvoEngine::Transform::StaticClass()).Get()),
         Ref<managed::Object>(other->get_transform().Get())}));
    EXPECT_EQ(made->GetClass()->GetSystemType(), ofTransform);
    // The argument array is null, which a fixed-argument call ignores.
    managed::As<EventCall>(made)->Invoke(EventArguments());
    EXPECT_EQ(Heard(), std::vector<std::string>{"Live.TakeTransform(Other)"});
}
}  // namespace eventstest
