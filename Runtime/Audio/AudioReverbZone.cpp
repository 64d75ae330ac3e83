/*
 * Gives each zone one reverb in the audio kit and keeps its place, distances and properties in
 * step with the zone. m_KitReverb holds the handle, 0 meaning none. Adding the zone to the manager
 * creates or reuses the reverb and switches it on, the per-frame Update moves it, and removing the
 * zone only switches it off, so the handle lasts until ReleaseReverb. Kit calls go through
 * ZoneKit, so without a running kit the zone keeps its settings and stays silent.
 */
#include "Runtime/Audio/AudioReverbZone.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace audioreverbzone_detail
{
void RegisterZoneClassID()
{
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kAudioReverbZoneClassID, kBehaviourClassID, "AudioReverbZone", sizeof(AudioReverbZone),
                          ProduceObject<AudioReverbZone>, false);
}

// Asked anew at each use instead of being stored, because the manager can close and reload the
// kit, which would leave a kept pointer dangling. Null means there is nothing to talk to, and
// callers skip their kit work.
audiokit::System* ZoneKit()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->IsAudioRunning() ? manager->GetSystem() : nullptr;
}

template <class T>
void Clamp(T& value, T low, T high)
{
    // Integers cannot be NaN or infinite, so the test is compiled only for floating-point types. A
    // non-finite value becomes the low bound, even where the high bound is INFINITY: an infinite
    // minimum distance turns into 0.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value))
            value = low;
    value = std::clamp(value, low, high);
}
}  // namespace audioreverbzone_detail

using namespace audioreverbzone_detail;

AudioReverbZone::AudioReverbZone(MemoryLabel label) : Behaviour(label) { LoadPreset(); }

// The manager works with raw zone pointers, so a dying zone must leave its list, or a later frame
// would update freed memory.
AudioReverbZone::~AudioReverbZone()
{
    ReleaseReverb();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveReverbZone(this);
}

// ---- stored form ----

template <class TransferFunction>
void AudioReverbZone::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}

void AudioReverbZone::TransferWrite(BinaryWriteTransfer& transfer)
{
    // The base class's fields come before the zone's own in all three transfers; the order has to
    // stay the same in each.
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
}

void AudioReverbZone::TransferRead(BinaryReadTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
}

void AudioReverbZone::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "AudioReverbZone", this, kNoFieldFlags);
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}

void AudioReverbZone::CheckConsistency()
{
    Clamp(m_MinDistance, 0.0f, INFINITY);
    // Written as a negated >= so that NaN is caught too: with a minimum of 10, a maximum of 4 or
    // NaN becomes 10. An infinite maximum passes this test, but the Clamp below then sets it to
    // the minimum as well.
    if (!(m_MaxDistance >= m_MinDistance))
        m_MaxDistance = m_MinDistance;
    Clamp(m_MaxDistance, m_MinDistance, INFINITY);
    Clamp(m_Room, -10000, 0);
    Clamp(m_RoomHF, -10000, 0);
    Clamp(m_RoomLF, -10000, 0);
    Clamp(m_DecayTime, 0.1f, 20.0f);
    Clamp(m_DecayHFRatio, 0.1f, 2.0f);
    Clamp(m_Reflections, -10000, 1000);
    Clamp(m_ReflectionsDelay, 0.0f, 0.3f);
    Clamp(m_Reverb, -10000, 2000);
    Clamp(m_ReverbDelay, 0.0f, 0.1f);
    // The two reference ranges meet at 1000, so the low reference can never lie above the high
    // one.
    Clamp(m_HFReference, 1000.0f, 20000.0f);
    Clamp(m_LFReference, 20.0f, 1000.0f);
    Clamp(m_RoomRolloffFactor, 0.0f, 10.0f);
    Clamp(m_Diffusion, 0.0f, 100.0f);
    Clamp(m_Density, 0.0f, 100.0f);
}

void AudioReverbZone::Reset()
{
    Behaviour::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    // Must be set before LoadPreset, which reads it to choose the row.
    m_ReverbPreset = 1;
    LoadPreset();
}

void AudioReverbZone::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    // For a table preset the row replaces the property values just loaded. Apply reaches the kit
    // only if the zone already has a reverb; otherwise AddToManager sends the values later through
    // Init.
    LoadPreset();
    Apply();
}

// ---- the kit reverb ----

