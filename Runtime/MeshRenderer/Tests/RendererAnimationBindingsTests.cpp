// Clips animate a renderer's material slots and its materials' property values; the values go
// into the renderer's own property block, with the materials as the fallback when reading.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/RendererAnimationBindings.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/MeshRenderer/Tests/MeshRendererTestStart.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
// The declared defaults are what the fallback test reads back: green is 0.25 and _Cutoff is 0.75.
// The components of _Color that get animated differ, so a mixed-up component would show.
const char* const kTintShader = R"(Shader "Test/Tint" {
    Properties { _Color ("Tint", Color) = (0.5, 0.25, 1, 1) _Cutoff ("Cut", Float) = 0.75 }
    SubShader { Pass { } }
})";

// Fixture with one mesh renderer and the two registered bindings that animate renderers. A curve
// takes the same path in each test: AttributeFromText() packs its name into a GenericBinding,
// Bind() ties that to the renderer, and the read and write calls use the bound value. The bindings
// belong to the registry and are not freed here.
class RendererAnimationBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        meshrenderertests::StartOnce();
        GameObject& thing = made.Make({"Transform", "MeshRenderer"});
        renderer = static_cast<Renderer*>(thing.QueryComponentDerivedFrom(kRendererClassID));
        slots = GetAnimationBindingRegistry().GetBinding(RendererAnimationBinding::kBindingKind);
        properties = GetAnimationBindingRegistry().GetBinding(RendererMaterialAnimationBinding::kBindingKind);
        // Fatal checks, since a missing binding would otherwise be dereferenced by the tests;
        // gtest skips the test body when SetUp() fails this way.
        ASSERT_NE(slots, nullptr);
        ASSERT_NE(properties, nullptr);
    }
    void TearDown() override
    {
        // Set only by UseLinearColorSpace(), so this also tells whether savedCaps holds anything
        // worth restoring.
        if (playerSettings != nullptr)
        {
            // The context lets go of the manager before it is destroyed, so it is not left
            // pointing at a dead object. Both the context and the device caps outlive the test.
            SetManagerInContext(ManagerContext::kPlayerSettings, nullptr);
            DestroySingleObject(playerSettings);
            GetDeviceCaps() = savedCaps;
        }
    }

    Material* MakeTintMaterial()
    {
        Shader* shader =
            static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        made.push_back(shader->GetInstanceID());
        // The script must be in the shader before the material is made from it, because the
        // material takes its properties from the shader.
        shader->SetScript(kTintShader);
        Material* material = Material::CreateMaterial(*shader, 0);
        made.push_back(material->GetInstanceID());
        return material;
    }

    // Call this at most once per test: a second call would save the already changed caps and lose
    // the first manager, and TearDown() could then restore neither.
    void UseLinearColorSpace()
    {
        savedCaps = GetDeviceCaps();
        GetDeviceCaps().hasSRGB = true;
        playerSettings = CreateManagerFromCode(kPlayerSettingsClassID);
        // The colour space is chosen before the manager goes into the context, so nobody sees it
        // there with another setting.
        static_cast<PlayerSettings*>(playerSettings)->m_ActiveColorSpace = 1;
        SetManagerInContext(ManagerContext::kPlayerSettings, playerSettings);
    }

    // Generates and binds a property curve against the renderer.
    BoundGenericValue BindProperty(const char* name)
    {
        GenericBinding binding;
        // EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function
        // that returns void. After a failure the helper carries on and still returns a value.
        EXPECT_TRUE(properties->AttributeFromText(name, false, binding)) << name;
        BoundGenericValue bound;
        EXPECT_EQ(properties->Bind(*renderer, binding, bound), 100002);
        return bound;
    }

    meshrenderertests::MadeObjects made;
    Renderer* renderer = nullptr;
    const IAnimationBinding* slots = nullptr;
    const IAnimationBinding* properties = nullptr;
    // Null unless the test switched to linear colour.
    Object* playerSettings = nullptr;
    DeviceCaps savedCaps;
};

