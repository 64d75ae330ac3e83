/*
 * Defines script classes whose callbacks append a line to the shared Events() list, so that a test
 * can compare the calls made, and their order, with what it expects. The enumerator methods record
 * around their yields, which shows when a coroutine was resumed. The registrations at the end give
 * the managed runtime each class's assembly, namespace, name and methods. OpenBridgeTestAssembly
 * asks for the classes first and then returns the image that holds them.
 */
#include "Runtime/Mono/Tests/BridgeTestScripts.h"

#include "Runtime/Mono/Tests/BridgeTestSupport.h"

namespace bridgetest
{
// Shared by all Recorders, and the BridgeTest fixture does not reset it: a test that sets it must
// clear it again, or Recorders in later tests throw too.
bool Recorder::s_ThrowInAwake = false;

void Recorder::Awake()
{
    // Recorded before the throw, so the event shows that Awake was entered even when it fails.
    Events().push_back("Recorder.Awake");
    if (s_ThrowInAwake)
        managed::Throw<managed::InvalidOperationException>("no awakening");
}
void Recorder::OnEnable() { Events().push_back("Recorder.OnEnable"); }
void Recorder::Start() { Events().push_back("Recorder.Start"); }
void Recorder::Update() { Events().push_back("Recorder.Update"); }
void Recorder::OnDisable() { Events().push_back("Recorder.OnDisable"); }
void Recorder::OnDestroy() { Events().push_back("Recorder.OnDestroy"); }
void Recorder::OnApplicationPause(bool paused) { Events().push_back(paused ? "Recorder.Pause(true)" : "Recorder.Pause(false)"); }
// A null argument gets a text of its own, so a call without a hit object can be told from a
// missing call.
void Recorder::OnControllerColliderHit(managed::Ref<Recorder> hit) { Events().push_back(hit ? "Recorder.Hit" : "Recorder.Hit(null)"); }
// std::to_string writes six decimals: 1.5 is recorded as "Recorder.TakeFloat(1.500000)".
void Recorder::TakeFloat(float value) { Events().push_back("Recorder.TakeFloat(" + std::to_string(value) + ")"); }
void Recorder::TakeDouble(double value) { Events().push_back("Recorder.TakeDouble(" + std::to_string(value) + ")"); }
void Recorder::TakeInt(int32_t value) { Events().push_back("Recorder.TakeInt(" + std::to_string(value) + ")"); }
void Recorder::TakeString(managed::Ref<managed::String> value) { Events().push_back("Recorder.TakeString(" + value->ToUtf8() + ")"); }
// Only the sum is recorded: 2 and 3 give "Recorder.TakeTwo(5)", and so do 3 and 2.
void Recorder::TakeTwo(int32_t a, int32_t b) { Events().push_back("Recorder.TakeTwo(" + std::to_string(a + b) + ")"); }
managed::Ref<managed::Object> Recorder::ReturnsSomething() { return managed::New<Plain>(); }

// Steps(2) records Steps.0 in its first run, Steps.1 in its second and Steps.done in its third.
// Steps(0) records only Steps.done and never yields.
managed::IEnumerator Recorder::Steps(int32_t steps)
{
    for (int32_t i = 0; i < steps; ++i)
    {
        Events().push_back("Steps." + std::to_string(i));
        co_yield managed::Ref<managed::Object>();
    }
    Events().push_back("Steps.done");
}

managed::IEnumerator Recorder::WaitFor(managed::Ref<ZelvoEngine::Coroutine> other)
{
    co_yield managed::Ref<managed::Object>(other);
    Events().push_back("WaitFor.resumed");
}

managed::IEnumerator Recorder::Finishes()
{
    Events().push_back("Finishes.ran");
    // The co_return is what makes this body a C++ coroutine, as it has no yield; the enumerator
    // ends in its first run.
    co_return;
}

managed::IEnumerator Recorder::StopsAllFromInside()
{
    Events().push_back("StopsAll.first");
    // The body is still running when this stops its own coroutine, so it goes on to the yield
    // below. StopsAll.second appears only if something advances the enumerator again.
    StopAllCoroutines();
    co_yield managed::Ref<managed::Object>();
    Events().push_back("StopsAll.second");
}

// The second event appears only if the caller runs the returned enumerator as a coroutine rather
// than dropping it.
managed::IEnumerator CoroutineStarter::Start()
{
    Events().push_back("CoroutineStarter.Start.first");
    co_yield managed::Ref<managed::Object>();
    Events().push_back("CoroutineStarter.Start.second");
}

void Asset::Awake() { Events().push_back("Asset.Awake"); }
void Asset::OnEnable() { Events().push_back("Asset.OnEnable"); }
void Asset::OnDisable() { Events().push_back("Asset.OnDisable"); }
void Asset::OnDestroy() { Events().push_back("Asset.OnDestroy"); }

// The bodies of Checked do nothing because its signatures are what counts. Compare Recorder: there
// Update returns void and OnApplicationPause takes a bool, here they return an enumerator and take
// an int32_t.
managed::IEnumerator Checked::Update() { co_return; }
managed::IEnumerator Checked::Start() { co_return; }
void Checked::LateUpdate(int32_t) {}
void Checked::OnApplicationPause(int32_t) {}
void Checked::OnCollisionEnter(managed::Ref<ZelvoEngine::Component>) {}
void Checked::OnTransformParentChanged(int32_t) {}
void Checked::OnJointBreak(float, float) {}
void Checked::OnRenderImage(managed::Ref<ZelvoEngine::Component>) {}

// Hides Recorder::Update without calling it, so one call leaves one event, and its prefix tells
// which of the two methods was found.
void DerivedRecorder::Update() { Events().push_back("DerivedRecorder.Update"); }

managed::Image* OpenBridgeTestAssembly()
{
    // The loop body is empty because the StaticClass() calls in the list are the point: each
    // registered class is asked for before the image is fetched. A new test class belongs in this
    // list as well as among the registrations.
    for (managed::Class* klass : {Recorder::StaticClass(), CoroutineStarter::StaticClass(), Asset::StaticClass(),
                                  AbstractScript::StaticClass(), Plain::StaticClass(), Checked::StaticClass(),
                                  DerivedRecorder::StaticClass(), Collide49718::StaticClass(),
                                  Collide55601::StaticClass(), TransformNamedScript::StaticClass(),
                                  NotAnEngineObject::StaticClass(), AudioTextAsset::StaticClass()})
        (void)klass;
    return managed::Image::Get(kBridgeTestAssembly);
}
}  // namespace bridgetest

