/*
 * Starts the parts of the engine that the animation tests use and gives each test a small scene
 * with its own clock. StartAnimationTestsOnce does the start-up a single time per process, and
 * both SetUp and NewObject go through it, so a test may create objects in any order. The fixture
 * installs one shared clock as the game's time source, resets it, builds Root/Arm/Hand, and takes
 * all of it down again. UpdateAt then drives the Animation component, and the two curve helpers
 * supply keys whose interpolated values are easy to predict.
 */
#include "Runtime/Animation/Tests/AnimationTestEnvironment.h"

#include <cstdarg>

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/SpriteRenderer/SpriteRenderer.h"
#include "Runtime/Textures/Sprite.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace animationtests
{
namespace
{
// The handler is registered for MotionUserProbe's class ID, which is what makes the downcast
// valid. The count goes up before the callback runs, so onReceive already sees the current message
// in received.
void ReceiveModifiedMotion(Object* receiver, int, MessageData&)
{
    auto& probe = *static_cast<MotionUserProbe*>(receiver);
    ++probe.received;
    if (probe.onReceive)
        probe.onReceive(probe);
}

void RegisterProbeClass()
{
    // The probe names this class as its base, so the base is registered first.
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(MotionUserProbe::kClassID, kNamedObjectClassID, "MotionUserProbe", sizeof(MotionUserProbe),
                          ProduceObject<MotionUserProbe>, false);
}

void InitializeProbeClass()
{
    RegisterMessageHandler(MotionUserProbe::kClassID, kOnDidModifyMotion, ReceiveModifiedMotion, 0);
}
}  // namespace

void StartAnimationTestsOnce()
{
    // The static's initializer runs the lambda on the first call only; later calls find s_Started
    // set and do nothing.
    static const bool s_Started = [] {
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterClassCallbacks(MotionUserProbe::kClassID, RegisterProbeClass, InitializeProbeClass, nullptr, nullptr);
        GetAnimationEngineModule().registerClasses();
        RegisterCameraClasses();
        RegisterMeshClasses();
        RegisterSkinnedMeshRendererClass();
        RegisterMeshRendererClass();
        RegisterShaderAndMaterialClasses();
        RegisterSpriteRendererClass();
        RegisterSpriteClass();
        GetAnimationEngineModule().registerInternalCalls();
        RegisterScriptingCalls();
        StartScriptingEngineOnce();
        CreateScriptManager({"ZelvoEngine.dll"});
        return true;
    }();
    (void)s_Started;
}
}  // namespace animationtests

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameTimeSource.h"

namespace animationtests
{
namespace
{
// A clock that moves only when a test sets it; the frame count stays 0 however often the component
// is updated.
class TestClock : public GameTimeSource
{
public:
    double GetCurTime() const override { return time; }
    int GetFrameCount() const override { return 0; }
    double time = 0.0;
};

// A function-local static outlives every fixture, so the pointer that SetUp hands to
// SetGameTimeSource stays valid between tests.
TestClock& Clock()
{
    static TestClock s_Clock;
    return s_Clock;
}
}  // namespace

void SetTestTime(double seconds)
{
    Clock().time = seconds;
}

void AnimationTest::SetUp()
{
    StartAnimationTestsOnce();
    SetGameTimeSource(&Clock());
    // The clock is shared by all tests and would otherwise still show the time at which the
    // previous one stopped.
    SetTestTime(0.0);
    m_Root = &CreateGameObjectWithComponents("Root", {"Transform", "Animation"});
    GameObject& arm = CreateGameObjectWithComponents("Arm", {"Transform"});
    GameObject& hand = CreateGameObjectWithComponents("Hand", {"Transform"});
    static_cast<Transform*>(arm.QueryTransform())->SetParent(&Root(), Transform::kLocalPositionStays);
    static_cast<Transform*>(hand.QueryTransform())
        ->SetParent(static_cast<Transform*>(arm.QueryTransform()), Transform::kLocalPositionStays);
    m_Animation = static_cast<Animation*>(m_Root->QueryComponentExactClass(kAnimationClassID));
}

void AnimationTest::TearDown()
{
    // The scene goes before the clips, so the component is gone by the time the clips it was given
    // are destroyed.
    DestroyGameObjectHierarchy(*m_Root);
    for (int clipID : m_ClipIDs)
        if (Object* clip = Object::IDToPointer(clipID))
            DestroySingleObject(clip);
    m_ClipIDs.clear();
    SetGameTimeSource(nullptr);
}

AnimationClip& AnimationTest::NewClip(const std::string& name)
{
    AnimationClip* clip = NewObject<AnimationClip>();
    clip->SetName(name.c_str());
    m_ClipIDs.push_back(clip->GetInstanceID());
    return *clip;
}

void AnimationTest::UpdateAt(double seconds)
{
    // The clock and the argument get the same value, so states that read the time source agree
    // with the update.
    SetTestTime(seconds);
    m_Animation->UpdateAnimation(seconds);
}

AnimationCurveVec3 LinearVectorCurve(float t0, const Vector3f& v0, float t1, const Vector3f& v1)
{
    // The times must differ, since their distance is the divisor. From 0 at t0 = 1 to 4 at t1 = 3
    // the slope is 4 / 2 = 2 per second.
    const Vector3f slope = (v1 - v0) * (1.0f / (t1 - t0));
    AnimationCurveVec3 curve;
    AnimationCurveVec3::KeyframeType a(t0, v0), b(t1, v1);
    a.inSlope = a.outSlope = b.inSlope = b.outSlope = slope;
    curve.AddKey(a);
    curve.AddKey(b);
    return curve;
}

AnimationCurve LinearFloatCurve(float t0, float v0, float t1, float v1)
{
    const float slope = (v1 - v0) / (t1 - t0);
    AnimationCurve curve;
    AnimationCurve::KeyframeType a(t0, v0), b(t1, v1);
    a.inSlope = a.outSlope = b.inSlope = b.outSlope = slope;
    curve.AddKey(a);
    curve.AddKey(b);
    return curve;
}
}  // namespace animationtests
