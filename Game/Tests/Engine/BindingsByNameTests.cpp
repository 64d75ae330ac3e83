// Bindings by name: a component's method with entered argument values, and an event type with its
// constructor's values sent through the typed event hub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Game/Utility/TypeReference.h"
#include "Game/Utility/TypedEventBinding.h"
#include "Game/Utility/UiBinding.h"
#include "Platform/Managed/Reflection/MemberInfo.h"
#include "Platform/Managed/Text/Enum.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "TestSupport/ManagedExceptions.h"

namespace bindingsbynametests
{
using managed::Ref;
using managed::String;

// Drives two kinds of binding with a probe component and listeners. A UiBinding looks up a method
// by component and method name, keeps one entry per parameter and builds the argument array from
// those entries; a TypedEventBinding does the like with an event's constructor and sends the
// result through the hub. The probe notes each call as text, and Calls() reads and empties those
// notes, so each comparison covers only the calls since the last one. Entered values can outlast a
// change of method or type, so the order of steps within a test matters.
Ref<String> BindText(const char* text) { return String::FromUtf8(text); }

enum class Mood : int32_t
{
    Calm = 0,
    Angry = 1,
};
MANAGED_ENUM_DECL(Mood)

// The methods a binding calls; each notes its call.
class BindingProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(BindingProbe, ZelvoEngine::MonoBehaviour)
public:
    void Take(int32_t count, bool flag) { calls.push_back("Take " + std::to_string(count) + " " + (flag ? "true" : "false")); }
    void Count(int32_t count) { calls.push_back("Count " + std::to_string(count)); }
    void Feel(Mood mood) { calls.push_back("Feel " + std::to_string(static_cast<int32_t>(mood))); }
    // A null text is noted as "null" instead of being dereferenced.
    void Say(Ref<String> text) { calls.push_back("Say " + (text.IsNull() ? std::string("null") : text->ToUtf8())); }

    std::vector<std::string> calls;
};
}  // namespace bindingsbynametests

// The last text is the name that componentName is compared with, so the tests' "BindingProbe" must
// match it.
MANAGED_REGISTER(bindingsbynametests::BindingProbe, Game::kGameImage, "", "BindingProbe")
{
    MANAGED_NATIVE_FIELD(calls);
    // The tests bind by these method names. No parameter names are given here, which is why a
    // binding shows "arg1" for the second one.
    MANAGED_METHOD(Take);
    MANAGED_METHOD(Count);
    MANAGED_METHOD(Feel);
    MANAGED_METHOD(Say);
}

namespace bindingsbynametests
{
// The member names listed here are what a binding stores and parses: a boxed Mood::Angry is kept
// as "Angry" and reaches Feel as 1.
MANAGED_ENUM(Mood, Game::kGameImage, "", "BindingProbeMood")
MANAGED_ENUM_NAMES(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry})

class BindingsByNameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gametest::StartGameScripts();
        m_Object = &CreateGameObjectWithComponents("Bound", {"Transform"});
        // The component is added through its managed class's type, and the wrapper is then cast to
        // the probe, so the binding and the test hold the same object.
        probe = managed::Cast<BindingProbe>(Ref<managed::Object>(
            ObjectToScriptingWrapper(ScriptingAddComponentByType(*m_Object, BindingProbe::StaticClass()->GetSystemType()))));
        // A fatal failure in SetUp keeps the test body from running with a null probe.
        ASSERT_TRUE(probe);
        binding = managed::New<Game::UiBinding>();
    }
    void TearDown() override
    {
        // Null when the test has destroyed the object itself.
        if (m_Object != nullptr)
            DestroyGameObjectHierarchy(*m_Object);
        // The handlers are static and the listeners capture a test's local vectors by reference,
        // so they must go before another test sends an event.
        Game::TypedEventHub<Game::UiEvent>::handlers = nullptr;
        Game::TypedEventHub<Game::TutorialHint>::handlers = nullptr;
    }
    // Packs boxed values in the order of the method's parameters, as Bind takes them.
    static Ref<Game::UiBinding::ObjectArray> Values(std::initializer_list<Ref<managed::Object>> values)
    {
        Ref<Game::UiBinding::ObjectArray> array = Game::UiBinding::ObjectArray::New(static_cast<int32_t>(values.size()));
        int32_t i = 0;
        for (const Ref<managed::Object>& value : values)
            array->Data()[i++] = value;
        return array;
    }
    // Copies the notes before clearing them, so a second call without an Invoke between returns an
    // empty list.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> calls = probe->calls;
        probe->calls.clear();
        return calls;
    }

    GameObject* m_Object = nullptr;
    Ref<BindingProbe> probe;
    Ref<Game::UiBinding> binding;
};

