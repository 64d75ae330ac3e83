// The small scene behaviours over materials, resources and gizmos: the colour override's own
// material copy, the keyed silhouette's black, the shared material sets' single copy, and the
// direction gizmo's strokes. Gizmo lines are recorded by a stand-in for the engine's line call,
// registered for the whole process before any script asks it (the script side keeps the first
// function it finds).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game/Menus/KeyedSilhouette.h"
#include "Game/Services/DirectionGizmo.h"
#include "Game/Services/MaterialColorOverride.h"
#include "Game/Services/SharedMaterialSets.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Tests/RenderingAssetsTest.h"

namespace scenebehaviourassetstests
{
using managed::Ref;
using managed::String;
namespace ze = ZelvoEngine;

// Tests four scene behaviours by the objects they leave behind: material copies and their colours,
// an instantiated prefab and drawn lines. The material tests put components on quads, call Awake
// or Start by hand and compare the renderer's materials with the source. The shared sets are
// loaded from a prefab entered in the fixture's resource table. The gizmo test reads g_Strokes,
// which RecordLine fills in place of the engine's line call.
struct Stroke
{
    Vector3f from, to;
};
// Shared by the whole process and never emptied by itself, so a test clears it before drawing.
std::vector<Stroke> g_Strokes;
// The points are copied, because the pointers are the caller's and need not outlive the call.
void RecordLine(Vector3f* from, Vector3f* to) { g_Strokes.push_back({*from, *to}); }

// GoogleTest sets up global environments before the first test runs, which puts the registration
// ahead of any script that draws a line.
class LineRecorder : public ::testing::Environment
{
public:
    void SetUp() override
    {
        gametest::StartGameTestEngine();
        // The function is found by this text, so the name and parameter types have to match the
        // script side's call exactly, and RecordLine has to take two vector pointers.
        RegisterInternalCall("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawLine(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&)", &RecordLine);
    }
};
// The initializer registers the environment before main runs the tests. GoogleTest takes ownership
// of the object, so it must not be deleted here.
const ::testing::Environment* const g_LineRecorder = ::testing::AddGlobalTestEnvironment(new LineRecorder);

class MaterialBehaviourTest : public renderingassets::RenderingAssetsTest
{
protected:
    // The shader's white _Color is the baseline: the tests read white as "not touched".
    void SetUp() override
    {
        gametest::StartGameScripts();
        RenderingAssetsTest::SetUp();
        MakeShader(R"(Shader "Game/Tinted" {
            Properties { _Color ("Tint", Color) = (1,1,1,1) }
            SubShader { Pass { Color [_Color] } }
        })");
    }
    // The quads go before the base class clears its assets, and an id without a living object is
    // skipped.
    void TearDown() override
    {
        for (int id : m_GameObjects)
            if (::Object* object = ::Object::IDToPointer(id))
                DestroyObjectHighLevel(object, true);
        RenderingAssetsTest::TearDown();
    }
    Ref<ze::GameObject> NewQuad(const char* name)
    {
        GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform", "MeshRenderer"});
        m_GameObjects.push_back(gameObject.GetInstanceID());
        return managed::Cast<ze::GameObject>(Ref<managed::Object>(ObjectToScriptingWrapper(&gameObject)));
    }
    Ref<ze::Material> NewMaterial()
    {
        Ref<ze::Material> material = ze::Material::Create(ze::Shader::Find(String::FromUtf8("Game/Tinted")));
        KeepID(material->GetInstanceID());
        return material;
    }
    static Ref<String> ColorName() { return String::FromUtf8("_Color"); }
    // Alpha is not compared, so a wrong alpha would pass unnoticed.
    static void ExpectColor(ze::Color actual, ze::Color expected, const char* what)
    {
        EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
        EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
        EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
    }

private:
    std::vector<int> m_GameObjects;
};

