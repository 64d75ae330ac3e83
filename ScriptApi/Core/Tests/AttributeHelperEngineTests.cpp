// The engine's questions about script classes: walks from a class towards MonoBehaviour that read
// only the attributes each class declares itself.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/AttributeHelperEngine.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace attributetest {
using namespace ZelvoEngine;
using managed::TypeObjectOf;

// Types that behaviours below ask for.
class Body : public Component { MANAGED_CLASS(Body, Component) };
class Wheel : public Component { MANAGED_CLASS(Wheel, Component) };
class Light : public Component { MANAGED_CLASS(Light, Component) };

// Marked twice in one chain: Vehicle : MonoBehaviour, Car : Vehicle, SportsCar : Car (only Car
// and Vehicle marked; Car also runs in the editor).
class Vehicle : public MonoBehaviour { MANAGED_CLASS(Vehicle, MonoBehaviour) };
class Car : public Vehicle { MANAGED_CLASS(Car, Vehicle) };
class SportsCar : public Car { MANAGED_CLASS(SportsCar, Car) };
class Plain : public MonoBehaviour { MANAGED_CLASS(Plain, MonoBehaviour) };
class PlainChild : public Plain { MANAGED_CLASS(PlainChild, Plain) };
// Two attributes on one class right below MonoBehaviour.
class Lamp : public MonoBehaviour { MANAGED_CLASS(Lamp, MonoBehaviour) };
// Not a behaviour at all: the walk ends at null.
class Helper : public managed::Object { MANAGED_CLASS(Helper, managed::Object) };

managed::Ref<managed::Object> Needs(managed::Object* t0, managed::Object* t1 = nullptr, managed::Object* t2 = nullptr) {
    return managed::New<RequiredComponentsAttribute>(t0, t1, t2);
}
template <class A>
managed::Ref<managed::Object> Mark() { return managed::New<A>(); }
}  // namespace attributetest

MANAGED_REGISTER(attributetest::Body, "AttributeTests", "Game", "Body") {}
MANAGED_REGISTER(attributetest::Wheel, "AttributeTests", "Game", "Wheel") {}
MANAGED_REGISTER(attributetest::Light, "AttributeTests", "Game", "Light") {}
MANAGED_REGISTER(attributetest::Vehicle, "AttributeTests", "Game", "Vehicle")
{
    builder.Attribute(attributetest::Mark<ZelvoEngine::DisallowMultipleInclusionAttribute>());
    builder.Attribute(attributetest::Needs(managed::TypeObjectOf<attributetest::Body>()));
}
MANAGED_REGISTER(attributetest::Car, "AttributeTests", "Game", "Car")
{
    builder.Attribute(attributetest::Mark<ZelvoEngine::DisallowMultipleInclusionAttribute>());
    builder.Attribute(attributetest::Mark<ZelvoEngine::EditorScriptAttribute>());
    builder.Attribute(attributetest::Needs(managed::TypeObjectOf<attributetest::Wheel>(), nullptr, managed::TypeObjectOf<attributetest::Light>()));
}
MANAGED_REGISTER(attributetest::SportsCar, "AttributeTests", "Game", "SportsCar") {}
MANAGED_REGISTER(attributetest::Plain, "AttributeTests", "Game", "Plain") {}
MANAGED_REGISTER(attributetest::PlainChild, "AttributeTests", "Game", "PlainChild")
{
    builder.Attribute(attributetest::Needs(managed::TypeObjectOf<attributetest::Light>()));
}
MANAGED_REGISTER(attributetest::Lamp, "AttributeTests", "Game", "Lamp")
{
    builder.Attribute(attributetest::Needs(managed::TypeObjectOf<attributetest::Light>()));
    builder.Attribute(attributetest::Needs(nullptr, managed::TypeObjectOf<attributetest::Body>()));
}
MANAGED_REGISTER(attributetest::Helper, "AttributeTests", "Game", "Helper")
{
    builder.Attribute(attributetest::Mark<ZelvoEngine::EditorScriptAttribute>());
}

namespace attributetest {

TEST(AttributeHelperEngineTest, TheMostBasicMarkedClassForbidsASecondInstance) {
    struct Case {
        managed::Object* type;
        managed::Object* expected;
    };
    const Case cases[] = {
        {TypeObjectOf<SportsCar>(), TypeObjectOf<Vehicle>()},
        {TypeObjectOf<Car>(), TypeObjectOf<Vehicle>()},
        {TypeObjectOf<Vehicle>(), TypeObjectOf<Vehicle>()},
        {TypeObjectOf<PlainChild>(), nullptr},
        {TypeObjectOf<MonoBehaviour>(), nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(c.type).Get(), c.expected);
}

TEST(AttributeHelperEngineTest, RequiredComponentsKeepTheThreeEntriesOnlyForOneAttributeRightBelowTheBase) {
    auto types = [](managed::Object* klass) {
        std::vector<managed::Object*> found;
        auto array = AttributeHelperEngine::GetRequiredComponents(klass);
        if (array.IsNull()) return std::optional<std::vector<managed::Object*>>();
        for (int32_t i = 0; i < array->GetLength(); ++i) found.push_back((*array)[i].Get());
        return std::optional(found);
    };
    using Types = std::vector<managed::Object*>;
    EXPECT_EQ(types(TypeObjectOf<Vehicle>()), Types({TypeObjectOf<attributetest::Body>(), nullptr, nullptr}));
    EXPECT_EQ(types(TypeObjectOf<PlainChild>()), Types({TypeObjectOf<attributetest::Light>()})) << "one level deeper";
    // Nearest class first; its nulls left out.
    EXPECT_EQ(types(TypeObjectOf<Car>()), Types({TypeObjectOf<attributetest::Wheel>(), managed::TypeObjectOf<attributetest::Light>(), managed::TypeObjectOf<attributetest::Body>()}));
    EXPECT_EQ(types(TypeObjectOf<SportsCar>()), types(TypeObjectOf<Car>()));
    EXPECT_EQ(types(TypeObjectOf<Lamp>()), Types({TypeObjectOf<attributetest::Light>(), managed::TypeObjectOf<attributetest::Body>()}));
    EXPECT_EQ(types(TypeObjectOf<Plain>()), std::nullopt);
    EXPECT_EQ(types(TypeObjectOf<MonoBehaviour>()), std::nullopt);
    EXPECT_EQ(types(nullptr), std::nullopt);
}

TEST(AttributeHelperEngineTest, EditorScriptsAreFoundUpToButNotIncludingTheBase) {
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeObjectOf<Car>()));
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeObjectOf<SportsCar>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeObjectOf<Vehicle>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeObjectOf<MonoBehaviour>()));
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeObjectOf<Helper>())) << "a walk that ends at null";
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(nullptr));
}

TEST(AttributeHelperEngineTest, TheEngineFindsTheMethodsByName) {
    managed::Class* helper = managed::Image::Find(kEngineImage)->FindClass("ZelvoEngine", "AttributeHelperEngine");
    ASSERT_NE(helper, nullptr);
    for (const char* name : {"GetRequiredComponents", "GetParentTypeDisallowingMultipleInclusion", "CheckIsEditorScript"})
        EXPECT_NE(helper->FindMethod(name, 1), nullptr) << name;
}
}  // namespace attributetest
