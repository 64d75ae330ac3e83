#pragma once
// CanvasGroup: a behaviour whose alpha multiplies the alpha of every canvas renderer below it; its
// interactable and raycast flags are read by script code.

#include "Runtime/Objects/Behaviour.h"

class Transform;

class CanvasGroup : public Behaviour
{
public:
    static constexpr int kClassID = kCanvasGroupClassID;

    explicit CanvasGroup(MemoryLabel label);
    ~CanvasGroup() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    float GetAlpha() const { return m_Alpha; }
    // Clamped to [0, 1] (not-a-number becomes 0); the renderers below are told.
    void SetAlpha(float alpha);
    bool GetInteractable() const { return m_Interactable; }
    void SetInteractable(bool value);
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_BlocksRaycasts = value; }
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    // "OnCanvasGroupChanged" to the object and its descendants while the object is active.
    void NotifyChanged();
    // The product of the enabled groups' alphas from the transform up to the stop transform
    // (excluded), times factor; a group that ignores its parents ends the walk without factor.
    static float GetInheritedAlpha(Transform* from, Transform* stop, float factor);

    static void RegisterClass();

private:
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

void RegisterCanvasGroupClass();
