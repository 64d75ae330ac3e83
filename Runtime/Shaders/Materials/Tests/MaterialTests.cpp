// Materials: render queues, per-renderer copies, colours in a linear project,
// what survives a change of shader, copies, saving, pass set-up and the
// bookkeeping of the hashes.

#include <cmath>
#include <cstring>

#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Shaders/Materials/Tests/MaterialTestEnvironment.h"
#include "Runtime/Shaders/Tests/LinearColorSpaceScope.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Textures/Texture2D.h"

namespace materialtest
{
using Tintforge::GetPropertyID;

// Each test builds a material on the five-property shader below, changes it through its setters,
// and compares the places a value can live: the saved properties, the property sheet and what the
// getters return. The fixture extends the shared environment, so the error shader, script mapper
// and recording device exist before a test body runs. MakeMaterial and MakeShader register what
// they make for destruction, while objects made through Material or Object calls have to pass
// through Keep. Many expected numbers come from this text: queue 3000 from the Transparent tag,
// gloss 0.25, and two passes in one subshader.
const char* const kPropertiesShader = R"(Shader "Test/Properties" {
    Properties {
        _Color ("Main Color", Color) = (1,0.5,0.25,1)
        _Offset ("Offset", Vector) = (1,2,3,4)
        _Gloss ("Gloss", Float) = 0.25
        _SrcFactor ("Source", Float) = 1
        _MainTex ("Base", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue"="Transparent" "RenderType"="Glass" }
        Pass { Blend [_SrcFactor] Zero Color [_Color] SetTexture [_MainTex] { combine texture * primary } }
        Pass { Color (0,0,0,1) }
    }
})";

// Shares only _Gloss with the first shader and declares 0.5 for it instead of 0.25, so a read
// after the switch tells a kept saved value from a fresh default.
const char* const kOtherShader = R"(Shader "Test/Other" {
    Properties { _Gloss ("Gloss", Float) = 0.5 }
    SubShader { Pass { Color (1,1,1,1) } }
})";

class MaterialObjectTest : public MaterialTest
{
protected:
    void SetUp() override
    {
        MaterialTest::SetUp();
        shader = MakeShader(kPropertiesShader);
        // A text that failed to parse would leave the error shader's runtime in place, and the
        // values expected below would be compared with the wrong shader. A fatal failure here
        // keeps the test body from running.
        ASSERT_TRUE(shader->IsSupported());
    }
    Shader* shader = nullptr;
};

// A custom queue of zero or more wins; a negative one means the shader's own queue is used.
TEST_F(MaterialObjectTest, RenderQueueRules)
{
    // No shader is given here, so the queue comes from the error shader until SetShader binds a
    // real one.
    Material* material = Keep(Material::CreateFromCode());
    EXPECT_EQ(material->GetCustomRenderQueue(), -1);
    EXPECT_EQ(material->GetRenderQueue(), errorShader->GetRuntimeShader()->queue);
    material->SetShader(shader);
    EXPECT_EQ(material->GetRenderQueue(), 3000);
    struct Case
    {
        int custom;
        int expected;
    };
    // Zero is a real queue and gives 0, while -5 and -1 both give the shader's 3000. The 1999 case
    // shows that a custom queue may also lie below the shader's.
    for (const Case& c : { Case{ 3000, 3000 }, Case{ 0, 0 }, Case{ -5, 3000 }, Case{ -1, 3000 }, Case{ 1999, 1999 } })
    {
        material->SetCustomRenderQueue(c.custom);
        EXPECT_EQ(material->GetRenderQueue(), c.expected) << c.custom;
    }
    EXPECT_EQ(material->GetTag("RenderType", false, "none"), "Glass");
    EXPECT_EQ(material->GetTag("Missing", true, "none"), "none");
    EXPECT_EQ(material->GetPassCount(), 2);
}

