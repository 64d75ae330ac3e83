/*
 * Declares the cloth component whose settings live here as plain stored values, while the base
 * class holds the kit cloth they are sent to. The getters return the stored values, not the kit's.
 * Overrides for update, pause and creation extend the base class's cloth handling with pressure,
 * tearing and attachments.
 */
#pragma once
// InteractiveCloth: a mesh asset simulated as cloth in world space in the
// main physics scene. It collides with the scene, can be attached to
// colliders and can tear; a ClothRenderer draws it.

#include <vector>

#include "Runtime/Physics/Cloth.h"

class Collider;

// One collider the cloth is fixed to. The flags are turned into kit attachment flags when the
// cloth is created, and the fields are stored in this order.
struct ClothAttachment
{
    PPtr<Collider> collider;
    bool twoWayInteraction = false;
    bool tearable = false;
};

class InteractiveCloth : public Zelvo::Cloth
{
public:
    static constexpr int kClassID = kInteractiveClothClassID;

    explicit InteractiveCloth(MemoryLabel label);

    int GetClassIDVirtual() const override { return kClassID; }
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void FixedUpdate() override;
    void UpdateTornVertices() override;
    void PauseSimulation() override;
    void ResumeSimulation() override;
    void CreateCloth() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    void SetMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    void SetFriction(float value);
    float GetFriction() const { return m_Friction; }
    void SetDensity(float value);
    float GetDensity() const { return m_Density; }
    void SetPressure(float value);
    float GetPressure() const { return m_Pressure; }
    void SetCollisionResponse(float value);
    float GetCollisionResponse() const { return m_CollisionResponse; }
    void SetTearFactor(float value);
    float GetTearFactor() const { return m_TearFactor; }
    void SetAttachmentTearFactor(float value);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void SetAttachmentResponse(float value);
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    // Takes effect at the next creation of the kit cloth.
    void SetAttachments(const std::vector<ClothAttachment>& attachments) { m_AttachedColliders = attachments; }
    const std::vector<ClothAttachment>& GetAttachments() const { return m_AttachedColliders; }
    // Stays true from the first detected tear until CreateCloth starts on a new cloth.
    bool IsTorn() const { return m_Torn; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void CheckTorn();
    void SanitizeStoredInteractiveSettings();

    PPtr<Mesh> m_Mesh;
    // These floats have no initializers here; the constructor sets them, so a new one must be
    // added there too.
    float m_Friction;
    float m_Density;
    float m_Pressure;
    float m_CollisionResponse;
    float m_AttachmentTearFactor;
    float m_AttachmentResponse;
    float m_TearFactor;
    std::vector<ClothAttachment> m_AttachedColliders;
    // Instance ID of the mesh used by the last CreateCloth; AwakeFromLoad rebuilds a live cloth
    // when m_Mesh differs from it.
    int m_CreatedMeshID = 0;
    // Not stored with the object; while it is set, SetPressure keeps the kit's pressure flag off.
    bool m_Torn = false;
};

void RegisterInteractiveClothClass();
