#pragma once
// AudioListener (class 81): where the ear is. It has no stored fields of its own; the listener's
// volume and pause are the audio manager's. While enabled it is registered with the manager, puts
// the filters of its object over every source that does not bypass listener effects, and every
// frame hands the kit its object's position, velocity and orientation.

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Math/Vector3f.h"

class AudioListener : public AudioBehaviour
{
public:
    static constexpr int kClassID = kAudioListenerClassID;

    explicit AudioListener(MemoryLabel label) : AudioBehaviour(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    ~AudioListener() override;

    // From the manager: position, velocity (from the move since the last update), up and forward of
    // the object, passed to the kit every frame, or in the fixed step on an object with a rigid body.
    void Update() override;
    void FixedUpdate() override;
    // The filters on the object, in component order, over everything that does not bypass
    // listener effects (the "FX_IgnoreVol" group).
    void ApplyFilters();
    const Vector3f& GetLastPosition() const { return m_LastPosition; }

private:
    Vector3f m_LastPosition = Vector3f(0.0f, 0.0f, 0.0f);
    bool m_HasPosition = false;
    int m_UpdateMode = 0;  // AudioManager::GetUpdateMode, learned on first use

    void Update3D();
    int UpdateMode();
};

void RegisterAudioListenerClass();
