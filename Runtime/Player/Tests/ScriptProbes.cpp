#include "Runtime/Player/Tests/ScriptProbes.h"

#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/Tests/PlayerTestHarness.h"
#include "Runtime/Objects/Object.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/Time.h"

namespace playertest
{
std::function<void(ScriptProbe&)> ScriptProbe::s_DuringUpdate;

std::string GameObjectNameOf(const ZelvoEngine::Object& proxy)
{
    auto* native = static_cast<::Object*>(proxy.cachedPtr);
    return native != nullptr ? native->GetName() : std::string("(gone)");
}

namespace
{
void RecordFrom(const ZelvoEngine::Object& proxy, const char* method)
{
    Record(GameObjectNameOf(proxy) + "." + method);
}
}  // namespace

void ScriptProbe::Awake() { RecordFrom(*this, "Awake"); }
void ScriptProbe::OnEnable() { RecordFrom(*this, "OnEnable"); }
void ScriptProbe::Start() { RecordFrom(*this, "Start"); }
void ScriptProbe::Update()
{
    RecordFrom(*this, "Update");
    if (s_DuringUpdate)
        s_DuringUpdate(*this);
}
void ScriptProbe::FixedUpdate() { RecordFrom(*this, "FixedUpdate"); }
void ScriptProbe::LateUpdate() { RecordFrom(*this, "LateUpdate"); }
void ScriptProbe::OnGUI() { RecordFrom(*this, "OnGUI"); }
void ScriptProbe::OnDisable() { RecordFrom(*this, "OnDisable"); }
void ScriptProbe::OnDestroy() { RecordFrom(*this, "OnDestroy"); }
void ScriptProbe::OnApplicationPause(bool paused)
{
    RecordFrom(*this, paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
}
void ScriptProbe::OnApplicationQuit() { RecordFrom(*this, "OnApplicationQuit"); }

void ThrowingProbe::Update()
{
    managed::Throw<managed::ArgumentException>("thrown from Update");
}

managed::IEnumerator CoroutineProbe::Start()
{
    Record("Coroutine.started@" + std::to_string(GetGlobalFrameCount()));
    co_yield managed::Ref<managed::Object>();
    Record("Coroutine.afterNull@" + std::to_string(GetGlobalFrameCount()));
    co_yield managed::New<ZelvoEngine::WaitForFixedUpdate>();
    Record("Coroutine.afterFixedUpdate@" + std::to_string(GetGlobalFrameCount()));
    co_yield managed::New<ZelvoEngine::WaitForEndOfFrame>();
    Record("Coroutine.afterEndOfFrame@" + std::to_string(GetGlobalFrameCount()));
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(0.05f);
    Record("Coroutine.afterSeconds@" + std::to_string(GetGlobalFrameCount()));
}

float SecondsProbe::s_TimeScale = 1.0f;
float SecondsProbe::s_Seconds = 0.0f;

managed::IEnumerator SecondsProbe::Start()
{
    ZelvoEngine::Time::set_timeScale(s_TimeScale);
    Record("Seconds.waiting@" + std::to_string(GetGlobalFrameCount()));
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(s_Seconds);
    Record("Seconds.resumed@" + std::to_string(GetGlobalFrameCount()));
}

void CoroutineProbe::Update() { Record("Coroutine.Update@" + std::to_string(GetGlobalFrameCount())); }
void CoroutineProbe::LateUpdate() { Record("Coroutine.LateUpdate@" + std::to_string(GetGlobalFrameCount())); }

managed::Image* OpenTestScriptAssembly()
{
    CountingProbe::StaticClass();
    NeedsProbe::StaticClass();
    ScriptProbe::StaticClass();
    ThrowingProbe::StaticClass();
    CoroutineProbe::StaticClass();
    SecondsProbe::StaticClass();
    return managed::Image::Get(kTestScriptAssembly);
}
}  // namespace playertest

MANAGED_REGISTER(playertest::ScriptProbe, playertest::kTestScriptAssembly, "", "ScriptProbe")
{
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(LateUpdate);
    MANAGED_METHOD(OnGUI);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnApplicationPause);
    MANAGED_METHOD(OnApplicationQuit);
}

MANAGED_REGISTER(playertest::ThrowingProbe, playertest::kTestScriptAssembly, "", "ThrowingProbe")
{
    MANAGED_METHOD(Update);
}

MANAGED_REGISTER(playertest::CoroutineProbe, playertest::kTestScriptAssembly, "", "CoroutineProbe")
{
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(LateUpdate);
}

MANAGED_REGISTER(playertest::SecondsProbe, playertest::kTestScriptAssembly, "", "SecondsProbe")
{
    MANAGED_METHOD(Start);
}

MANAGED_REGISTER(playertest::CountingProbe, playertest::kTestScriptAssembly, "", "CountingProbe")
{
    MANAGED_FIELD(m_Count);
}

MANAGED_REGISTER(playertest::NeedsProbe, playertest::kTestScriptAssembly, "", "NeedsProbe")
{
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(managed::TypeObjectOf<playertest::ScriptProbe>()));
    builder.Attribute(managed::New<ZelvoEngine::DisallowMultipleInclusionAttribute>());
}
