#pragma once
// PhysicMaterial: the surface of 3D colliders: friction, bounciness, how two
// touching materials combine, and an optional anisotropic friction direction.
// Each material owns one kit material in the main scene; colliders name it by
// its kit index, so a change reaches every shape using it at once. Field
// values reach the kit on AwakeFromLoad, or when a collider first asks for
// the index of a material that has not been awoken yet.

#include <cstdint>

#include "Platform/Physics3D/Material.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/NamedObject.h"

class PhysicMaterial : public NamedObject
{
public:
    static constexpr int kClassID = kPhysicMaterialClassID;

    explicit PhysicMaterial(MemoryLabel label) : NamedObject(label) {}
    ~PhysicMaterial() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    int ReleaseMainThreadResources() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Registers the old name of "bounciness".
    static void InitializeClass();

    // ---- fields (applied at the next AwakeFromLoad) ----
    float GetDynamicFriction() const { return m_DynamicFriction; }
    void SetDynamicFriction(float friction) { m_DynamicFriction = friction; }
    float GetStaticFriction() const { return m_StaticFriction; }
    void SetStaticFriction(float friction) { m_StaticFriction = friction; }
    float GetBounciness() const { return m_Bounciness; }
    void SetBounciness(float bounciness) { m_Bounciness = bounciness; }
    int GetFrictionCombine() const { return m_FrictionCombine; }
    void SetFrictionCombine(int mode) { m_FrictionCombine = mode; }
    int GetBounceCombine() const { return m_BounceCombine; }
    void SetBounceCombine(int mode) { m_BounceCombine = mode; }
    const Vector3f& GetFrictionDirection2() const { return m_FrictionDirection2; }
    void SetFrictionDirection2(const Vector3f& direction) { m_FrictionDirection2 = direction; }
    float GetDynamicFriction2() const { return m_DynamicFriction2; }
    void SetDynamicFriction2(float friction) { m_DynamicFriction2 = friction; }
    float GetStaticFriction2() const { return m_StaticFriction2; }
    void SetStaticFriction2(float friction) { m_StaticFriction2 = friction; }

    // ---- the kit material ----
    // Creates the kit material on first use; 0 (the default material) when it
    // cannot be made.
    physics3d::MaterialIndex GetMaterialIndex();
    physics3d::Material* GetKitMaterial() const { return m_KitMaterial; }
    // This material's values into the scene's default material (index 0).
    void CopyToDefaultMaterial();
    void ReleaseKitMaterial();
    // Scene re-creation: the live values out, and back into a new kit material.
    bool SaveKitMaterial(physics3d::MaterialDesc& desc) const;
    void RestoreKitMaterial(const physics3d::MaterialDesc& desc);

    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);

private:
    // The description the fields give; values the kit cannot take are
    // replaced (with a warning) so the material is never refused.
    physics3d::MaterialDesc BuildDesc() const;
    void ApplyToKit();
    void ApplyAnisotropy();

    float m_DynamicFriction = 0.4f;
    float m_StaticFriction = 0.4f;
    float m_Bounciness = 0.0f;
    int m_FrictionCombine = 0;
    int m_BounceCombine = 0;
    Vector3f m_FrictionDirection2 = Vector3f(0, 0, 0);
    float m_DynamicFriction2 = 0.0f;
    float m_StaticFriction2 = 0.0f;

    physics3d::Material* m_KitMaterial = nullptr;
    int m_MaterialIndex = -1;
};

void RegisterPhysicMaterialClass();