// Builds on the resources fixture because the sets are loaded from the resource table. Its
// constructor has installed that table by the time SetUp starts the scripts.
class SharedMaterialSetsTest : public gametest::ResourcesFixture
{
protected:
    void SetUp() override { gametest::StartGameScripts(); }
    // The instance is static, so its copy is destroyed and the pointer cleared, or the next test
    // would start with an old one. This runs before the base destructor removes the resource
    // table.
    void TearDown() override
    {
        if (Game::SharedMaterialSets::instance)
            ze::Object::DestroyImmediate(Game::SharedMaterialSets::instance->get_gameObject().Get());
        Game::SharedMaterialSets::instance = nullptr;
        if (m_Prefab)
            ze::Object::DestroyImmediate(m_Prefab.Get());
    }
    Ref<ze::GameObject> m_Prefab;
    // A game object with the component, listed among the resources at the prefab's path.
    Ref<Game::SharedMaterialSets> StorePrefab()
    {
        Ref<ze::GameObject> prefab = ze::GameObject::Create(String::FromUtf8("SetsPrefab"));
        Ref<Game::SharedMaterialSets> sets = prefab->AddComponent<Game::SharedMaterialSets>();
        m_Prefab = prefab;
        // The key is in lower case, the form StoreText also gives its keys.
        m_Resources->GetContainer().emplace("sharedmaterialsets", prefab->GetInstanceID());
        return sets;
    }
};

TEST_F(MaterialBehaviourTest, AColourOverrideTintsACopyOfItsSourceAndLeavesTheSourceAlone)
{
    Ref<ze::GameObject> quad = NewQuad("Tinted");
    Ref<ze::Material> source = NewMaterial();
    Ref<Game::MaterialColorOverride> tint = quad->AddComponent<Game::MaterialColorOverride>();
    tint->SourceMaterial = source;
    tint->Tint = ze::Color{0.25f, 0.5f, 0.75f, 1};
    // Called once the source and tint are set, since the copy is made from the source here. The
    // copy also becomes the renderer's shared material.
    tint->Awake();
    ASSERT_TRUE(tint->MaterialInstance);
    EXPECT_NE(tint->MaterialInstance->GetInstanceID(), source->GetInstanceID());
    EXPECT_EQ(quad->get_renderer()->get_sharedMaterial()->GetInstanceID(), tint->MaterialInstance->GetInstanceID());
    // The three channels of the tint differ, so mixed-up channels would show in the comparison.
    tint->ApplyTint();
    ExpectColor(tint->MaterialInstance->GetColor(ColorName()), tint->Tint, "the copy");
    ExpectColor(source->GetColor(ColorName()), ze::Color{1, 1, 1, 1}, "the source");

    Ref<ze::GameObject> plain = NewQuad("Plain");
    Ref<Game::MaterialColorOverride> idle = plain->AddComponent<Game::MaterialColorOverride>();
    // Without a source, Awake and ApplyTint both have to return without a copy and without
    // failing.
    idle->Awake();
    idle->ApplyTint();
    EXPECT_FALSE(idle->MaterialInstance) << "no source, no copy";
}

TEST_F(MaterialBehaviourTest, AKeyedSilhouetteWithoutAKeyTurnsItsOwnMaterialBlack)
{
    for (const char* key : {"", "owned"})
    {
        Ref<ze::GameObject> quad = NewQuad(key);
        Ref<ze::Material> shared = NewMaterial();
        quad->get_renderer()->set_sharedMaterial(shared);
        Ref<Game::KeyedSilhouette> silhouette = quad->AddComponent<Game::KeyedSilhouette>();
        silhouette->key = String::FromUtf8(key);
        silhouette->Start();
        const bool black = *key == 0;
        // Reads the renderer's own material, not the shared one, so the black is looked for on the
        // copy while the shared material has to stay white in both passes.
        Ref<ze::Material> own = managed::Cast<ze::Material>(quad->get_renderer()->get_material());
        ExpectColor(own->GetColor(ColorName()), black ? ze::Color{0, 0, 0, 1} : ze::Color{1, 1, 1, 1}, key);
        ExpectColor(shared->GetColor(ColorName()), ze::Color{1, 1, 1, 1}, "the shared material stays");
    }
}

