#pragma once
// Collider: the base of the 3D collision components. Each owns at most one
// shape of the physics kit in the main scene. The shape hangs on the actor of
// the nearest active Rigidbody on the collider's game object or up its
// hierarchy, or, without one, on a static actor that the collider makes for
// itself alone. The base keeps the shared fields (material, trigger, enabled),
// owns the common tail of shape creation, and decides when a shape is built,
// rebuilt and released; each subclass fills its own shape description, scales
// its size from the transform and follows changes of its own fields.

#include <cstdint>

#include "Platform/Physics3D/Material.h"
#include "Platform/Physics3D/PhysicsMath.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

namespace physics3d
{
class CCDSkeleton;
class Shape;
struct ShapeDesc;
}
class PhysicMaterial;
class Rigidbody;
class Transform;

// Sent by a collider to itself with its own geometry changes, beside the
// transform's change bits.
constexpr int kColliderGeometryChanged = static_cast<int>(0x80000000u);

class Collider : public Component
{
public:
    static constexpr int kClassID = kColliderClassID;

    explicit Collider(MemoryLabel label) : Component(label) {}
    ~Collider() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void SetMessageMask(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    // Component's fields, then "m_Material" (when supported), "m_IsTrigger",
    // "m_Enabled" and alignment, for the transfers of subclasses.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Registers the handlers of layer changes, forced re-creation and transform changes.
    static void InitializeClass();

    // ---- collider operations ----
    virtual void SetEnabled(bool enabled);
    virtual bool SupportsMaterial() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    virtual AABB GetBounds() const;
    // Builds the kit shape, passing over ignoreBody when looking for a body.
    virtual void Create(Rigidbody* ignoreBody) = 0;
    // Pushes the scaled size to the live shape.
    virtual void ScaleChanged() = 0;
    virtual void Cleanup();
    virtual void ReCreate();
    // The shape's pose relative to the body's transform without scale; false
    // (with an error) when it is not finite.
    virtual bool GetRelativeToParentPose(const Transform& own, const Transform& body, physics3d::Mat34& pose) const;
    virtual void TransformChanged(int changeMask);
    virtual void SetPoseOnStaticActor();
    virtual physics3d::CCDSkeleton* CreateCCDSkeleton(float scale) const;

    bool GetEnabled() const { return m_Enabled; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    // The kit index of the material, 0 (the default material) without one.
    physics3d::MaterialIndex GetMaterialIndex() const;
    // The body whose actor carries the shape; null without a shape or on a static actor.
    Rigidbody* GetRigidbody() const;
    Rigidbody* FindNewAttachedRigidbody(Rigidbody* ignoreBody) const;
    void CreateIfNeeded();
    void UpdateBodyMass();
    void UpdateCCDSkeleton();
    physics3d::Shape* GetShape() const { return m_Shape; }

protected:
    // The common tail of every subclass's Create.
    void FinalizeCreate(physics3d::ShapeDesc& desc, bool setMaterial, Rigidbody* ignoreBody);
    // worldPosition and worldRotation relative to the body transform's position and rotation.
    static bool RelativePose(const Transform& body, const Vector3f& worldPosition, const Quaternionf& worldRotation,
                             physics3d::Mat34& pose);
    // Where a subclass's shape sits in the world (its centre, its axis); the
    // transform's own pose here.
    virtual void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const;
    // GetShapeWorldPose relative to the body's transform, for GetRelativeToParentPose.
    bool ShapePoseRelativeTo(const Transform& body, physics3d::Mat34& pose) const;
    // Static shapes: the shape is placed on its actor, or the actor is moved.
    void PlaceShapeOnStaticActor();
    void MoveStaticActorToShapePose();
    // A closed skeleton mesh of 32-bit points and indices, made by the SDK.
    static physics3d::CCDSkeleton* MakeSkeleton(const float* points, int pointCount, const uint32_t* triangles,
                                                int triangleCount);
    Transform* GetTransformPtr() const;
    // Keeps the live shape where the transform says: its local pose on a body
    // (then, with updateMass, the body's mass when the shape moved relative to
    // it), else its static pose; and its size after a scale change.
    void FollowTransform(int changeMask, bool updateMass);
    // Logs refused non-finite input of a setter; true when value is finite.
    bool CheckFinite(float value, const char* what) const;
    bool CheckFinite(const Vector3f& value, const char* what) const;
    // A size setter's store: a finite value goes into field (else CheckFinite refuses it); true
    // when there is a live shape to resize.
    template <class T>
    bool StoreSize(T& field, const T& value, const char* what)
    {
        if (!CheckFinite(value, what))
            return false;
        field = value;
        return m_Shape != nullptr;
    }
    // After the live shape took a new size: the body's mass and the swept-collision skeleton follow.
    void ShapeResized();

    // For subclasses that store "m_Enabled" in their own place.
    bool& EnabledField() { return m_Enabled; }

    physics3d::Shape* m_Shape = nullptr;

private:
    void ReleaseShape();

    PPtr<PhysicMaterial> m_Material;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
};

void RegisterColliderClass();
