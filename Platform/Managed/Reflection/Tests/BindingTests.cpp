// Reflection that binds by name at run time: methods by binding flags and exact parameter types,
// types by assembly-qualified names, delegates made from registered methods, and generic
// instances made from an open definition with their constructors.
#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Reflection/GenericTypes.h"
#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "TestSupport/ManagedExceptions.h"

namespace bindingtest {
using namespace managed;

// Registers a few managed classes under one image, then finds and calls them through their
// System.Type objects. HolderDefinition registers an open generic whose instances come from
// InstantiateHolder: int32_t has a class of its own, while reference types share the SharedHolder
// body, tagged with the class it was built as. The tests that start from type objects or names
// call RegisterReflectionLibrary first; the delegate test works straight from registered Method
// pointers. Counter::s_Shared outlives a test, so it is reset before it is used.
constexpr const char* kImage = "BindingTests.dll";

// The void methods all take one int32_t, so in a lookup with that parameter list only the name and
// the binding flags decide. The same signature lets one delegate type fit Add, Fail and Shared.
class Counter : public Object {
    MANAGED_CLASS(Counter, Object)
public:
    int32_t m_Total = 0;

    void Add(int32_t amount) { m_Total += amount; }
    void Fail(int32_t) { Throw<InvalidOperationException>("failed on purpose"); }
    static void Shared(int32_t amount) { s_Shared += amount; }
    static inline int32_t s_Shared = 0;

private:
    // Reflection cannot see C++ access. The Private() mark in the registration below is what makes
    // this a non-public method for the lookups.
    void Take(int32_t amount) { m_Total -= amount; }
};

// Registers no members of its own, so whatever a lookup finds on it was inherited from Counter.
class SubCounter : public Counter {
    MANAGED_CLASS(SubCounter, Counter)
};

// The one value-type instance of Holder`1; other instances share the body below.
template <class T>
class Holder : public Object {
    MANAGED_GENERIC_CLASS(Holder, Object, kImage, "Game", "Holder`1")
public:
    T m_Value{};
    // Stands in for a constructor: registered with MANAGED_CONSTRUCTOR, its parameter list becomes
    // the one GetConstructor matches, here a single T.
    static Ref<Holder> Create(T value) {
        Ref<Holder> holder = New<Holder>();
        holder->m_Value = value;
        return holder;
    }
};
template <class T>
MANAGED_REGISTER_GENERIC(Holder<T>)
{
    MANAGED_FIELD(m_Value);
    MANAGED_CONSTRUCTOR(Create);
}

// The body of Holder`1 for reference types: it carries the class it was built as.
class SharedHolder final : public Object {
    MANAGED_SHARED_GENERIC_BODY(SharedHolder, Object, kImage, "Game", "Holder`1")
public:
    Ref<Object> m_Value;
    Ref<String> m_Label;

    // Callers of the reflected constructor pass only the value and the label; the class being
    // built is supplied in front of them. For Holder`1 over Counter the lookup therefore asks for
    // {Counter, String}, not for three parameters.
    static Ref<SharedHolder> Create(Class* built, Ref<Object> value, Ref<String> label) {
        // Gives the test an error raised inside the factory: a null label passes the argument
        // check, fails here, and reaches the caller wrapped.
        if (label.IsNull()) Throw<ArgumentNullException>("label");
        Ref<SharedHolder> holder = New<SharedHolder>();
        holder->m_Value = std::move(value);
        holder->m_Label = std::move(label);
        // Without this the object could not report the instance it belongs to: GetClass() has to
        // answer Holder`1 over Counter, although the C++ object is the same SharedHolder for every
        // reference type.
        holder->SetBuiltClass(built);
        return holder;
    }
};

// Maps a type argument to the class of that instance. The int32_t test must come first, because
// int32_t is itself a value type and the next line turns those away. A null result means there is
// no such instance, which MakeGenericType reports as ArgumentException, as the float case shows.
Class* InstantiateHolder(const std::vector<Class*>& arguments) {
    if (arguments[0] == ClassOf<int32_t>()) return Holder<int32_t>::StaticClass();
    if (arguments[0]->IsValueType()) return nullptr;
    return GetSharedBodyInstance(SharedHolder::StaticClass(), arguments[0]);
}

Class* HolderDefinition() {
    // A function-local static, so the definition is registered on the first call and later calls
    // return the same class.
    static Class* s_Definition = RegisterGenericDefinition(kImage, "Game", "Holder`1", 1, &InstantiateHolder);
    return s_Definition;
}
}  // namespace bindingtest