TEST_F(BindingsByNameTest, AMethodIsCalledWithItsEnteredValues)
{
    binding->Bind(probe, BindText("Take"), Values({managed::Box(int32_t{3}), managed::Box(true)}));
    // Bind was given only the object; the name comes from its class.
    EXPECT_EQ(binding->get_componentName()->ToUtf8(), "BindingProbe");
    Ref<Game::ParamValue::ParamList> parameters = binding->GetParameters();
    ASSERT_EQ(parameters->get_Count(), 2);
    EXPECT_EQ(parameters->get_Item(0)->typeDisplayName->ToUtf8(), "Int32");
    // Parameters are numbered from zero, so the second is "arg1".
    EXPECT_EQ(parameters->get_Item(1)->parameterName->ToUtf8(), "arg1");
    binding->Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Take 3 true"}));

    binding->SetArgument(BindText("three")) ;
    binding->Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Take 3 true"})) << "a value of another type is ignored";

    // An enumeration is kept by member name and parsed when the arguments are built.
    binding->Bind(probe, BindText("Feel"), managed::Box(Mood::Angry));
    EXPECT_EQ(binding->parameters->get_Item(0)->stringValue->ToUtf8(), "Angry");
    binding->Invoke();
    binding->Bind(probe, BindText("Say"), Ref<managed::Object>(BindText("hello")));
    binding->Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Feel 1", "Say hello"}));
    EXPECT_EQ(binding->GetArgument<Ref<String>>(0)->ToUtf8(), "hello");
}

TEST_F(BindingsByNameTest, AnotherMethodKeepsTheValuesOfTheParametersItShares)
{
    binding->Bind(probe, BindText("Take"), Values({managed::Box(int32_t{7}), managed::Box(true)}));
    // Only the name changes here; the list built for Take stays until GetParameters compares it
    // with the new method.
    binding->methodName = BindText("Count");
    Ref<Game::ParamValue::ParamList> parameters = binding->GetParameters();
    ASSERT_EQ(parameters->get_Count(), 2) << "the cached list keeps its entries";
    EXPECT_EQ(parameters->get_Item(0)->intValue, 7);
    EXPECT_TRUE(parameters->get_Item(1)->parameterType.IsNull()) << "a parameter the new method lacks loses its type";
    // The list has two entries, but the one without a type is not passed on: Count gets 7 alone.
    EXPECT_EQ(binding->GetArgumentValues()->GetLength(), 1);
    // Assigning methodName looks nothing up, so the method is resolved again before the call.
    binding->Resolve();
    binding->Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Count 7"}));

    binding->methodName = BindText("Take");
    parameters = binding->GetParameters();
    EXPECT_EQ(parameters->get_Item(0)->intValue, 7);
    EXPECT_FALSE(parameters->get_Item(1)->parameterType.IsNull()) << "back with a type";
    EXPECT_TRUE(parameters->get_Item(1)->boolValue) << "and the value entered before";

    // Clears the method and its parameters even though the component name is the same as before;
    // the 7 entered earlier is lost with them.
    binding->SetComponentName(BindText("BindingProbe"));
    EXPECT_TRUE(binding->methodName.IsNull());
    EXPECT_TRUE(binding->parameters.IsNull());
    binding->methodName = BindText("Take");
    EXPECT_EQ(binding->GetParameters()->get_Item(0)->intValue, 0) << "a fresh list starts empty";
}

