#pragma once
// Behaviour: a component that can be switched on and off and takes part in
// the per-frame update passes. It is registered with its managers exactly
// while it is enabled and its game object is active in the hierarchy.

#include <cstdint>

#include "Runtime/Objects/Component.h"

class Behaviour : public Component
{
public:
    static constexpr int kClassID = kBehaviourClassID;

    explicit Behaviour(MemoryLabel label) : Component(label) {}

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    // The fields of Component, then "m_Enabled" and alignment. Instantiated
    // for the four transfer kinds, for the transfers of subclasses.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The update operations; the base does nothing.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    // Each concrete behaviour links its own list nodes into the managers it needs.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAddedToManager != 0; }
    // Registers or unregisters so that the behaviour is registered exactly
    // when active and enabled.
    void UpdateManagerState(bool active);

private:
    uint8_t m_Enabled = 1;
    uint8_t m_IsAddedToManager = 0;
};

// Registers Behaviour (and Component when missing) with its class callbacks:
// the behaviour managers are created by its init and destroyed by its cleanup.
void RegisterBehaviourClass();
