#pragma once
// RectTransform: a Transform that also describes a rectangle placed inside its parent's rectangle
// by two anchors, a pivot, an anchored position and a size delta. It drives the x and y of its
// local position from these values, caches its own rectangle, and tells its object and its
// descendants "OnRectTransformDimensionsChange" when a rectangle changes size.

#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Objects/Transform.h"

class Sprite;

class RectTransform : public Transform
{
public:
    static constexpr int kClassID = kRectTransformClassID;

    // Bits of UpdateRectTransform's result.
    enum UpdateResult
    {
        kLocalPositionUpdated = 1,
        kRectUpdated = 2,
    };

    explicit RectTransform(MemoryLabel label);
    ~RectTransform() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void ResetToContextDefaults() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void SetMessageMask(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;
    // Stored form: the Transform's, then the five vectors.
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // The rectangle in the rect transform's own space, computed on first read.
    const Rectf& GetRect();

    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // Approximately equal values are ignored; any other updates the rect and notifies.
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);

    // Bits of UpdateResult.
    int UpdateRectTransform();
    void UpdateRectAndNotify();
    // Recomputes the rect-transform children of t depth first, notifying each whose rect changed.
    static void UpdateChildren(Transform& t);

    Rectf CalculateParentSpaceRect();
    Vector2f CalculatePivotPosition(const Rectf& parentSpaceRect) const;

    void OnTransformChanged(int flags);
    void SaveBeforeReparent(Vector3f& worldPosition, Rectf& rect);
    void RestoreAfterReparent(const Vector3f& worldPosition, const Rectf& rect);

    // The managed "SendReapplyDrivenProperties" with this rect transform, when the engine
    // assembly has it.
    void SendReapplyDrivenProperties();

    static void RegisterClass();

private:
    template <class TransferFunction>
    void TransferRectFields(TransferFunction& transfer);
    bool SetVector(Vector2f& field, const Vector2f& value);

    Rectf m_CachedRect;
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
};

// |b - a| < max(1e-6 × max(|a|, |b|), 8e-5) for x and for y.
bool CompareApproximately(const Vector2f& a, const Vector2f& b);

// The sprite that ResetToContextDefaults sizes the rect after: the sprite renderer's sprite
// (class 212). Installed by the renderer's module; without it no sprite is found.
typedef Sprite* (*SpriteOfRendererFunction)(Component& spriteRenderer);
void SetRectTransformSpriteOfRenderer(SpriteOfRendererFunction function);

void RegisterRectTransformClass();
