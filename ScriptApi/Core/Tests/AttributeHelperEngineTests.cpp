/*
 * Checks what AttributeHelperEngine reads from the attributes of small script classes: which class
 * forbids a second instance, which components are required and whether a class is an editor
 * script. The test classes have no members of their own; one macro declares their inheritance and
 * another registers them, with the attributes added in the registration bodies. The tests pass
 * type objects in and compare the returned ones by address. A last test looks up two attribute
 * classes by name in the engine's assembly.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "ScriptApi/Core/AttributeHelperEngine.h"
#include "ScriptApi/Core/ComponentClasses.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/ScriptApiCore.h"

using ZelvoEngine::AttributeHelperEngine;
using ZelvoEngine::Camera;
using ZelvoEngine::Collider;
using ZelvoEngine::DisallowMultipleInclusionAttribute;
using ZelvoEngine::EditorScriptAttribute;
using ZelvoEngine::MonoBehaviour;
using ZelvoEngine::Renderer;
using ZelvoEngine::RequiredComponentsAttribute;

namespace attributehelpertests_detail
{
#define ATTRIBUTE_TEST_CLASS(Name, Base) \
    class Name : public Base             \
    {                                    \
        MANAGED_CLASS(Name, Base)        \
    };
ATTRIBUTE_TEST_CLASS(Plain, MonoBehaviour)
ATTRIBUTE_TEST_CLASS(SingleBase, MonoBehaviour)
ATTRIBUTE_TEST_CLASS(SingleDerived, SingleBase)
ATTRIBUTE_TEST_CLASS(NeedsCamera, MonoBehaviour)
ATTRIBUTE_TEST_CLASS(NeedsCameraDeeper, Plain)
ATTRIBUTE_TEST_CLASS(NeedsMore, NeedsCamera)
ATTRIBUTE_TEST_CLASS(NeedsTwice, MonoBehaviour)
ATTRIBUTE_TEST_CLASS(EditorBase, MonoBehaviour)
ATTRIBUTE_TEST_CLASS(EditorDerived, EditorBase)
#undef ATTRIBUTE_TEST_CLASS

managed::Ref<managed::Object> Required(managed::Object* a, managed::Object* b = nullptr)
{
    // An omitted second type goes in as null. The list test expects three entries for one such
    // attribute, so the unset places must stay visible as nulls.
    return managed::New<RequiredComponentsAttribute>(a, b);
}

std::vector<managed::Object*> Types(const managed::Ref<managed::Array<managed::Ref<managed::Object>>>& array)
{
    // Turns the references into raw pointers so that EXPECT_EQ can compare whole lists by
    // identity. Null entries are kept as nullptr, since their number and place are part of the
    // expected result.
    std::vector<managed::Object*> types;
    for (const managed::Ref<managed::Object>& type : *array)
        types.push_back(type.Get());
    return types;
}
}  // namespace attributehelpertests_detail

using namespace attributehelpertests_detail;
using managed::TypeObjectOf;

#define ATTRIBUTE_TEST_REGISTER(Name) MANAGED_REGISTER(attributehelpertests_detail::Name, "AttributeTests.dll", "Tests", #Name)
ATTRIBUTE_TEST_REGISTER(Plain) {}
ATTRIBUTE_TEST_REGISTER(SingleBase) { builder.Attribute(managed::New<DisallowMultipleInclusionAttribute>()); }
// The base carries the attribute as well, so the result shows whether the search stops at the
// nearest marked class or goes on to the most basic one.
ATTRIBUTE_TEST_REGISTER(SingleDerived) { builder.Attribute(managed::New<DisallowMultipleInclusionAttribute>()); }
ATTRIBUTE_TEST_REGISTER(NeedsCamera) { builder.Attribute(Required(TypeObjectOf<Camera>())); }
// The same attribute as NeedsCamera, but with Plain between this class and MonoBehaviour. Depth is
// the one difference between the two cases.
ATTRIBUTE_TEST_REGISTER(NeedsCameraDeeper) { builder.Attribute(Required(TypeObjectOf<Camera>())); }
// Neither type repeats the base's Camera, so the order of the result tells which class was read
// first.
ATTRIBUTE_TEST_REGISTER(NeedsMore) { builder.Attribute(Required(TypeObjectOf<Collider>(), TypeObjectOf<Renderer>())); }
ATTRIBUTE_TEST_REGISTER(NeedsTwice)
{
    builder.Attribute(Required(TypeObjectOf<Camera>()));
    builder.Attribute(Required(TypeObjectOf<Collider>()));
}
ATTRIBUTE_TEST_REGISTER(EditorBase) { builder.Attribute(managed::New<EditorScriptAttribute>()); }
// Has no attribute of its own, so a positive answer for it can come only from EditorBase.
ATTRIBUTE_TEST_REGISTER(EditorDerived) {}
#undef ATTRIBUTE_TEST_REGISTER

TEST(AttributeHelperEngineTest, TheMostBasicClassDisallowingASecondInstanceIsFound)
{
    // Both SingleDerived and SingleBase are marked; the base must win even though the search
    // starts at the derived class.
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeObjectOf<SingleDerived>()).Get(),
              TypeObjectOf<SingleBase>());
    EXPECT_TRUE(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeObjectOf<Plain>()).IsNull());
    EXPECT_TRUE(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(nullptr).IsNull());
}

TEST(AttributeHelperEngineTest, RequiredComponentsKeepEmptyEntriesOnlyForOneAttributeRightBelowTheBase)
{
    managed::Object* camera = TypeObjectOf<Camera>();
    managed::Object* collider = TypeObjectOf<Collider>();
    managed::Object* renderer = TypeObjectOf<Renderer>();
    struct Case
    {
        managed::Object* klass;
        std::vector<managed::Object*> expected;
    };
    // One attribute directly below MonoBehaviour gives its three places unchanged: camera, null,
    // null. With Plain in between, or with two attributes on one class, the nulls are dropped, so
    // NeedsCameraDeeper gives one entry and NeedsTwice two.
    const Case cases[] = {
        {TypeObjectOf<NeedsCamera>(), {camera, nullptr, nullptr}},
        {TypeObjectOf<NeedsCameraDeeper>(), {camera}},
        // Nearest class first; the base's one attribute no longer gives three entries once the list exists.
        {TypeObjectOf<NeedsMore>(), {collider, renderer, camera}},
        {TypeObjectOf<NeedsTwice>(), {camera, collider}},
    };
    for (const Case& c : cases)
    {
        auto required = AttributeHelperEngine::GetRequiredComponents(c.klass);
        // Types dereferences the array, so a null list has to end the test here.
        ASSERT_FALSE(required.IsNull());
        EXPECT_EQ(Types(required), c.expected) << managed::GetTypeName(c.klass)->ToUtf8();
    }
    // Without a required component the answer is null, not an empty array; a null class gives the
    // same.
    EXPECT_TRUE(AttributeHelperEngine::GetRequiredComponents(TypeObjectOf<Plain>()).IsNull());
    EXPECT_TRUE(AttributeHelperEngine::GetRequiredComponents(nullptr).IsNull());
}

TEST(AttributeHelperEngineTest, AnEditorScriptIsMarkedOnItsClassOrABase)
{
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeObjectOf<EditorDerived>()));
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeObjectOf<EditorBase>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeObjectOf<Plain>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeObjectOf<MonoBehaviour>()));
}

TEST(EngineAttributesTest, TheEngineAssemblyHoldsTheAttributesTheScriptingBridgeLooksFor)
{
    managed::Image* engine = OpenEngineAssembly();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->FindClass("ZelvoEngine", "SerializePrivateVariables"),
              ZelvoEngine::SerializePrivateVariables::StaticClass());
    EXPECT_EQ(engine->FindClass("ZelvoEngine", "HideInInspector"), ZelvoEngine::HideInInspector::StaticClass());
}
