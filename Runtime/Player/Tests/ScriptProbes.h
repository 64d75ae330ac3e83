#pragma once
// Script-level classes of the player tests (assembly "PlayerTestScripts.dll"): behaviours that
// record each engine-called method they receive as "<game object name>.<method>" in the harness's
// event list, and a few with one special step each (throwing, adding and destroying components,
// running a coroutine).
#include <functional>
#include <string>

#include "ScriptApi/Core/MonoBehaviour.h"

namespace playertest
{
inline constexpr const char* kTestScriptAssembly = "PlayerTestScripts.dll";

// The name of the game object of a script component (the native behaviour behind the wrapper).
std::string GameObjectNameOf(const ZelvoEngine::Object& proxy);

class ScriptProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ScriptProbe, ZelvoEngine::MonoBehaviour)
public:
    void Awake();
    void OnEnable();
    void Start();
    void Update();
    void FixedUpdate();
    void LateUpdate();
    void OnGUI();
    void OnDisable();
    void OnDestroy();
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    // Runs inside Update when set.
    static std::function<void(ScriptProbe&)> s_DuringUpdate;
};

// Throws from Update.
class ThrowingProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ThrowingProbe, ZelvoEngine::MonoBehaviour)
public:
    void Update();
};

// Runs a coroutine from Start that waits for each kind of yield in turn.
class CoroutineProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CoroutineProbe, ZelvoEngine::MonoBehaviour)
public:
    managed::IEnumerator Start();
    void Update();
    void LateUpdate();
};

// Sets the time scale from Start, then waits in a coroutine for some seconds of game time.
class SecondsProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SecondsProbe, ZelvoEngine::MonoBehaviour)
public:
    managed::IEnumerator Start();

    static float s_TimeScale;
    static float s_Seconds;
};

// A serialized count, for clones.
class CountingProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CountingProbe, ZelvoEngine::MonoBehaviour)
public:
    int32_t m_Count = 0;
};

// Needs a ScriptProbe on its game object and may be there only once (its attributes).
class NeedsProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(NeedsProbe, ZelvoEngine::MonoBehaviour)
};

// Registers the test classes and gives their image.
managed::Image* OpenTestScriptAssembly();
}  // namespace playertest
