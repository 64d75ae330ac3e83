/*
 * Registers a small set of game-like classes, then reads, writes, calls and creates them through
 * reflection, comparing each result with the C++ object behind it. Player carries the fields,
 * properties and methods, and Champion shows inheritance and overriding. Greeter and LoudGreeter
 * carry attributes and the methods for InvokeMember, and Shape is the class that cannot be
 * created. Names go in as managed strings made by S, and argument or type lists as object arrays
 * made by Arguments. Only the first test calls RegisterReflectionLibrary; the others use the
 * registered classes directly.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "TestSupport/ManagedExceptions.h"

namespace reflectiontest {
using namespace managed;

// A value type, so reading a Point field through reflection gives a boxed copy and not a view of
// the field.
struct Point {
    MANAGED_VALUE_TYPE(Point)
    float x;
    float y;
};

class Player : public Object {
    MANAGED_CLASS(Player, Object)
public:
    int32_t m_Score = 0;
    Point m_Position{};
    Ref<String> m_Name;
    static inline int32_t s_Count = 0;

    // The script-level constructor. It runs after the member initialisers, so a new Player starts
    // with a score of 100, not 0.
    void Construct() { m_Score = 100; }
    // Reflection has no separate property record to register: this getter and the setter below
    // form the property "Health" by their get_ and set_ names.
    int32_t get_Health() const { return m_Health; }
    void set_Health(int32_t value) {
        // Checked before the write, so a refused value leaves m_Health as it was.
        if (value < 0) Throw<ArgumentOutOfRangeException>("health");
        m_Health = value;
    }
    // Has no set_Level beside it, which makes Level a read-only property: get_CanWrite is false
    // and SetValue throws ArgumentException.
    int32_t get_Level() const { return 7; }
    int32_t AddScore(int32_t points) { return m_Score += points; }
    // The sum of the two coordinate differences, not a geometric distance. From a new player at
    // (0, 0) to (4, 6) it gives 4 + 6 = 10, an exact float the test can compare directly.
    float Distance(Point to) { return to.x - m_Position.x + to.y - m_Position.y; }
    virtual Ref<String> Describe() { return String::FromUtf8("player"); }

private:
    int32_t m_Health = 10;
};

class Champion : public Player {
    MANAGED_CLASS(Champion, Player)
public:
    Ref<String> Describe() override { return String::FromUtf8("champion"); }
};

// Attributes attached in registration order, and methods that InvokeMember finds by name.
class Marker : public Attribute {
    MANAGED_CLASS(Marker, Attribute)
public:
    // Has to be spelled out, because declaring the constructor with an id removes the implicit
    // default one.
    Marker() = default;
    explicit Marker(int32_t id) : m_Id(id) {}
    int32_t m_Id = 0;
};

// A second attribute class without data, there to show that a search for Marker passes over other
// kinds.
class Note : public Attribute {
    MANAGED_CLASS(Note, Attribute)
};

class Greeter : public Object {
    MANAGED_CLASS(Greeter, Object)
public:
    virtual Ref<String> Hello() { return String::FromUtf8("hello"); }
    // The two Say overloads share a name and a parameter count, so only the class of the argument
    // can choose between them.
    Ref<String> Say(Ref<String> text) { return text; }
    Ref<String> Say(int32_t number) { return String::FromUtf8(number == 2 ? "two" : "a number"); }
    static int32_t Twice(int32_t value) { return value * 2; }
    void Fail() { Throw<InvalidOperationException>("failed on purpose"); }
};

// Overrides Hello only; Say, Twice and Fail are found on it through its base.
class LoudGreeter : public Greeter {
    MANAGED_CLASS(LoudGreeter, Greeter)
public:
    Ref<String> Hello() override { return String::FromUtf8("HELLO"); }
};

// The pure virtual method makes the class abstract, so no instance can be made. Reflection lists
// no constructor for it, and CreateInstance throws MissingMethodException.
class Shape : public Object {
    MANAGED_CLASS(Shape, Object)
public:
    virtual float Area() = 0;
};

constexpr const char* kImage = "ReflectionTests";
}  // namespace reflectiontest

MANAGED_REGISTER(reflectiontest::Point, reflectiontest::kImage, "Game", "Point")
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
}

MANAGED_REGISTER(reflectiontest::Player, reflectiontest::kImage, "Game", "Player")
{
    MANAGED_FIELD(m_Score);
    MANAGED_FIELD(m_Position);
    MANAGED_FIELD(m_Name);
    // Hidden from the default lookup by this mark; a search needs NonPublic to find it.
    MANAGED_FIELD(m_Health).Private();
    MANAGED_STATIC_FIELD(s_Count);
    MANAGED_METHOD(get_Health);
    MANAGED_METHOD(set_Health);
    MANAGED_METHOD(get_Level);
    MANAGED_METHOD(AddScore);
    MANAGED_METHOD(Distance);
    MANAGED_METHOD(Describe).Virtual();
}
MANAGED_REGISTER(reflectiontest::Champion, reflectiontest::kImage, "Game", "Champion") { MANAGED_METHOD(Describe).Virtual(); }
MANAGED_REGISTER(reflectiontest::Shape, reflectiontest::kImage, "Game", "Shape") {}
MANAGED_REGISTER(reflectiontest::Marker, reflectiontest::kImage, "Game", "Marker") { MANAGED_FIELD(m_Id); }
MANAGED_REGISTER(reflectiontest::Note, reflectiontest::kImage, "Game", "Note") {}
MANAGED_REGISTER(reflectiontest::Greeter, reflectiontest::kImage, "Game", "Greeter")
{
    // The order of these three calls is tested: attributes come back as they were attached, with
    // the Note between the two Markers.
    builder.Attribute(managed::New<reflectiontest::Marker>(1));
    builder.Attribute(managed::New<reflectiontest::Note>());
    builder.Attribute(managed::New<reflectiontest::Marker>(2));
    MANAGED_METHOD(Hello).Virtual();
    // An overloaded name has no single address in C++, so each Say is registered with its exact
    // member pointer type.
    MANAGED_METHOD_OVERLOAD(Say, managed::Ref<managed::String> (Self::*)(managed::Ref<managed::String>));
    MANAGED_METHOD_OVERLOAD(Say, managed::Ref<managed::String> (Self::*)(int32_t));
    MANAGED_METHOD(Twice);
    MANAGED_METHOD(Fail);
}
MANAGED_REGISTER(reflectiontest::LoudGreeter, reflectiontest::kImage, "Game", "LoudGreeter")
{
    builder.Attribute(managed::New<reflectiontest::Marker>(3));
    MANAGED_METHOD(Hello).Virtual();
}

using namespace managed;
using reflectiontest::Champion;
using reflectiontest::Player;
using reflectiontest::Point;

namespace reflectiontest {
Ref<String> S(const char* text) { return String::FromUtf8(text); }
Object* TypeOfPlayer() { return Player::StaticClass()->GetSystemType(); }

// Serves for both call arguments and parameter type lists, since a System.Type is an object like
// the others.
Ref<Array<Ref<Object>>> Arguments(std::initializer_list<Ref<Object>> values) {
    Ref<Array<Ref<Object>>> array = Array<Ref<Object>>::New(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (const Ref<Object>& value : values) array->Data()[i++] = value;
    return array;
}
}  // namespace reflectiontest
using namespace reflectiontest;

TEST(ReflectionTest, TypesByNameInAnImageThenTheClassLibrary) {
    RegisterReflectionLibrary();
    EXPECT_EQ(FindClassByName("Game.Player", Image::Get(kImage)), Player::StaticClass());
    EXPECT_EQ(FindClassByName("System.String", Image::Get(kImage)), String::StaticClass()) << "falls back to the class library";
    // No image is given here, and an unknown name still gives null rather than an exception.
    EXPECT_EQ(FindClassByName("Game.Nothing"), nullptr);
    EXPECT_EQ(GetTypeByName(S("Game.Champion")), Champion::StaticClass()->GetSystemType());
    EXPECT_EQ(GetTypeByName(S("No.Such")), nullptr);
    EXPECT_EQ(GetTypeFullName(TypeOfPlayer())->ToUtf8(), "Game.Player");
    EXPECT_TRUE(IsAssignableFrom(TypeOfPlayer(), Champion::StaticClass()->GetSystemType()));
    EXPECT_FALSE(IsAssignableFrom(Champion::StaticClass()->GetSystemType(), TypeOfPlayer()));

    const Method* getType = RuntimeType::StaticClass()->FindMethod("GetType", 1);
    ASSERT_NE(getType, nullptr) << "registered on System.Type";
    // Keeps the string referenced while the argument array below holds only a bare pointer to it.
    Ref<String> name = S("Game.Player");
    void* arguments[] = {name.Get()};
    Ref<Exception> exception;
    // GetType is static, so the call has no target.
    EXPECT_EQ(Invoke(getType, nullptr, arguments, &exception).Get(), TypeOfPlayer());
}

TEST(ReflectionTest, FieldsReadAndWriteByName) {
    Ref<Player> player = New<Player>();
    struct Case {
        const char* name;
        BindingFlags flags;
        bool found;
    };
    // By default a lookup sees public members, instance and static, and compares names with case.
    // Flags passed by the caller replace that default instead of adding to it, so Public with
    // Instance no longer finds s_Count.
    const Case lookups[] = {
        {"m_Score", kDefaultLookup, true},
        {"m_Health", kDefaultLookup, false},  // private needs NonPublic
        {"m_Health", BindingFlags::NonPublic | BindingFlags::Instance, true},
        {"M_SCORE", kDefaultLookup, false},
        {"M_SCORE", kDefaultLookup | BindingFlags::IgnoreCase, true},
        {"s_Count", BindingFlags::Public | BindingFlags::Instance, false},
        {"s_Count", BindingFlags::Public | BindingFlags::Static, true},
        {"missing", kDefaultLookup, false},
    };
    for (const Case& c : lookups) EXPECT_EQ(GetField(TypeOfPlayer(), S(c.name), c.flags).IsNull(), !c.found) << c.name;

    Ref<FieldInfo> score = GetField(TypeOfPlayer(), S("m_Score"));
    score->SetValue(player.Get(), Box<int32_t>(42).Get());
    EXPECT_EQ(player->m_Score, 42);
    EXPECT_EQ(Unbox<int32_t>(score->GetValue(player.Get()).Get()), 42);

    Ref<FieldInfo> name = GetField(TypeOfPlayer(), S("m_Name"));
    name->SetValue(player.Get(), S("Ann").Get());
    EXPECT_EQ(player->m_Name->ToUtf8(), "Ann");
    EXPECT_EQ(Cast<String>(name->GetValue(player.Get()))->ToUtf8(), "Ann");

    // A value type is copied out, changed, and written back.
    Ref<FieldInfo> position = GetField(TypeOfPlayer(), S("m_Position"));
    Ref<Object> boxed = position->GetValue(player.Get());
    // The receiver is the box itself, so this changes x inside the copy; the player sees it only
    // after the whole Point is written back.
    GetField(Point::StaticClass()->GetSystemType(), S("x"))->SetValue(boxed.Get(), Box(3.5f).Get());
    EXPECT_EQ(player->m_Position.x, 0.0f) << "the box is a copy";
    position->SetValue(player.Get(), boxed.Get());
    EXPECT_EQ(player->m_Position.x, 3.5f);
    position->SetValue(player.Get(), nullptr);
    EXPECT_EQ(player->m_Position.x, 0.0f) << "null writes the zero value";

    Ref<FieldInfo> health = GetField(TypeOfPlayer(), S("m_Health"), BindingFlags::NonPublic | BindingFlags::Instance);
    EXPECT_EQ(Unbox<int32_t>(health->GetValue(player.Get()).Get()), 10);
    // A static field needs no receiver, so null is accepted here, while the instance field below
    // throws TargetException for it.
    GetField(TypeOfPlayer(), S("s_Count"))->SetValue(nullptr, Box<int32_t>(5).Get());
    EXPECT_EQ(Player::s_Count, 5);
    Ref<Champion> champion = New<Champion>();
    score->SetValue(champion.Get(), Box<int32_t>(9).Get());
    EXPECT_EQ(champion->m_Score, 9) << "inherited field on a derived object";

    EXPECT_MANAGED_THROW(score->GetValue(nullptr), TargetException);
    EXPECT_MANAGED_THROW(score->GetValue(S("not a player").Get()), ArgumentException);
    // No numeric conversion takes place: a boxed float is refused for an int32_t field rather than
    // cut down to 1.
    EXPECT_MANAGED_THROW(score->SetValue(player.Get(), Box(1.5f).Get()), ArgumentException);
    EXPECT_MANAGED_THROW(name->SetValue(player.Get(), Box<int32_t>(1).Get()), ArgumentException);
}

TEST(ReflectionTest, PropertiesMethodsAndConstructors) {
    Ref<Player> player = New<Player>();
    // The property name is the accessor's name without its get_ or set_ prefix.
    Ref<PropertyInfo> health = GetProperty(TypeOfPlayer(), S("Health"));
    ASSERT_FALSE(health.IsNull());
    EXPECT_TRUE(health->get_CanWrite());
    health->SetValue(player.Get(), Box<int32_t>(55).Get());
    EXPECT_EQ(Unbox<int32_t>(health->GetValue(player.Get()).Get()), 55);
    Ref<PropertyInfo> level = GetProperty(TypeOfPlayer(), S("Level"));
    EXPECT_FALSE(level->get_CanWrite());
    EXPECT_MANAGED_THROW(level->SetValue(player.Get(), Box<int32_t>(1).Get()), ArgumentException);
    EXPECT_TRUE(GetProperty(TypeOfPlayer(), S("Mana")).IsNull());
    // -1 makes set_Health throw ArgumentOutOfRangeException, but the caller sees the wrapper's
    // class.
    Class* thrown = testsupport::ThrownClass([&] { health->SetValue(player.Get(), Box<int32_t>(-1).Get()); });
    EXPECT_EQ(thrown, TargetInvocationException::StaticClass()) << "the setter's exception arrives wrapped";

    Ref<Array<Ref<Object>>> types = Arguments({Ref<Object>(ClassOf<int32_t>()->GetSystemType())});
    Ref<MethodInfo> addScore = GetMethod(TypeOfPlayer(), S("AddScore"), types);
    ASSERT_FALSE(addScore.IsNull());
    // Construct set the score to 100 and the call adds 5. The int32_t result comes back boxed,
    // hence the Unbox.
    EXPECT_EQ(Unbox<int32_t>(addScore->Invoke(player.Get(), Arguments({Box<int32_t>(5)})).Get()), 105) << "constructed with 100";
    // No overload takes a float, and the lookup answers with a null Ref instead of throwing.
    EXPECT_TRUE(GetMethod(TypeOfPlayer(), S("AddScore"), Arguments({Ref<Object>(ClassOf<float>()->GetSystemType())})).IsNull());
    EXPECT_MANAGED_THROW(addScore->Invoke(player.Get(), Arguments({})), ArgumentException) << "count mismatch";
    EXPECT_MANAGED_THROW(addScore->Invoke(player.Get(), Arguments({S("x")})), ArgumentException);
    Point to{4, 6};
    EXPECT_EQ(Unbox<float>(GetMethod(TypeOfPlayer(), S("Distance"))->Invoke(player.Get(), Arguments({Box(to)})).Get()), 10.0f);
    Ref<MethodInfo> describe = GetMethod(TypeOfPlayer(), S("Describe"));
    // The method was looked up on Player, yet the Champion's override runs. The empty braces pass
    // a null argument array, which is enough for a method without parameters.
    EXPECT_EQ(Cast<String>(describe->Invoke(New<Champion>().Get(), {}))->ToUtf8(), "champion") << "virtual dispatch";

    Ref<Array<Ref<ConstructorInfo>>> constructors = GetConstructors(TypeOfPlayer());
    ASSERT_EQ(constructors->GetLength(), 1);
    Ref<Player> made = Cast<Player>((*constructors)[0]->Invoke({}));
    EXPECT_EQ(made->m_Score, 100) << "the script constructor runs";
    // CreateInstance runs Construct as well, so both ways of creating a Player give the same
    // starting state.
    EXPECT_EQ(Cast<Player>(CreateInstance(TypeOfPlayer()))->m_Score, 100);
    EXPECT_EQ(GetConstructors(reflectiontest::Shape::StaticClass()->GetSystemType())->GetLength(), 0);
    EXPECT_MANAGED_THROW(CreateInstance(reflectiontest::Shape::StaticClass()->GetSystemType()), MissingMethodException);
}

TEST(ReflectionTest, CustomAttributesDeclaredOnOneClassOrInherited) {
    using reflectiontest::LoudGreeter;
    Object* loud = LoudGreeter::StaticClass()->GetSystemType();
    Object* marker = reflectiontest::Marker::StaticClass()->GetSystemType();
    // The cast to Marker is unchecked, so this may only be given arrays that were filtered by
    // Marker.
    auto ids = [](const Ref<Array<Ref<Object>>>& attributes) {
        std::vector<int32_t> found;
        for (const Ref<Object>& attribute : *attributes) found.push_back(static_cast<reflectiontest::Marker*>(attribute.Get())->m_Id);
        return found;
    };
    EXPECT_EQ(ids(GetCustomAttributes(loud, marker, false)), (std::vector<int32_t>{3}));
    // The class's own attributes come first, then those of its base in their order: 3 from
    // LoudGreeter, then 1 and 2 from Greeter.
    EXPECT_EQ(ids(GetCustomAttributes(loud, marker, true)), (std::vector<int32_t>{3, 1, 2}));
    Object* greeter = reflectiontest::Greeter::StaticClass()->GetSystemType();
    EXPECT_EQ(ids(GetCustomAttributes(greeter, marker, false)), (std::vector<int32_t>{1, 2})) << "registration order";
    // The filter also accepts derived classes, so asking for Attribute returns both Markers and
    // the Note.
    EXPECT_EQ(GetCustomAttributes(greeter, Attribute::StaticClass()->GetSystemType(), false)->GetLength(), 3);
    // Nothing found gives an empty array, not null, so callers can loop over it without a check.
    EXPECT_EQ(GetCustomAttributes(TypeOfPlayer(), marker, true)->GetLength(), 0);
    EXPECT_MANAGED_THROW(GetCustomAttributes(greeter, nullptr, false), ArgumentNullException);

    EXPECT_EQ(GetBaseType(loud), greeter);
    EXPECT_EQ(GetBaseType(greeter), Object::StaticClass()->GetSystemType());
    // The walk up the bases ends at System.Object, whose base is null.
    EXPECT_EQ(GetBaseType(Object::StaticClass()->GetSystemType()), nullptr);
}

TEST(ReflectionTest, InvokeMemberCallsMethodsByNameWithTheirArguments) {
    using reflectiontest::Greeter;
    using reflectiontest::LoudGreeter;
    // InvokeMethod is 0x100, NonPublic 0x20, Public 0x10 and Instance 0x4, together 0x134. With
    // Static, 0x8, in place of Instance the sum is 0x138.
    const auto instance = BindingFlags::InvokeMethod | BindingFlags::Public | BindingFlags::NonPublic | BindingFlags::Instance;
    const auto statics = BindingFlags::InvokeMethod | BindingFlags::Public | BindingFlags::NonPublic | BindingFlags::Static;
    EXPECT_EQ(static_cast<int32_t>(instance), 0x134);
    EXPECT_EQ(static_cast<int32_t>(statics), 0x138);
    Ref<LoudGreeter> loud = New<LoudGreeter>();
    Object* type = loud->GetClass()->GetSystemType();

    // The cast is unchecked, so this is only for calls known to return a string.
    auto text = [](const Ref<Object>& result) { return static_cast<String*>(result.Get())->ToUtf8(); };
    EXPECT_EQ(text(InvokeMember(type, S("Hello"), instance, nullptr, loud.Get(), {})), "HELLO") << "the override runs";
    EXPECT_EQ(text(InvokeMember(type, S("Say"), instance, nullptr, loud.Get(), Arguments({S("hi")}))), "hi");
    EXPECT_EQ(text(InvokeMember(type, S("Say"), instance, nullptr, loud.Get(), Arguments({Box<int32_t>(2)}))), "two")
        << "the overload whose parameter takes the argument";
    EXPECT_EQ(Unbox<int32_t>(InvokeMember(type, S("Twice"), statics, nullptr, nullptr, Arguments({Box<int32_t>(21)})).Get()), 42);

    EXPECT_MANAGED_THROW(InvokeMember(type, S("Twice"), instance, nullptr, loud.Get(), Arguments({Box<int32_t>(1)})),
                         MissingMethodException) << "a static method is not an instance member";
    EXPECT_MANAGED_THROW(InvokeMember(type, S("Hello"), statics, nullptr, nullptr, {}), MissingMethodException);
    // InvokeMember takes the arguments as part of the search, so an extra one means that no method
    // matches. MethodInfo::Invoke already has its method and throws ArgumentException for a wrong
    // count.
    EXPECT_MANAGED_THROW(InvokeMember(type, S("Hello"), instance, nullptr, loud.Get(), Arguments({S("extra")})),
                         MissingMethodException);
    // Hello is found, and only then is the receiver missed, so this is TargetException and not
    // MissingMethodException.
    EXPECT_MANAGED_THROW(InvokeMember(type, S("Hello"), instance, nullptr, nullptr, {}), TargetException);
    // Without InvokeMethod the flags do not say what to do with the member, and the call is
    // refused even though Hello exists.
    EXPECT_MANAGED_THROW(InvokeMember(type, S("Hello"), BindingFlags::Public | BindingFlags::Instance, nullptr, loud.Get(), {}),
                         ArgumentException);
    try {
        InvokeMember(type, S("Fail"), instance, nullptr, loud.Get(), {});
        // Reached only if the call returns normally; without it the test would pass when nothing
        // is thrown.
        ADD_FAILURE() << "no exception";
    } catch (const ManagedException& thrown) {
        EXPECT_EQ(thrown.GetException()->GetClass(), TargetInvocationException::StaticClass());
        // The wrapper keeps the original exception as its inner one, so the method's own message
        // is still there.
        EXPECT_EQ(thrown.GetException()->get_InnerException()->get_Message()->ToUtf8(), "failed on purpose");
    }
}
