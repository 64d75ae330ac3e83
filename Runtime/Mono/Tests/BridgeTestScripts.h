#pragma once
// Script classes of the bridge tests (assembly "BridgeTestScripts.dll"). They record what the
// engine calls as "<class>.<method>" in bridgetest::Events().
#include <cstdint>

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/ScriptableObject.h"

namespace bridgetest
{
inline constexpr const char* kBridgeTestAssembly = "BridgeTestScripts.dll";

managed::Image* OpenBridgeTestAssembly();

class Recorder : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Recorder, ZelvoEngine::MonoBehaviour)
public:
    void Awake();
    void OnEnable();
    void Start();
    void Update();
    void OnDisable();
    void OnDestroy();
    void OnApplicationPause(bool paused);
    void OnControllerColliderHit(managed::Ref<Recorder> hit);

    void TakeFloat(float value);
    void TakeDouble(double value);
    void TakeInt(int32_t value);
    void TakeString(managed::Ref<managed::String> value);
    void TakeTwo(int32_t a, int32_t b);
    managed::Ref<managed::Object> ReturnsSomething();
    // Yields null `steps` times, recording each step.
    managed::IEnumerator Steps(int32_t steps);
    // Yields another coroutine (started by the caller) and records when it resumes.
    managed::IEnumerator WaitFor(managed::Ref<ZelvoEngine::Coroutine> other);
    managed::IEnumerator Finishes();
    managed::IEnumerator StopsAllFromInside();

    // When set, Awake throws.
    static bool s_ThrowInAwake;
};

// Start as a coroutine, and an Update that throws.
class CoroutineStarter : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CoroutineStarter, ZelvoEngine::MonoBehaviour)
public:
    managed::IEnumerator Start();
};

class Asset : public ZelvoEngine::ScriptableObject
{
    MANAGED_CLASS(Asset, ZelvoEngine::ScriptableObject)
public:
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
};

class AbstractScript : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AbstractScript, ZelvoEngine::MonoBehaviour)
public:
    virtual void Act() = 0;
};

class Plain : public managed::Object
{
    MANAGED_CLASS(Plain, managed::Object)
};

// Methods the script method cache must refuse or accept.
class Checked : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Checked, ZelvoEngine::MonoBehaviour)
public:
    managed::IEnumerator Update();
    managed::IEnumerator Start();
    void LateUpdate(int32_t frame);
    void OnApplicationPause(int32_t paused);
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Component> other);
    void OnTransformParentChanged(int32_t unused);
    void OnJointBreak(float force, float torque);
    void OnRenderImage(managed::Ref<ZelvoEngine::Component> source);
};

// Inherits every method of Recorder and hides Update.
class DerivedRecorder : public Recorder
{
    MANAGED_CLASS(DerivedRecorder, Recorder)
public:
    void Update();
};
// Two classes whose cache keys hash alike (found by search): each must keep its own record.
class Collide49718 : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Collide49718, ZelvoEngine::MonoBehaviour)
public:
    void Update() {}
};

class Collide55601 : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Collide55601, ZelvoEngine::MonoBehaviour)
public:
    void FixedUpdate() {}
};
// A script class named like an engine class, and a class of an engine name that is no engine object.
class TransformNamedScript : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TransformNamedScript, ZelvoEngine::MonoBehaviour)
};

class NotAnEngineObject : public managed::Object
{
    MANAGED_CLASS(NotAnEngineObject, managed::Object)
};

// An engine class's script class found only in namespace "ZelvoEngine.Audio".
class AudioTextAsset : public ZelvoEngine::Object
{
    MANAGED_CLASS(AudioTextAsset, ZelvoEngine::Object)
};
}  // namespace bridgetest