MANAGED_REGISTER(bindingtest::Counter, bindingtest::kImage, "Game", "Counter")
{
    MANAGED_FIELD(m_Total);
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Fail);
    MANAGED_METHOD(Shared);
    MANAGED_METHOD(Take).Private();
}
MANAGED_REGISTER(bindingtest::SubCounter, bindingtest::kImage, "Game", "SubCounter") {}
void bindingtest::SharedHolder::RegisterMembers(managed::ClassBuilder<SharedHolder>& builder)
{
    builder.Sealed();
    MANAGED_NATIVE_FIELD(m_BuiltClass);
    MANAGED_FIELD(m_Value);
    MANAGED_FIELD(m_Label);
    MANAGED_CONSTRUCTOR(Create);
}

namespace bindingtest {
namespace {
Ref<String> S(const char* text) { return String::FromUtf8(text); }

// Builds the System.Type array that GetMethod, GetConstructor and MakeGenericType take, in list
// order. An empty list gives an array of length zero, not a null one.
Ref<Array<Ref<Object>>> Types(std::initializer_list<Class*> classes) {
    Ref<Array<Ref<Object>>> types = Array<Ref<Object>>::New(static_cast<int32_t>(classes.size()));
    int32_t i = 0;
    for (Class* klass : classes) types->Data()[i++] = Ref<Object>(klass->GetSystemType());
    return types;
}

// Boxed arguments in call order. An empty Ref in the list is a null argument and still counts,
// unlike leaving the element out.
Ref<Array<Ref<Object>>> Values(std::initializer_list<Ref<Object>> values) {
    Ref<Array<Ref<Object>>> array = Array<Ref<Object>>::New(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (const Ref<Object>& value : values) array->Data()[i++] = value;
    return array;
}

// Static is left out on purpose: with these flags Take is found but Shared is not.
constexpr BindingFlags kInstanceAnyAccess = BindingFlags::Instance | BindingFlags::Public | BindingFlags::NonPublic;
}  // namespace

TEST(BindingTest, MethodsByFlagsAndExactParameterTypes) {
    RegisterReflectionLibrary();
    Object* counter = Counter::StaticClass()->GetSystemType();
    Object* sub = SubCounter::StaticClass()->GetSystemType();
    // Answers "-" for a null result, so each expectation compares plain strings and a failure
    // shows which method was found.
    auto find = [](Object* type, const char* name, BindingFlags flags, Class* parameter) {
        Ref<MethodInfo> method = GetMethod(type, S(name), flags, nullptr, Types({parameter}), nullptr);
        return method.IsNull() ? std::string("-") : method->get_Name()->ToUtf8();
    };
    // Instance is 4, Public 16 and NonPublic 32, the values .NET gives these flags.
    EXPECT_EQ(static_cast<int32_t>(kInstanceAnyAccess), 52);
    EXPECT_EQ(find(counter, "Take", kInstanceAnyAccess, ClassOf<int32_t>()), "Take") << "a private instance method";
    EXPECT_EQ(find(counter, "Shared", kInstanceAnyAccess, ClassOf<int32_t>()), "-") << "static methods are not instance ones";
    EXPECT_EQ(find(counter, "Take", BindingFlags::Instance | BindingFlags::Public, ClassOf<int32_t>()), "-");
    EXPECT_EQ(find(counter, "Add", kInstanceAnyAccess, ClassOf<float>()), "-") << "parameter types match exactly";
    EXPECT_EQ(find(sub, "Add", kInstanceAnyAccess, ClassOf<int32_t>()), "Add") << "public methods of a base";
    EXPECT_EQ(find(sub, "Take", kInstanceAnyAccess, ClassOf<int32_t>()), "-") << "private methods of a base are not seen";
    // Type objects can be compared by pointer, because a class hands out the same one each time.
    EXPECT_EQ(GetBaseType(sub), counter);

    struct Case {
        Class* klass;
        bool primitive;
    };
    // IntPtr counts as primitive like the numbers, bool and char; String is an ordinary class
    // here.
    for (Case c : {Case{ClassOf<int32_t>(), true}, Case{ClassOf<float>(), true}, Case{ClassOf<bool>(), true},
                   Case{ClassOf<char16_t>(), true}, Case{IntPtrClass(), true}, Case{String::StaticClass(), false},
                   Case{Object::StaticClass(), false}, Case{Counter::StaticClass(), false}})
        EXPECT_EQ(IsPrimitive(c.klass->GetSystemType()), c.primitive) << c.klass->GetFullName();
}

TEST(BindingTest, TypesByAssemblyQualifiedNamesWithoutThrowing) {
    RegisterReflectionLibrary();
    Object* counter = Counter::StaticClass()->GetSystemType();
    // The image is registered as "BindingTests.dll", but its assembly name drops the extension.
    // The lookups below accept both spellings, and also no assembly at all.
    EXPECT_EQ(GetAssemblyQualifiedName(counter)->ToUtf8(),
              "Game.Counter, BindingTests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(GetTypeByName(GetAssemblyQualifiedName(counter)), counter);
    EXPECT_EQ(GetTypeByName(S("Game.Counter, BindingTests.dll")), counter);
    EXPECT_EQ(GetTypeByName(S("Game.Counter")), counter);
    // Naming an assembly limits the search to it, so System.String is not found in BindingTests
    // although the class exists. A trailing comma with nothing behind it fails too, rather than
    // counting as no assembly.
    for (const char* missing : {"Game.Counter, OtherAssembly", "System.String, BindingTests", "", ",", " , ,", "Game.",
                                "Game.Counter,"})
        EXPECT_EQ(GetTypeByName(S(missing)), nullptr) << missing;
    EXPECT_EQ(GetTypeByName(Ref<String>()), nullptr);
}

TEST(BindingTest, DelegatesFromRegisteredMethodsCheckTheSignature) {
    using IntAction = Delegate<void(int32_t)>;
    Ref<Counter> counter = New<Counter>();
    const Method* add = Counter::StaticClass()->FindMethod("Add");
    Ref<IntAction> action = IntAction::FromRegisteredMethod(counter, add);
    action->Invoke(5);
    action->Invoke(2);
    EXPECT_EQ(counter->m_Total, 7);
    EXPECT_TRUE(action->HasCallableTarget());
    EXPECT_TRUE(IntAction::FromRegisteredMethod(counter, add)->Equals(action.Get())) << "same target and method";
    EXPECT_FALSE(IntAction::FromRegisteredMethod(New<Counter>(), add)->Equals(action.Get()));

    // What the method throws leaves the delegate's Invoke.
    Ref<IntAction> failing = IntAction::FromRegisteredMethod(counter, Counter::StaticClass()->FindMethod("Fail"));
    // Unlike MethodInfo::Invoke, a delegate does not wrap the exception in
    // TargetInvocationException.
    EXPECT_MANAGED_THROW(failing->Invoke(1), InvalidOperationException);

    // A static method ignores the target.
    Counter::s_Shared = 0;
    IntAction::FromRegisteredMethod({}, Counter::StaticClass()->FindMethod("Shared"))->Invoke(3);
    EXPECT_EQ(Counter::s_Shared, 3);

    using FloatAction = Delegate<void(float)>;
    EXPECT_MANAGED_THROW(FloatAction::FromRegisteredMethod(counter, add), ArgumentException) << "parameter types differ";
    EXPECT_MANAGED_THROW(Delegate<void()>::FromRegisteredMethod(counter, add), ArgumentException) << "parameter count";
    EXPECT_MANAGED_THROW(IntAction::FromRegisteredMethod({}, add), ArgumentException) << "an instance method needs a target";
    EXPECT_MANAGED_THROW(IntAction::FromRegisteredMethod(Ref<Object>(S("text")), add), ArgumentException) << "of its class";
    // One class for each delegate parameter. The check then compares int32_t with Add's parameter
    // instead of the float in the delegate's C++ signature, which was refused above.
    const Class* asInt[] = {ClassOf<int32_t>()};
    EXPECT_NO_THROW(FloatAction::FromRegisteredMethod(counter, add, asInt)) << "explicit classes replace the C++ types";
}

TEST(BindingTest, GenericInstancesFromTheOpenDefinitionWithTheirConstructors) {
    RegisterReflectionLibrary();
    Object* definition = HolderDefinition()->GetSystemType();
    EXPECT_TRUE(IsGenericTypeDefinition(HolderDefinition()));
    EXPECT_EQ(GetTypeByName(S("Game.Holder`1, BindingTests")), definition) << "the definition is found by name";

    // A registered value-type instance.
    Object* ofInt = MakeGenericType(definition, Types({ClassOf<int32_t>()}));
    EXPECT_EQ(ofInt, Holder<int32_t>::StaticClass()->GetSystemType());
    Ref<ConstructorInfo> intConstructor = GetConstructor(ofInt, Types({ClassOf<int32_t>()}));
    ASSERT_FALSE(intConstructor.IsNull());
    // The box is unpacked into Create's T parameter, so 42 ends up in m_Value.
    Ref<Object> made = intConstructor->Invoke(Values({Box<int32_t>(42)}));
    EXPECT_EQ(As<Holder<int32_t>>(made)->m_Value, 42);

    // Reference types share one body, which carries the class it was built as.
    Object* ofString = MakeGenericType(definition, Types({String::StaticClass()}));
    Object* ofCounter = MakeGenericType(definition, Types({Counter::StaticClass()}));
    EXPECT_NE(ofString, ofCounter);
    EXPECT_EQ(MakeGenericType(definition, Types({String::StaticClass()})), ofString) << "made once";
    // The instance remembers its type argument even though its body only knows System.Object.
    EXPECT_EQ(Class::FromSystemType(ofCounter)->GetGenericArguments(), std::vector<Class*>{Counter::StaticClass()});
    EXPECT_TRUE(GetConstructor(ofCounter, Types({Object::StaticClass(), String::StaticClass()})).IsNull())
        << "the body's System.Object parameter reads as the type argument";
    Ref<ConstructorInfo> constructor = GetConstructor(ofCounter, Types({Counter::StaticClass(), String::StaticClass()}));
    ASSERT_FALSE(constructor.IsNull());
    Ref<Counter> value = New<Counter>();
    Ref<Object> holder = constructor->Invoke(Values({value, S("label")}));
    EXPECT_EQ(holder->GetClass(), Class::FromSystemType(ofCounter));
    // The object is an instance of the shared body as well as of its built class, which is why the
    // As<SharedHolder> below succeeds.
    EXPECT_TRUE(holder->IsInstanceOf(SharedHolder::StaticClass()));
    EXPECT_EQ(As<SharedHolder>(holder)->m_Value.Get(), value.Get());

    // m_Value could hold any object, but arguments are checked against the type argument, so a
    // string is refused for Counter before the factory runs.
    EXPECT_MANAGED_THROW(constructor->Invoke(Values({S("not a counter"), S("label")})), ArgumentException);
    EXPECT_MANAGED_THROW(constructor->Invoke(Values({value})), ArgumentException);
    EXPECT_MANAGED_THROW(constructor->Invoke(Values({value, {}})), TargetInvocationException) << "the factory's own error";
    EXPECT_MANAGED_THROW(MakeGenericType(definition, Types({ClassOf<float>()})), ArgumentException) << "no such instance";
    EXPECT_MANAGED_THROW(MakeGenericType(definition, Types({})), ArgumentException);
    // A class that is not an open definition is a wrong operation, not a wrong argument, hence the
    // other exception type.
    EXPECT_MANAGED_THROW(MakeGenericType(Counter::StaticClass()->GetSystemType(), Types({ClassOf<int32_t>()})),
                         InvalidOperationException);
}
}  // namespace bindingtest
