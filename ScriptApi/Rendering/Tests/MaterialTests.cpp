// Shaders and materials through the script classes and the engine's calls.
#include <gtest/gtest.h>

#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/ScriptingCalls/ImmediatePass.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "ScriptApi/Core/ZelvoException.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "ScriptApi/Rendering/Tests/RenderingAssetsTest.h"
#include "TestSupport/ManagedExceptions.h"

namespace materialscripttests
{
using ScriptMaterial = ZelvoEngine::Material;
using ScriptShader = ZelvoEngine::Shader;
using ZelvoEngine::Color;
using ZelvoEngine::Texture2D;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector4;
using managed::Ref;

Ref<managed::String> Text(const char* text) { return managed::String::FromUtf8(text); }

// The tests lean on these details: the Transparent queue for the render queue value, the 0.5 green
// default, and the second pass that needs the soft vegetation option.
const char* const kTwoPassShader = R"(Shader "Test/TwoPass" {
    Properties {
        _Color ("Main Color", Color) = (1,0.5,0.25,1)
        _Gloss ("Gloss", Float) = 0.25
        _MainTex ("Base", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue"="Transparent" }
        Pass { Color [_Color] SetTexture [_MainTex] { combine texture * primary } }
        Pass { Tags { "RequireOptions" = "SoftVegetation" } Color (0,0,0,1) }
    }
})";

// Each test starts with the two-pass shader made and supported. NewMaterial builds script
// materials from it, and Native leads from such a material to its engine object.
class MaterialScriptTest : public renderingassets::RenderingAssetsTest
{
protected:
    void SetUp() override
    {
        RenderingAssetsTest::SetUp();
        shader = MakeShader(kTwoPassShader);
        // An unsupported shader ends the test here, before later checks could fail for an
        // unrelated reason.
        ASSERT_TRUE(shader->IsSupported());
    }

    Ref<ScriptMaterial> NewMaterial()
    {
        // The shader is looked up by name through the script class, which works because SetUp has
        // already made it.
        Ref<ScriptMaterial> material = ScriptMaterial::Create(ScriptShader::Find(Text("Test/TwoPass")));
        KeepID(material->GetInstanceID());
        return material;
    }
    static ::Material& Native(const Ref<ScriptMaterial>& material)
    {
        // The result is dereferenced unchecked, so the material must still be alive.
        return *static_cast<::Material*>(::Object::IDToPointer(material->GetInstanceID()));
    }

    ::Shader* shader = nullptr;
};