TEST_F(RendererAnimationBindingsTest, BothBindingsAreRegisteredForTheRendererClass)
{
    // Registry keys pack two numbers into 64 bits: the binding kind in the upper half and the
    // class ID in the lower.
    const auto& keys = GetAnimationBindingRegistry().GetRegisteredKeys();
    // The loop variable is 64 bits wide so that the shift by 32 is defined; as a plain unsigned
    // int the kind would be shifted by its full width.
    for (uint64_t kind : {21u, 22u})
        EXPECT_NE(std::find(keys.begin(), keys.end(), kind << 32 | kRendererClassID), keys.end()) << kind;
}

TEST_F(RendererAnimationBindingsTest, PropertyCurveNamesCarryTypeComponentAndNameHash)
{
    struct Case
    {
        const char* name;
        bool binds;
        uint32_t type, component;
        const char* property;
    };
    // A colour letter gives type 1, a vector letter type 0 and no suffix type 2; the component is
    // the letter's place, so .a is 3 and .z is 2. An unknown letter, two letters or another prefix
    // is refused.
    const Case cases[] = {
        {"material._Color.a", true, 1, 3, "_Color"},     {"material._MainTex_ST.z", true, 0, 2, "_MainTex_ST"},
        {"material._Cutoff", true, 2, 0, "_Cutoff"},      {"material._Color.q", false, 0, 0, ""},
        {"material._Color.rg", false, 0, 0, ""},          {"blendShape.smile", false, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        GenericBinding binding;
        ASSERT_EQ(properties->AttributeFromText(c.name, false, binding), c.binds) << c.name;
        // A refused name leaves no attribute to check, which is why its expected numbers are just
        // zeros.
        if (!c.binds)
            continue;
        // Layout of the 32 bits: type in the top two, component in the next two, name hash in the
        // lower 28. For _Color.a that is 1 << 30 | 3 << 28, or 0x70000000, plus the hash.
        EXPECT_EQ(binding.attribute >> 30, c.type) << c.name;
        EXPECT_EQ(binding.attribute >> 28 & 3, c.component) << c.name;
        // The hash covers the bare property name, without "material." and the suffix, and loses
        // its top four bits to the type and component.
        EXPECT_EQ(binding.attribute & 0x0FFFFFFF, CRC32(c.property) & 0x0FFFFFFF) << c.name;
    }
    GenericBinding binding;
    EXPECT_FALSE(properties->AttributeFromText("material._Cutoff", true, binding)) << "object-reference curve";
}

TEST_F(RendererAnimationBindingsTest, WritingCreatesTheBlockAndChangesItsHash)
{
    // The renderer starts without a block; the first write below creates it.
    ASSERT_EQ(renderer->GetCustomProperties(), nullptr);
    BoundGenericValue cutoff = BindProperty("material._Cutoff");
    properties->WriteFloat(cutoff, 0.25f);
    ASSERT_NE(renderer->GetCustomProperties(), nullptr);
    const uint32_t first = renderer->GetCustomPropertiesHash();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(properties->ReadFloat(cutoff), 0.25f);
    properties->WriteFloat(cutoff, 0.5f);
    // The hash follows the values and not just the set of properties, since here only the number
    // changed.
    EXPECT_NE(renderer->GetCustomPropertiesHash(), first);
    // The same property as a vector now has another shape.
    LogMessageCapture log;
    // Binding does not look at what the block stores, so it succeeds here. The mismatch between
    // float and vector shows up at the write, which logs and leaves the stored 0.5 alone.
    BoundGenericValue asVector = BindProperty("material._Cutoff.x");
    properties->WriteFloat(asVector, 1.0f);
    EXPECT_TRUE(log.Contains("The material property is different from already stored property."));
    EXPECT_EQ(properties->ReadFloat(cutoff), 0.5f);
}

TEST_F(RendererAnimationBindingsTest, AColourInLinearSpaceIsStoredLinearAndReadsBackAsAnimated)
{
    // Must come before the write, because the conversion happens when the value goes into the
    // block.
    UseLinearColorSpace();
    BoundGenericValue red = BindProperty("material._Color.r");
    properties->WriteFloat(red, 0.5f);
    const float* stored = renderer->GetCustomProperties()->FindVector(Tintforge::GetPropertyID("_Color"));
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored[0], GammaToLinearSpace(0.5f), 1e-6f);
    // The same value worked out from the sRGB formula, so the helper is not checked only against
    // itself: 0.5 becomes about 0.214.
    EXPECT_NEAR(stored[0], std::pow((0.5f + 0.055f) / 1.055f, 2.4f), 1e-5f);
    // Reading converts back, so a clip sees the 0.5 it wrote and not the stored 0.214. The wider
    // tolerance allows for both conversions.
    EXPECT_NEAR(properties->ReadFloat(red), 0.5f, 1e-4f);
}