TEST_F(MaterialObjectTest, PerRendererCopies)
{
    Material* wood = MakeMaterial(*shader);
    wood->SetName("Wood");
    wood->SetCustomRenderQueue(2500);
    wood->SetShaderKeywords({ "MY_WOOD_KEYWORD" });
    // The owner is passed as a plain Object, so two materials can serve as renderers; the test
    // reads only their instance IDs.
    Object* rendererA = Keep(Material::CreateFromCode());
    Object* rendererB = Keep(Material::CreateFromCode());

    Material* copyA = Keep(Material::GetInstantiatedMaterial(wood, rendererA, false));
    ASSERT_NE(copyA, wood);
    EXPECT_STREQ(copyA->GetName(), "Wood (Instance)");
    EXPECT_EQ(copyA->GetOwnerRenderer(), rendererA->GetInstanceID());
    EXPECT_EQ(copyA->GetCustomRenderQueue(), 2500);
    EXPECT_EQ(copyA->GetShaderKeywords(), wood->GetShaderKeywords());
    EXPECT_EQ(copyA->GetShaderKeywordSet(), wood->GetShaderKeywordSet());
    // The renderer that already owns the copy gets the same object back. It is not passed to Keep
    // again, which would register its ID twice for destruction.
    EXPECT_EQ(Material::GetInstantiatedMaterial(copyA, rendererA, false), copyA);
    // Another owner forces a new copy even of a material that is itself a copy, and the suffix is
    // appended once more.
    Material* copyB = Keep(Material::GetInstantiatedMaterial(copyA, rendererB, true));
    EXPECT_STREQ(copyB->GetName(), "Wood (Instance) (Instance)");

    // The copy's sheet is its own.
    copyA->SetFloat(GetPropertyID("_Gloss"), 0.9f);
    EXPECT_EQ(wood->GetFloat(GetPropertyID("_Gloss")), 0.25f);
    EXPECT_EQ(copyA->GetFloat(GetPropertyID("_Gloss")), 0.9f);
}

