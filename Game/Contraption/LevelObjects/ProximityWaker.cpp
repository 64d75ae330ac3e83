/*
 * Holds the rigidbodies under an object still until the listener object comes near. Awake records
 * each body's own constraints, the Play event freezes the bodies and looks up the listener, and
 * Update then compares distances each frame. Until a listener is found, the distance check does
 * nothing. With wakeOnce the bodies stay awake after the first approach until the next Play;
 * otherwise they freeze again when the listener moves off.
 */
#include "Game/Contraption/LevelObjects/ProximityWaker.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::ProximityWaker, Game::kGameImage, "", "ProximityWaker")
{
    MANAGED_FIELD(wakeSquaredDistance);
    MANAGED_FIELD(wakeOnce);
    MANAGED_FIELD(listener).Private().NotSerialized();
    MANAGED_FIELD(bodies).Private().NotSerialized();
    MANAGED_FIELD(savedConstraints).Private().NotSerialized();
    MANAGED_FIELD(frozen).Private().NotSerialized();
    MANAGED_FIELD(listenerMissingReported).Private().NotSerialized();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnUiEvent);
    MANAGED_METHOD(FindListener);
    MANAGED_METHOD(Freeze);
    MANAGED_METHOD(Unfreeze);
    MANAGED_METHOD(CheckDistance);
}

MANAGED_REGISTER(Game::EmptyMarker, Game::kGameImage, "", "EmptyMarker") {}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Rigidbody;
using ZelvoEngine::RigidbodyConstraints;
using UiHub = TypedEventHub<UiEvent>;

void ProximityWaker::Awake()
{
    UiHub::AddListener(UiHub::Handler::FromMethod(Ref<ProximityWaker>(this), &ProximityWaker::OnUiEvent));
    frozen = false;
    // NaN would make the distance test fail at any range, and positive infinity would make it pass
    // at any finite one.
    if (!std::isfinite(wakeSquaredDistance))
    {
        ZelvoEngine::Debug::LogError(
            managed::String::FromUtf8(get_name()->ToUtf8() + ": waker distance is not finite; 500 is used"));
        wakeSquaredDistance = 500.0f;
    }
    bodies = GetComponentsInChildren<Rigidbody>(true);
    // Parallel to bodies by index, and filled before the first Freeze overwrites the constraints.
    savedConstraints = managed::Array<int32_t>::New(bodies->GetLength());
    for (int32_t i = 0; i < bodies->GetLength(); ++i)
        (*savedConstraints)[i] = static_cast<int32_t>((*bodies)[i]->get_constraints());
}

void ProximityWaker::OnDestroy()
{
    UiHub::RemoveListener(UiHub::Handler::FromMethod(Ref<ProximityWaker>(this), &ProximityWaker::OnUiEvent));
}

void ProximityWaker::Update() { CheckDistance(); }

void ProximityWaker::OnUiEvent(UiEvent event)
{
    if (event.code != UiEvent::Play)
        return;
    Freeze();
    FindListener();
}

void ProximityWaker::FindListener()
{
    // Looked up once and kept; while it is missing, each Play event tries again but the error is
    // logged a single time.
    if (listener)
        return;
    if (Ref<ZelvoEngine::GameObject> found = ZelvoEngine::GameObject::Find(managed::String::FromUtf8(kListenerName)))
        listener = found->get_transform();
    else if (!listenerMissingReported)
    {
        // Without a listener the bodies stay frozen: the level lacks its listener object.
        ZelvoEngine::Debug::LogError(managed::String::FromUtf8(get_name()->ToUtf8() + ": no " + kListenerName + " object"));
        listenerMissingReported = true;
    }
}

void ProximityWaker::Freeze()
{
    for (int32_t i = 0; bodies && i < bodies->GetLength(); ++i)
        if (Ref<Rigidbody> body = (*bodies)[i])
        {
            body->set_constraints(static_cast<RigidbodyConstraints>(kAllFrozen));
            body->Sleep();
        }
    frozen = true;
}

void ProximityWaker::Unfreeze()
{
    for (int32_t i = 0; bodies && i < bodies->GetLength(); ++i)
        if (Ref<Rigidbody> body = (*bodies)[i])
        {
            body->set_constraints(static_cast<RigidbodyConstraints>((*savedConstraints)[i]));
            // Freeze put the body to sleep, so giving back its constraints alone might leave it
            // hanging until something touches it.
            body->WakeUp();
        }
    frozen = false;
}

void ProximityWaker::CheckDistance()
{
    // With wakeOnce, an unfrozen state means the waking is done.
    if (!listener || (wakeOnce && !frozen))
        return;
    const ZelvoEngine::Vector3 d = listener->get_position() - get_transform()->get_position();
    // Both sides are squared, which saves a root: a limit of 500 is about 22.4 units, so 20 units
    // (400) wakes the bodies and 25 (625) freezes them.
    if (d.get_sqrMagnitude() < wakeSquaredDistance)
    {
        if (frozen)
            Unfreeze();
    }
    else if (!frozen)
        Freeze();
}
}  // namespace Game