TEST_F(BindingsByNameTest, NamesThatMatchNothingLeaveTheBindingUnresolved)
{
    struct Case
    {
        const char* component;
        const char* method;
    };
    for (const Case& c : {Case{"BindingProbe", "NoSuchMethod"}, Case{"NoSuchComponent", "Take"}, Case{"BindingProbe", ""}})
    {
        SCOPED_TRACE(std::string(c.component) + "." + c.method);
        // Each case starts from a binding that resolves, so a null method afterwards comes from
        // the names set below and not from the case before.
        binding->Bind(probe, BindText("Count"));
        binding->componentName = BindText(c.component);
        binding->methodName = BindText(c.method);
        binding->Resolve();
        EXPECT_TRUE(binding->resolvedMethod.IsNull());
        EXPECT_EQ(binding->GetParameters()->get_Count(), 0);
        // The probe still exists here, so a missing method is an error, unlike the destroyed
        // object at the end of this test.
        EXPECT_MANAGED_THROW(binding->Invoke(), managed::NullReferenceException);
    }
    EXPECT_TRUE(Calls().empty());

    // A bad member name of an enumeration fails when the arguments are built; none entered yet is
    // the zero value.
    binding->Bind(probe, BindText("Feel"));
    binding->Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Feel 0"}));
    // Differs from the registered "Angry" only in its first letter.
    binding->parameters->get_Item(0)->stringValue = BindText("angry");
    EXPECT_MANAGED_THROW(binding->GetArgumentValues(), managed::ArgumentException) << "names are case-sensitive";

    // An unresolved binding whose object is gone does nothing.
    binding->Bind(probe, BindText("Count"));
    // Bind has already found the method; clearing it makes Invoke go back to the object, which is
    // destroyed next.
    binding->resolvedMethod = nullptr;
    DestroyGameObjectHierarchy(*m_Object);
    // Keeps TearDown from destroying the object a second time.
    m_Object = nullptr;
    // Nothing is compared afterwards: the test passes if this returns without throwing.
    binding->Invoke();
}

TEST_F(BindingsByNameTest, TypeNamesResolveAmongTheGamesClassesThenTheClassLibrarys)
{
    Ref<Game::TypeReference> reference = managed::New<Game::TypeReference>();
    EXPECT_EQ(reference->Resolve(), nullptr) << "the none literal";
    // The same reference is used throughout, so each Resolve has to follow the current typeName
    // and not an earlier result.
    reference->typeName = BindText("UiEvent");
    EXPECT_EQ(reference->Resolve(), managed::TypeObjectOf<Game::UiEvent>());
    reference->typeName = BindText("System.String");
    EXPECT_EQ(reference->Resolve(), managed::TypeObjectOf<String>());
    // Transform is a class of the engine, so neither of the two lookups finds it.
    for (const char* name : {"NoSuchType", "", "ZelvoEngine.Transform"})
    {
        reference->typeName = BindText(name);
        EXPECT_EQ(reference->Resolve(), nullptr) << name << ": neither the game's nor the class library's";
    }
}

TEST_F(BindingsByNameTest, AnEventBindingSendsAFreshEventWithTheEnteredValues)
{
    std::vector<int32_t> codes;
    Game::TypedEventHub<Game::UiEvent>::AddListener(
        Game::TypedEventHub<Game::UiEvent>::Handler::FromCallable(this, [&](Game::UiEvent e) { codes.push_back(e.code); }));
    Ref<Game::TypedEventBinding> events = managed::New<Game::TypedEventBinding>();
    EXPECT_FALSE(events->IsValid());
    events->Send();
    EXPECT_TRUE(codes.empty()) << "no type: nothing sent";

    events->set_TypeName(BindText("UiEvent"));
    ASSERT_TRUE(events->IsValid());
    ASSERT_EQ(events->parameters->get_Count(), 1);
    // The entries come from the event's constructor and carry its real parameter names, unlike a
    // bound method's "arg1".
    EXPECT_EQ(events->parameters->get_Item(0)->parameterName->ToUtf8(), "code");
    events->parameters->get_Item(0)->intValue = 8;
    events->Send();
    // The value is read at each Send, so one binding sends 8 and then 14.
    events->parameters->get_Item(0)->intValue = 14;
    events->Send();
    EXPECT_EQ(codes, (std::vector<int32_t>{8, 14}));

    std::vector<std::pair<int32_t, bool>> hints;
    Game::TypedEventHub<Game::TutorialHint>::AddListener(Game::TypedEventHub<Game::TutorialHint>::Handler::FromCallable(
        this, [&](Game::TutorialHint e) { hints.emplace_back(e.hintId, e.show); }));
    events->set_TypeName(BindText("TutorialHint"));
    // Only the second entry is set. The first still holds 14 from UiEvent's "code" and now serves
    // as hintId, so values are kept by position and not by parameter name.
    events->parameters->get_Item(1)->boolValue = true;
    events->Send();
    EXPECT_EQ(hints, (std::vector<std::pair<int32_t, bool>>{{14, true}})) << "the first value was kept from before";

    // The name does resolve to a class of the game, so the mistake shows only when Send needs an
    // event.
    events->set_TypeName(BindText("TypeReference"));
    EXPECT_MANAGED_THROW(events->Send(), managed::InvalidCastException) << "a class that is no event type";
}

}  // namespace bindingsbynametests
