#pragma once
// CharacterController: an upright capsule moved by explicit displacements
// through the kit's character-controller library: it collides and slides,
// climbs steps and keeps to the slope limit, and tells the game object's
// scripts about every shape it touched ("OnControllerColliderHit"). It owns
// one kit controller in the main scene, whose actor carries the collider's
// shape; it is never a trigger and has no material. Root motion from an
// animator ("OnAnimatorMoveBuiltin") moves it, with gravity gathered in a
// vertical speed.

#include <cstdint>

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Physics/Collider.h"

namespace physics3d
{
class CapsuleController;
}
struct AnimatorMoveData;

class CharacterController : public Collider
{
public:
    static constexpr int kClassID = kCharacterControllerClassID;

    explicit CharacterController(MemoryLabel label) : Collider(label) {}
    ~CharacterController() override;

    void Reset() override;
    void ResetToContextDefaults() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    int GetClassIDVirtual() const override { return kClassID; }
    bool SupportsMaterial() const override { return false; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    static void InitializeClass();

    void Create(Rigidbody* ignoreBody) override;
    void Cleanup() override;
    void ScaleChanged() override;
    void TransformChanged(int changeMask) override;
    AABB GetBounds() const override;
    // Logs that a controller cannot be a trigger; stays a non-trigger.
    void SetIsTrigger(bool trigger) override;

    // Moves by the world displacement; returns the kit's collision flags
    // (bit 2: something below), 0 without a kit controller.
    uint32_t Move(const Vector3f& displacement);
    void ApplyRootMotion(AnimatorMoveData& move, float deltaTime, float gravityY);
    // Walks at the horizontal part of speed for the frame, falling under the
    // physics gravity while nothing is below; true when grounded afterwards.
    bool SimpleMove(const Vector3f& speed, float deltaTime, float gravityY);
    // True when the last move ended with something below.
    bool IsGrounded() const { return (m_LastFlags & kCollidedBelow) != 0; }
    uint32_t GetCollisionFlags() const { return m_LastFlags; }

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    void SetSlopeLimit(float degrees);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetStepOffset(float offset);
    float GetStepOffset() const { return m_StepOffset; }
    float GetSkinWidth() const { return m_SkinWidth; }
    void SetSkinWidth(float width);
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    void SetMinMoveDistance(float distance);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetVerticalSpeed() const { return m_VerticalSpeed; }

    // The kit's radius and the height between the cap centres.
    float GetScaledRadius() const;
    float GetScaledHeight() const;
    // The cosine of the slope limit, 0 for limits at or above 90 degrees.
    float GetKitSlopeLimit() const;
    physics3d::CapsuleController* GetKitController() const { return m_Controller; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static constexpr uint32_t kCollidedBelow = 4;

private:
    void ResetSizesAndLimits();
    Vector3f CenterInWorld() const;
    void ResizeKitController();

    float m_Height = 2.0f;
    float m_Radius = 0.3f;
    float m_SlopeLimit = 45.0f;
    float m_StepOffset = 0.3f;
    float m_SkinWidth = 0.08f;
    float m_MinMoveDistance = 0.0f;
    Vector3f m_Center;
    physics3d::CapsuleController* m_Controller = nullptr;
    float m_VerticalSpeed = 0.0f;
    bool m_DetectCollisions = true;
    uint32_t m_LastFlags = 0;
};

void RegisterCharacterControllerClass();