// Methods are entered by name, and starting a coroutine by name, as the tests do with "Steps",
// relies on the entry here.
MANAGED_REGISTER(bridgetest::Recorder, bridgetest::kBridgeTestAssembly, "", "Recorder")
{
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnApplicationPause);
    MANAGED_METHOD(OnControllerColliderHit);
    MANAGED_METHOD(TakeFloat);
    MANAGED_METHOD(TakeDouble);
    MANAGED_METHOD(TakeInt);
    MANAGED_METHOD(TakeString);
    MANAGED_METHOD(TakeTwo);
    MANAGED_METHOD(ReturnsSomething);
    MANAGED_METHOD(Steps);
    MANAGED_METHOD(WaitFor);
    MANAGED_METHOD(Finishes);
    MANAGED_METHOD(StopsAllFromInside);
}

MANAGED_REGISTER(bridgetest::CoroutineStarter, bridgetest::kBridgeTestAssembly, "", "CoroutineStarter")
{
    MANAGED_METHOD(Start);
}

MANAGED_REGISTER(bridgetest::Asset, bridgetest::kBridgeTestAssembly, "Tests", "Asset")
{
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
}

MANAGED_REGISTER(bridgetest::AbstractScript, bridgetest::kBridgeTestAssembly, "", "AbstractScript")
{
    // Act is pure, so a call has to be dispatched to the class that implements it.
    MANAGED_METHOD(Act).Virtual();
}

MANAGED_REGISTER(bridgetest::Plain, bridgetest::kBridgeTestAssembly, "", "Plain") {}

MANAGED_REGISTER(bridgetest::Checked, bridgetest::kBridgeTestAssembly, "", "Checked")
{
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(LateUpdate);
    MANAGED_METHOD(OnApplicationPause);
    MANAGED_METHOD(OnCollisionEnter);
    MANAGED_METHOD(OnTransformParentChanged);
    MANAGED_METHOD(OnJointBreak);
    MANAGED_METHOD(OnRenderImage);
}

// Only the hiding Update is entered; the other callbacks come from the registration of the base
// class Recorder.
MANAGED_REGISTER(bridgetest::DerivedRecorder, bridgetest::kBridgeTestAssembly, "", "DerivedRecorder")
{
    MANAGED_METHOD(Update);
}

MANAGED_REGISTER(bridgetest::Collide49718, bridgetest::kBridgeTestAssembly, "", "Collide49718")
{
    MANAGED_METHOD(Update);
}

// Has FixedUpdate where Collide49718 has Update, so a mix-up of their cache records would show as
// the wrong method.
MANAGED_REGISTER(bridgetest::Collide55601, bridgetest::kBridgeTestAssembly, "", "Collide55601")
{
    MANAGED_METHOD(FixedUpdate);
}

// Here and in the two lines below the runtime name differs from the C++ name: lookups see
// Transform, MonoScript and TextAsset.
MANAGED_REGISTER(bridgetest::TransformNamedScript, bridgetest::kBridgeTestAssembly, "", "Transform") {}
MANAGED_REGISTER(bridgetest::NotAnEngineObject, bridgetest::kBridgeTestAssembly, "ZelvoEngine", "MonoScript") {}
MANAGED_REGISTER(bridgetest::AudioTextAsset, bridgetest::kBridgeTestAssembly, "ZelvoEngine.Audio", "TextAsset") {}
