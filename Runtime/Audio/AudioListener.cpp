/*
 * Ties a listener component to the audio manager. Joining the manager's list brings the update
 * calls, and these push the object's pose into the kit through SetListenerAttributes. Filters take
 * a separate path, from the object's components into the manager's listener-effects group, and go
 * in again when a component is added or the manager rebuilds its system. Both paths look the
 * manager up on each call and do nothing without one.
 */
#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioFilterUnits.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TimeManager.h"

namespace audiolistener_detail
{
void RegisterListenerClassID()
{
    RegisterBaseClassIfMissing(kAudioBehaviourClassID);
    Object::RegisterClass(kAudioListenerClassID, kAudioBehaviourClassID, "AudioListener", sizeof(AudioListener),
                          ProduceObject<AudioListener>, false);
}

// The new component may be a filter, so the whole chain is laid again. The cast holds because the
// handler is registered for the listener class alone.
void DidAddComponent(Object* receiver, int, MessageData&) { static_cast<AudioListener*>(receiver)->ApplyFilters(); }

void InitializeClass()
{
    RegisterMessageHandler(kAudioListenerClassID, kOnDidAddComponent, DidAddComponent, kNoMessageParameter);
}

audiokit::Vector ToKit(const Vector3f& v) { return {v.x, v.y, v.z}; }
}  // namespace audiolistener_detail

using namespace audiolistener_detail;

AudioListener::~AudioListener()
{
    // The manager keeps raw pointers, so one left behind would be used in its next update.
    // Removing a listener that has already left does nothing.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(this);
}

void AudioListener::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "AudioListener", this, kNoFieldFlags);
    Behaviour::Transfer(transfer);
    transfer.EndTransfer();
}

void AudioListener::AddToManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddListener(this);
    // Forgetting the last position makes the first update report zero velocity; otherwise a move
    // made while disabled would count as one frame's travel.
    m_HasPosition = false;
    ApplyFilters();
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    GameObject* object = GetGameObjectPtr();
    if (manager == nullptr || !manager->IsAudioRunning() || object == nullptr)
        return;
    audiokit::System& kit = *manager->GetSystem();
    // Each unit goes to the head of the chain, so the signal passes them in component order.
    for (const audiokit::DSP unit : CollectFilterUnits(object))
    {
        // A unit may already be in the chain from an earlier call, so it is taken out before it
        // goes in again.
        manager->CheckError(kit.dspRemove(unit), "");
        manager->CheckError(kit.groupAddDSP(manager->GetFXIgnoreVolumeGroup(), unit), "");
    }
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(this);
}

int AudioListener::UpdateMode()
{
    // Zero means not yet known. The answer is kept, so the search up the parents is not repeated
    // on each update.
    if (GameObject* object = GetGameObjectPtr(); object != nullptr && m_UpdateMode == 0)
        m_UpdateMode = AudioManager::GetUpdateMode(*object);
    return m_UpdateMode;
}

void AudioListener::Update()
{
    // The modes exclude each other, so only one of Update and FixedUpdate sends the pose and
    // velocity is measured over one kind of step.
    if (UpdateMode() == 2)
        Update3D();
}

void AudioListener::FixedUpdate()
{
    if (UpdateMode() == 1)
        Update3D();
}

void AudioListener::Update3D()
{
    AudioManager* manager = GetAudioManagerPtr();
    GameObject* object = GetGameObjectPtr();
    if (manager == nullptr || object == nullptr)
        return;
    const auto* transform = static_cast<const Transform*>(object->QueryComponentDerivedFrom(kTransformClassID));
    if (transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    const TimeManager* time = GetTimeManager();
    const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
    // A move of 0.5 along x with an inverse delta of 50 gives 25 units per second. Without a time
    // manager the factor is 0, and so is the velocity.
    const Vector3f velocity = m_HasPosition ? (position - m_LastPosition) * inverseDelta : Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f up = RotateVectorByQuat(rotation, Vector3f(0.0f, 1.0f, 0.0f));
    const Vector3f forward = RotateVectorByQuat(rotation, Vector3f(0.0f, 0.0f, 1.0f));
    manager->SetListenerAttributes(ToKit(position), ToKit(velocity), ToKit(up), ToKit(forward));
    // Stored only after the velocity has been taken from the old value.
    m_LastPosition = position;
    m_HasPosition = true;
}

void RegisterAudioListenerClass()
{
    RegisterClassCallbacks(kAudioListenerClassID, audiolistener_detail::RegisterListenerClassID,
                           audiolistener_detail::InitializeClass, nullptr, nullptr);
}
