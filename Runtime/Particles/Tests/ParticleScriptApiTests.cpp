// The script-level particle system, written in C++ as script code is, through the engine's
// internal calls: the nine calls and the pre-order walk of Play and Stop.

#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"
#include "ScriptApi/Core/ParticleSystem.h"

using namespace particletests;

namespace
{
class ParticleScriptApiTest : public ParticleTest
{
protected:
    // Goes through the scripting wrapper of the engine object, so the tests call the same script
    // class that scripts use. The cast picks the particle system type.
    managed::Ref<ZelvoEngine::ParticleSystem> Script(ParticleSystem& system)
    {
        return managed::Cast<ZelvoEngine::ParticleSystem>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(&system)));
    }
    // Parents through the transforms, since the hierarchy that Play and Stop walk is the transform
    // hierarchy.
    static void Attach(ParticleSystem& child, ParticleSystem& parent)
    {
        auto* childTransform = static_cast<Transform*>(child.GetGameObject().QueryTransform());
        childTransform->SetParent(static_cast<Transform*>(parent.GetGameObject().QueryTransform()));
    }
};

TEST_F(ParticleScriptApiTest, TheInternalCallsReachTheSystem)
{
    ParticleSystem& system = MakeSystem();
    auto script = Script(system);
    ASSERT_TRUE(script);
    EXPECT_FALSE(script->get_isPlaying());
    // Passing false keeps the call to this one system; without an argument its children are
    // included, as the next test shows.
    script->Play(false);
    EXPECT_TRUE(script->get_isPlaying());
    EXPECT_TRUE(system.IsPlaying());
    script->set_time(1.25f);
    EXPECT_EQ(system.GetTime(), 1.25f);
    script->set_enableEmission(false);
    EXPECT_FALSE(system.GetEmissionEnabled());
    script->set_emissionRate(7.0f);
    EXPECT_EQ(system.GetEmissionModule().rate.scalar, 7.0f);
    script->set_startSpeed(3.0f);
    EXPECT_EQ(system.GetInitialModule().startSpeed.scalar, 3.0f);
    script->set_startLifetime(0.0f);
    EXPECT_EQ(system.GetInitialModule().startLifetime.scalar, 0.0f) << "the script setter is not clamped";
    // A direct Emit works although emission was disabled above. The count is read before any frame
    // runs, so the zero lifetime has not yet removed the particles.
    script->Emit(4);
    EXPECT_EQ(system.GetParticleCount(), 4u);
    // Stop ends the emission and leaves the particles alone, so the flag is what to check.
    script->Stop(false);
    EXPECT_TRUE(system.GetRuntimeState().emissionStopped);
}

TEST_F(ParticleScriptApiTest, PlayAndStopWalkTheEffectInPreOrder)
{
    // root -> A (system) -> A1 (system); root -> B (no system) -> C (system).
    ParticleSystem& root = MakeSystem();
    ParticleSystem& a = MakeSystem();
    ParticleSystem& a1 = MakeSystem();
    ParticleSystem& c = MakeSystem();
    GameObject& b = CreateGameObjectWithComponents("B", {"Transform"});
    m_Objects.push_back(&b);
    Attach(a, root);
    Attach(a1, a);
    // B has no particle system, so Attach cannot be used for it and the transforms are linked by
    // hand.
    static_cast<Transform*>(b.QueryTransform())->SetParent(static_cast<Transform*>(root.GetGameObject().QueryTransform()));
    static_cast<Transform*>(c.GetGameObject().QueryTransform())->SetParent(static_cast<Transform*>(b.QueryTransform()));

    Script(root)->Play();
    EXPECT_TRUE(root.IsPlaying());
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(a1.IsPlaying());
    // The walk descends through children that have a system. B has none, so C below it is not
    // reached.
    EXPECT_FALSE(c.IsPlaying()) << "a child without a system hides its subtree";
    // The list follows the walk's order: root, A, A1.
    EXPECT_EQ(ParticleSystem::GetListed(0), &root);
    EXPECT_EQ(ParticleSystem::GetListed(1), &a);
    EXPECT_EQ(ParticleSystem::GetListed(2), &a1);

    // Stops the root alone, so A has to keep emitting.
    Script(root)->Stop(false);
    EXPECT_TRUE(root.GetRuntimeState().emissionStopped);
    EXPECT_FALSE(a.GetRuntimeState().emissionStopped);
    // The root is already stopped, yet the walk must still go on to its children.
    Script(root)->Stop();
    EXPECT_TRUE(a.GetRuntimeState().emissionStopped);
    EXPECT_TRUE(a1.GetRuntimeState().emissionStopped);
}
}  // namespace