void AudioReverbZone::LoadPreset()
{
    // A preset outside 0 to 26 leaves the zone's own values as they are.
    if (m_ReverbPreset >= 0 && m_ReverbPreset <= kLastReverbPreset)
    {
        const audiokit::ReverbProperties& row = GetReverbPreset(m_ReverbPreset);
        m_Room = row.room;
        m_RoomHF = row.roomHF;
        m_RoomLF = row.roomLF;
        m_DecayTime = row.decayTime;
        m_DecayHFRatio = row.decayHFRatio;
        m_Reflections = row.reflections;
        m_ReflectionsDelay = row.reflectionsDelay;
        m_Reverb = row.reverb;
        m_ReverbDelay = row.reverbDelay;
        m_HFReference = row.hfReference;
        m_LFReference = row.lfReference;
        m_Diffusion = row.diffusion;
        m_Density = row.density;
    }
    // Cleared for own values too, so a loaded factor does not outlast the awake. GetProperties
    // does not read this member.
    m_RoomRolloffFactor = 0.0f;
}

audiokit::ReverbProperties AudioReverbZone::GetProperties() const
{
    // A table preset is sent as the whole row, including entries the zone has no member for.
    // Changing a member then has no effect on the kit: with preset 5, setting m_Room to -500 still
    // sends row 5's room.
    if (m_ReverbPreset >= 0 && m_ReverbPreset <= kLastReverbPreset)
        return GetReverbPreset(m_ReverbPreset);
    audiokit::ReverbProperties p;
    p.instance = 0;
    p.environment = -1;
    p.environmentDiffusion = 1.0f;
    p.room = m_Room;
    p.roomHF = m_RoomHF;
    p.roomLF = m_RoomLF;
    p.decayTime = m_DecayTime;
    p.decayHFRatio = m_DecayHFRatio;
    p.decayLFRatio = 1.0f;
    p.reflections = m_Reflections;
    p.reflectionsDelay = m_ReflectionsDelay;
    p.reverb = m_Reverb;
    p.reverbDelay = m_ReverbDelay;
    p.modulationTime = 0.25f;
    p.modulationDepth = 0.0f;
    p.hfReference = m_HFReference;
    p.lfReference = m_LFReference;
    p.diffusion = m_Diffusion;
    p.density = m_Density;
    p.flags = 0x33F;
    return p;
}

audiokit::Vector AudioReverbZone::WorldPosition() const
{
    const GameObject* object = GetGameObjectPtr();
    const auto* transform =
        object != nullptr ? static_cast<const Transform*>(object->QueryComponentDerivedFrom(kTransformClassID)) : nullptr;
    // A zone without a game object or transform gets the default vector instead of failing.
    if (transform == nullptr)
        return {};
    const Vector3f p = transform->GetPosition();
    return {p.x, p.y, p.z};
}

// Sends everything, place and distances first and then the properties. Update alone does not send
// properties, so a changed property needs this call.
void AudioReverbZone::Apply()
{
    Update();
    if (audiokit::System* kit = ZoneKit(); kit != nullptr && m_KitReverb != 0)
        kit->reverbSetProperties(m_KitReverb, GetProperties());
}

void AudioReverbZone::Init()
{
    audiokit::System* kit = ZoneKit();
    if (kit == nullptr)
        return;
    // A handle kept from an earlier enabling is used again; creation runs only when there is none.
    // The manager needs no null check here, since ZoneKit has just found it.
    if (m_KitReverb == 0 && !GetAudioManagerPtr()->CheckError(kit->createReverb(&m_KitReverb), ""))
    {
        // The other methods take any non-zero handle as a live reverb, so whatever a failed
        // creation left there is cleared.
        m_KitReverb = 0;
        return;
    }
    kit->reverbSetActive(m_KitReverb, true);
    Apply();
    kit->update();
}

void AudioReverbZone::ReleaseReverb()
{
    if (audiokit::System* kit = ZoneKit(); kit != nullptr && m_KitReverb != 0)
        kit->reverbRelease(m_KitReverb);
    // Cleared even when no kit is running: the handle means nothing to another kit, and a stale
    // one would make Init skip the creation.
    m_KitReverb = 0;
}

// ---- behaviour ----

void AudioReverbZone::AddToManager()
{
    // The zone is registered even if Init got no reverb; its Update then returns early each frame.
    Init();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddReverbZone(this);
}

void AudioReverbZone::RemoveFromManager()
{
    // Switched off but not released, so the next Init finds the handle and only has to activate it
    // again.
    if (audiokit::System* kit = ZoneKit(); kit != nullptr && m_KitReverb != 0)
        kit->reverbSetActive(m_KitReverb, false);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveReverbZone(this);
}

void AudioReverbZone::Update()
{
    audiokit::System* kit = ZoneKit();
    if (kit == nullptr || m_KitReverb == 0)
        return;
    const audiokit::Vector position = WorldPosition();
    kit->reverbSet3DAttributes(m_KitReverb, &position, m_MinDistance, m_MaxDistance);
}

void RegisterAudioReverbZoneClass()
{
    RegisterClassCallbacks(kAudioReverbZoneClassID, audioreverbzone_detail::RegisterZoneClassID, nullptr, nullptr,
                           nullptr);
}