TEST_F(SharedMaterialSetsTest, TheSetsAreInstantiatedOnceAndAgainAfterTheCopyIsDestroyed)
{
    // The failed attempt is not remembered: the same call succeeds once the prefab has been
    // stored.
    EXPECT_FALSE(Game::SharedMaterialSets::GetInstance()) << "no prefab, no sets";
    Ref<Game::SharedMaterialSets> prefab = StorePrefab();
    EXPECT_EQ(Game::SharedMaterialSets::LoadFromPrefab().Get(), prefab.Get()) << "the prefab's own component";
    Ref<Game::SharedMaterialSets> first = Game::SharedMaterialSets::GetInstance();
    ASSERT_TRUE(first);
    EXPECT_NE(first.Get(), prefab.Get()) << "a copy of the prefab";
    EXPECT_EQ(Game::SharedMaterialSets::GetInstance().Get(), first.Get()) << "instantiated once";
    // Destroys the copy but leaves the static instance alone, so GetInstance has to notice by
    // itself that its object is gone. Holding `first` keeps the old wrapper alive, so the new one
    // cannot reuse its address and the pointer comparison stays meaningful.
    ze::Object::DestroyImmediate(first->get_gameObject().Get());
    Ref<Game::SharedMaterialSets> second = Game::SharedMaterialSets::GetInstance();
    ASSERT_TRUE(second);
    EXPECT_NE(second.Get(), first.Get()) << "a destroyed copy is made again";
}

TEST(DirectionGizmoTest, AnArrowIsARayWithTwoHeadStrokesAndAZeroDirectionDrawsNothing)
{
    g_Strokes.clear();
    Game::DirectionGizmo::DrawArrow(ze::Vector3{1, 2, 3}, ze::Vector3{0, 0, 0});
    EXPECT_TRUE(g_Strokes.empty());

    // The arrow runs from (1, 2, 3) along (2, 0, 0), so its tip is at (3, 2, 3) and the first
    // stroke goes from x 1 to x 3.
    Game::DirectionGizmo::DrawArrow(ze::Vector3{1, 2, 3}, ze::Vector3{2, 0, 0});
    ASSERT_EQ(g_Strokes.size(), 3u);
    EXPECT_FLOAT_EQ(g_Strokes[0].from.x, 1);
    EXPECT_FLOAT_EQ(g_Strokes[0].to.x, 3);
    // The head strokes start at the tip and point back, 210 degrees either way, 0.35 long.
    const float along = 2 * 0.35f * std::cos(210.0f * 3.14159265f / 180.0f);
    // The leading 2 is the direction's length, so the head grows with the arrow: along is about
    // 0.7 * -0.866 = -0.606 and across 0.7 * -0.5 = -0.35.
    const float across = 2 * 0.35f * std::sin(210.0f * 3.14159265f / 180.0f);
    // Starts at 1 because stroke 0 is the shaft.
    for (size_t i = 1; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(g_Strokes[i].from.x, 3) << i;
        EXPECT_NEAR(g_Strokes[i].to.x - 3, along, 1e-5f) << i;
        // Compares sizes only, so either head stroke may come first; the check after the loop
        // makes sure that they lie on opposite sides.
        EXPECT_NEAR(std::fabs(g_Strokes[i].to.y - 2), std::fabs(across), 1e-5f) << i;
        EXPECT_FLOAT_EQ(g_Strokes[i].to.z, 3) << i;
    }
    EXPECT_NEAR(g_Strokes[1].to.y - 2, -(g_Strokes[2].to.y - 2), 1e-5f) << "one stroke to each side";
}

}  // namespace scenebehaviourassetstests