// A property declared as Color is converted on its way into the sheet and converted back by
// GetColor; the saved value stays as it was given.
TEST_F(MaterialObjectTest, ColoursAreLinearInTheSheetOnly)
{
    Material* material = MakeMaterial(*shader);
    LinearColorSpaceScope linear;
    const FastPropertyName color = GetPropertyID("_Color");
    const FastPropertyName offset = GetPropertyID("_Offset");
    material->SetColor(color, ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(*material->GetSavedProperties().FindColor(color), ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
    // The sRGB curve takes 0.5 to ((0.5 + 0.055) / 1.055)^2.4, about 0.214. Alpha is not converted
    // and stays 0.5.
    EXPECT_NEAR(material->GetProperties()->GetVector(color).x, 0.214f, 0.001f);
    EXPECT_EQ(material->GetProperties()->GetVector(color).w, 0.5f);
    const ColorRGBA back = material->GetColor(color);
    EXPECT_NEAR(back.r, 0.5f, 0.001f);
    EXPECT_EQ(back.a, 0.5f);
    // _Offset is declared as Vector, so the same numbers reach the sheet unconverted.
    material->SetColor(offset, ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(material->GetProperties()->GetVector(offset).x, 0.5f);
    // Above 1 the expected curve is a plain power: 2^2.4 is about 5.28, where the sRGB formula
    // would give about 4.95.
    material->SetColorComponent(color, 0, 2.0f);
    EXPECT_FLOAT_EQ(material->GetProperties()->GetVector(color).x, std::pow(2.0f, 2.4f));
}

TEST_F(MaterialObjectTest, WhatSurvivesShaderChangesAndCopies)
{
    Material* material = MakeMaterial(*shader);
    const FastPropertyName undeclared = GetPropertyID("_Undeclared");
    material->SetFloat(undeclared, 7.0f);
    EXPECT_EQ(material->GetFloat(undeclared), 7.0f);
    Shader* other = MakeShader(kOtherShader);
    material->SetShader(other);
    EXPECT_FALSE(material->HasProperty(undeclared));
    // Saved values of the first shader stay; the new shader's declared value keeps the saved one.
    EXPECT_EQ(material->GetFloat(GetPropertyID("_Gloss")), 0.25f);

    // Null keeps the sheet; the shader then reads as the error shader.
    Material* unbound = MakeMaterial(*shader);
    const Tintforge::PropertySheet* sheet = unbound->GetProperties();
    unbound->SetShader(nullptr);
    EXPECT_EQ(unbound->GetProperties(), sheet);
    EXPECT_EQ(unbound->GetShader(), errorShader);

    // Without a resolving shader a texture reaches only the saved entry.
    Texture2D* texture = Keep(static_cast<Texture2D*>(
        Object::CreateByClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    const FastPropertyName mainTex = GetPropertyID("_MainTex");
    unbound->SetTexture(mainTex, texture);
    EXPECT_EQ(unbound->GetSavedProperties().FindTexEnv(mainTex)->texture, texture->GetInstanceID());
    // The entry still exists in the kept sheet and only lacks an attached texture, so it is
    // checked for null before the next line dereferences it.
    ASSERT_NE(unbound->GetProperties()->GetTexEnv(mainTex), nullptr);
    EXPECT_EQ(unbound->GetProperties()->GetTexEnv(mainTex)->GetAttachedTexture(), nullptr);

    // Copies take saved values, not keywords or the queue.
    Material* source = MakeMaterial(*shader);
    source->SetShaderKeywords({ "COPY_KEYWORD" });
    source->SetCustomRenderQueue(1234);
    source->SetFloat(GetPropertyID("_Gloss"), 0.75f);
    // Unlike GetInstantiatedMaterial, which carries keywords and queue over, CreateCopy leaves the
    // queue at -1, the value of a material with none set.
    Material* copy = Keep(Material::CreateCopy(*source, 0));
    EXPECT_EQ(copy->GetFloat(GetPropertyID("_Gloss")), 0.75f);
    EXPECT_TRUE(copy->GetShaderKeywords().empty());
    EXPECT_EQ(copy->GetCustomRenderQueue(), -1);
}

TEST_F(MaterialObjectTest, SavingWithoutASheetWritesTheShaderDefaults)
{
    Material* material = MakeMaterial(*shader);
    // Sheet and saved values both have to go: either could supply the 0.25 itself, and the test
    // would not show that the write took it from the shader.
    material->ReleasePropertySheet();
    material->GetSavedProperties().Clear();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*material, bytes, 0));
    // A second material is read into, so the values found in it can only come from the bytes.
    Material* read = Keep(static_cast<Material*>(
        Object::CreateByClassID(kMaterialClassID, 0, kMemShader, kCreateObjectDefault)));
    ASSERT_TRUE(ReadObjectFromVector(*read, bytes, 0));
    ASSERT_NE(read->GetSavedProperties().FindFloat(GetPropertyID("_Gloss")), nullptr);
    EXPECT_EQ(*read->GetSavedProperties().FindFloat(GetPropertyID("_Gloss")), 0.25f);
    EXPECT_NE(read->GetSavedProperties().FindColor(GetPropertyID("_Color")), nullptr);
    EXPECT_EQ(read->GetShaderInstanceID(), shader->GetInstanceID());
}

TEST_F(MaterialObjectTest, SetPassRestoresKeywordsAndRefusesBadIndices)
{
    Material* material = MakeMaterial(*shader);
    material->SetShaderKeywords({ "SETPASS_KEYWORD" });
    // The global set must not be empty: against an empty one, a SetPass that cleared the keywords
    // instead of restoring them would pass as well.
    ShaderKeywordSet global;
    global.Enable(GetShaderKeywordIndex("GLOBAL_KEYWORD"));
    GetGlobalShaderKeywords() = global;
    EXPECT_NE(material->SetPass(0, 0), nullptr);
    EXPECT_EQ(GetGlobalShaderKeywords(), global);
    struct Case
    {
        int pass;
        int subShader;
    };
    // The shader has only subshader 0 with passes 0 and 1, so pass 2 and subshader 1 are the first
    // indices past the end.
    for (const Case& c : { Case{ 2, 0 }, Case{ -1, 0 }, Case{ 0, 1 }, Case{ 0, -1 }, Case{ 100000, 0 } })
    {
        EXPECT_EQ(material->SetPass(c.pass, c.subShader), nullptr) << c.pass << " " << c.subShader;
        EXPECT_EQ(material->SetPassWithShader(c.pass, errorShader, c.subShader), nullptr) << c.pass;
        // Null has two causes here: subshaders 1 and -1 do not exist, and subshader 0 has no pass
        // tagged ShadowCaster.
        EXPECT_EQ(material->SetShadowCasterPass(c.subShader), nullptr);
    }
    EXPECT_EQ(GetGlobalShaderKeywords(), global);
}

TEST_F(MaterialObjectTest, OnlyStatePropertiesRecomputeTheHashes)
{
    Material* material = MakeMaterial(*shader);
    // Making the material may already have computed hashes, so the count is compared with this
    // starting value and not with zero.
    const int before = material->GetHashRecomputeCount();
    const int32_t key = material->GetStateKey();
    // A real change from 0.25 to 0.5, but no pass names _Gloss in its state, so the count stands
    // still.
    material->SetFloat(GetPropertyID("_Gloss"), 0.5f);
    EXPECT_EQ(material->GetHashRecomputeCount(), before);
    // The first pass blends with [_SrcFactor], so going from 1 to 5 changes render state: one
    // recomputation and a different key.
    material->SetFloat(GetPropertyID("_SrcFactor"), 5.0f);
    EXPECT_EQ(material->GetHashRecomputeCount(), before + 1);
    EXPECT_NE(material->GetStateKey(), key);
}
}