TEST_F(RendererAnimationBindingsTest, PropertiesTheBlockLacksComeFromTheFirstMaterialThatHasThem)
{
    // Bound before the renderer has any material; the values found later show that the materials
    // are looked up when reading, not when binding.
    BoundGenericValue green = BindProperty("material._Color.g");
    BoundGenericValue cutoff = BindProperty("material._Cutoff");
    EXPECT_EQ(properties->ReadFloat(cutoff), 0.0f) << "no materials";
    renderer->SetMaterialCount(2);
    Material* tint = MakeTintMaterial();
    // Slot 0 stays empty, so the search has to pass over it to reach the material in slot 1.
    renderer->SetMaterial(tint->GetInstanceID(), 1);
    EXPECT_FLOAT_EQ(properties->ReadFloat(green), 0.25f);
    EXPECT_FLOAT_EQ(properties->ReadFloat(cutoff), 0.75f);
    // A name no material declares reads 0.
    EXPECT_EQ(properties->ReadFloat(BindProperty("material._Glossiness")), 0.0f);
}

TEST_F(RendererAnimationBindingsTest, MaterialSlotCurvesWriteAndReadOnlySlotsThatExist)
{
    GenericBinding binding;
    // Slots hold object references, so the name is refused when it comes from a float curve. The
    // next three fail on a negative index, a missing index and a name that belongs to the other
    // binding.
    EXPECT_FALSE(slots->AttributeFromText("m_Materials.Array.data[1]", false, binding)) << "float curve";
    EXPECT_FALSE(slots->AttributeFromText("m_Materials.Array.data[-1]", true, binding));
    EXPECT_FALSE(slots->AttributeFromText("m_Materials.Array.data", true, binding));
    EXPECT_FALSE(slots->AttributeFromText("material._Color.r", true, binding));
    Material* tint = MakeTintMaterial();
    renderer->SetMaterialCount(1);
    // The renderer has one slot: 0 exists, 1 does not.
    for (int slot : {0, 1})
    {
        ASSERT_TRUE(slots->AttributeFromText(slot == 0 ? "m_Materials.Array.data[0]" : "m_Materials.Array.data[1]",
                                             true, binding));
        // For this binding the attribute is simply the slot number.
        EXPECT_EQ(binding.attribute, uint32_t(slot));
        BoundGenericValue bound;
        // Binding works for the missing slot as well. Only the write and the read depend on
        // whether it exists: the write has no effect and the read gives 0.
        EXPECT_EQ(slots->Bind(*renderer, binding, bound), kMaterialClassID);
        slots->WriteObjectReference(bound, tint->GetInstanceID());
        EXPECT_EQ(slots->ReadObjectReference(bound), slot == 0 ? tint->GetInstanceID() : 0);
    }
    // The write to slot 1 did not grow the list.
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
}
}  // namespace