TEST_F(MaterialScriptTest, ShadersAreFoundByNameAndPropertyIDsAreStable)
{
    Ref<ScriptShader> found = ScriptShader::Find(Text("Test/TwoPass"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetInstanceID(), shader->GetInstanceID());
    EXPECT_FALSE(ScriptShader::Find(Text("Test/Missing")));
    // A null name gives -1, which stands for no property.
    EXPECT_EQ(ScriptShader::PropertyToID({}), -1);
    // A name not seen before gets an ID of its own, and asking again returns the same one.
    const int32_t id = ScriptShader::PropertyToID(Text("_SomethingNew"));
    EXPECT_NE(id, -1);
    EXPECT_EQ(ScriptShader::PropertyToID(Text("_SomethingNew")), id);
    EXPECT_NE(ScriptShader::PropertyToID(Text("_Other")), id);
}

TEST_F(MaterialScriptTest, PropertiesByNameAndID)
{
    Ref<ScriptMaterial> material = NewMaterial();
    // A new material takes its shader's name.
    EXPECT_EQ(Native(material).GetName(), std::string("Test/TwoPass"));
    // The value comes from the shader's default for the main colour, since nothing has been set
    // yet.
    EXPECT_EQ(material->get_color().g, 0.5f);

    // A vector can be written to a colour property. Its x, y, z and w come back unchanged as r, g,
    // b and a.
    material->SetVector(Text("_Color"), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    const Color color = material->GetColor(Text("_Color"));
    EXPECT_EQ(color.r, 0.1f);
    EXPECT_EQ(color.g, 0.2f);
    EXPECT_EQ(color.b, 0.3f);
    EXPECT_EQ(color.a, 0.4f);
    material->set_color(Color(1, 0, 0, 1));
    // Reading by ID finds what the colour property wrote, so names and IDs reach the same value.
    EXPECT_EQ(material->GetColor(ScriptShader::PropertyToID(Text("_Color"))).r, 1.0f);

    // The property is a float, so the integer 3 is stored as 3.0.
    material->SetInt(Text("_Gloss"), 3);
    EXPECT_EQ(Native(material).GetFloat(FastPropertyName(ScriptShader::PropertyToID(Text("_Gloss")))), 3.0f);
    EXPECT_TRUE(material->HasProperty(Text("_Gloss")));
    EXPECT_FALSE(material->HasProperty(Text("_NotThere")));
    EXPECT_FALSE(material->HasProperty(-1));
    // Unknown names and IDs are no error.
    material->SetFloat(Text("_NotThere"), 2.0f);
    material->SetColor(123456789, Color(1, 1, 1, 1));
    EXPECT_FALSE(material->GetTexture(Text("_NotThere")));

    Ref<Texture2D> texture = Texture2D::Create(4, 4);
    KeepID(texture->GetInstanceID());
    material->set_mainTexture(texture);
    ASSERT_TRUE(material->get_mainTexture());
    // The two references are compared by instance ID, which identifies the engine texture behind
    // them.
    EXPECT_EQ(material->get_mainTexture()->GetInstanceID(), texture->GetInstanceID());
    // Setting null removes the texture. The getter then gives null and not the shader's white
    // default.
    material->SetTexture(Text("_MainTex"), {});
    EXPECT_FALSE(material->get_mainTexture());
}

TEST_F(MaterialScriptTest, TexturePlacementsByName)
{
    Ref<ScriptMaterial> material = NewMaterial();
    // The main texture properties are a shortcut to the placement of _MainTex, so reading by that
    // name gives the same values.
    material->set_mainTextureOffset(Vector2(0.25f, 0.5f));
    material->set_mainTextureScale(Vector2(2, 3));
    const Vector2 offset = material->GetTextureOffset(Text("_MainTex"));
    EXPECT_EQ(offset.x, material->get_mainTextureOffset().x);
    EXPECT_EQ(offset.y, material->get_mainTextureOffset().y);
    EXPECT_EQ(offset.x, 0.25f);
    EXPECT_EQ(material->GetTextureScale(Text("_MainTex")).y, 3.0f);

    // An unknown name and a null name both fall back to the neutral placement, offset 0 and scale
    // 1, without an exception.
    for (const Ref<managed::String>& name : {Text("_NotThere"), Ref<managed::String>()})
    {
        EXPECT_EQ(material->GetTextureOffset(name).x, 0.0f);
        EXPECT_EQ(material->GetTextureOffset(name).y, 0.0f);
        EXPECT_EQ(material->GetTextureScale(name).x, 1.0f);
        EXPECT_EQ(material->GetTextureScale(name).y, 1.0f);
    }
}

TEST_F(MaterialScriptTest, ACopyKeepsItsValuesWhenTheSourceChanges)
{
    Ref<ScriptMaterial> source = NewMaterial();
    source->SetFloat(Text("_Gloss"), 0.75f);
    source->set_color(Color(0, 1, 0, 1));
    Ref<ScriptMaterial> copy = ScriptMaterial::CreateCopy(source);
    KeepID(copy->GetInstanceID());
    // The copy must be a separate engine object, or the checks below would read the source itself.
    ASSERT_NE(copy->GetInstanceID(), source->GetInstanceID());

    // The source turns from green to blue after the copy was made. The copy still has green 1,
    // blue 0 and gloss 0.75.
    source->set_color(Color(0, 0, 1, 1));
    source->SetFloat(Text("_Gloss"), 0.1f);
    EXPECT_EQ(copy->get_color().g, 1.0f);
    EXPECT_EQ(copy->get_color().b, 0.0f);
    EXPECT_EQ(Native(copy).GetFloat(FastPropertyName(ScriptShader::PropertyToID(Text("_Gloss")))), 0.75f);
}

TEST_F(MaterialScriptTest, CreationNeedsALiveShaderOrSource)
{
    EXPECT_MANAGED_THROW(ScriptMaterial::Create({}), managed::NullReferenceException);
    EXPECT_MANAGED_THROW(ScriptMaterial::CreateCopy({}), managed::NullReferenceException);

    Ref<ScriptMaterial> material = NewMaterial();
    // The managed reference outlives the engine material. Using it as a receiver or as a copy
    // source then raises just as null does.
    DestroyObjectHighLevel(&Native(material), false);
    EXPECT_MANAGED_THROW(material->SetFloat(Text("_Gloss"), 1), managed::NullReferenceException);
    EXPECT_MANAGED_THROW(ScriptMaterial::CreateCopy(material), managed::NullReferenceException);
}

TEST_F(MaterialScriptTest, RenderQueueAndShaderChange)
{
    Ref<ScriptMaterial> material = NewMaterial();
    // Without an override the queue comes from the shader's Transparent tag, which is 3000.
    EXPECT_EQ(material->get_renderQueue(), 3000);
    material->set_renderQueue(2100);
    EXPECT_EQ(material->get_renderQueue(), 2100);
    // Setting -1 drops the override of 2100, so the shader's 3000 is back. The queue can then
    // follow the shader change below.
    material->set_renderQueue(-1);
    EXPECT_EQ(material->get_renderQueue(), 3000);

    ::Shader* other = MakeShader(R"(Shader "Test/Other" { SubShader { Pass { Color (1,1,1,1) } } })");
    material->set_shader(ScriptShader::Find(Text("Test/Other")));
    EXPECT_EQ(Native(material).GetShaderInstanceID(), other->GetInstanceID());
    // The new shader has no queue tag, so the default of 2000 applies.
    EXPECT_EQ(material->get_renderQueue(), 2000);
    // A null shader is accepted and leaves the material with shader ID 0.
    material->set_shader({});
    EXPECT_EQ(Native(material).GetShaderInstanceID(), 0);
}

TEST_F(MaterialScriptTest, SetPassChecksTheIndexAndTheRenderOptions)
{
    Ref<ScriptMaterial> material = NewMaterial();
    // With two passes the valid indices are 0 and 1, so these values lie just past each end.
    for (int32_t pass : {2, -1})
    {
        // Clearing in each round keeps the message for index 2 from being taken for the one for
        // -1.
        log.Clear();
        EXPECT_FALSE(material->SetPass(pass));
        EXPECT_TRUE(log.Contains("Trying to access pass " + std::to_string(pass) +
                                 ", but material 'Test/TwoPass' subshader (0) has only 2 valid passes."))
            << pass;
    }

    EXPECT_TRUE(material->SetPass(0));
    // A successful call leaves its shader and channels recorded as the immediate pass.
    EXPECT_EQ(GetImmediatePassShaderID(), shader->GetInstanceID());
    EXPECT_NE(GetImmediatePassChannels(), nullptr);

    // The second pass requires soft vegetation. With it off in the current level the pass is
    // refused silently, unlike a bad index, which logs a message.
    QualitySetting level;
    level.softVegetation = false;
    quality->SetLevels({level});
    quality->SetCurrentIndexUnchecked(0);
    log.Clear();
    EXPECT_FALSE(material->SetPass(1));
    EXPECT_EQ(log.Count(), 0u);
    // The level was handed over as a copy, so changing the local one has no effect until the
    // levels are set again.
    level.softVegetation = true;
    quality->SetLevels({level});
    EXPECT_TRUE(material->SetPass(1));
}
}  // namespace materialscripttests
