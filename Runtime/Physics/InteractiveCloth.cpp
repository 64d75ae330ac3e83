/*
 * Simulates a mesh asset as a kit cloth and mirrors the stored settings to it. CreateCloth does
 * the main work: it drops the old cloth, builds a description from the mesh and settings, creates
 * the new cloth and attaches the colliders. Setters check and store a value, then send it to a
 * live cloth; a new mesh, a new density or switching tearing on or off goes through CreateCloth
 * instead. Tearing is noticed by comparing vertex counts, and it turns pressure off until the next
 * creation.
 */
#include "Runtime/Physics/InteractiveCloth.h"

#include <cmath>

#include "Platform/Physics3D/Cloth.h"
#include "Platform/Physics3D/Scene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace interactivecloth_detail
{
// A stored element: the collider reference (two 32-bit ints) and two bools.
constexpr size_t kStoredAttachmentSize = 10;

// Writes the count, then ten bytes per element: two 32-bit ints for the reference and two bools,
// with no alignment between elements. Three attachments thus take 30 bytes after the count, and
// kStoredAttachmentSize has to change with this layout.
void TransferAttachments(BinaryWriteTransfer& transfer, std::vector<ClothAttachment>& attachments)
{
    transfer.WriteArraySize(static_cast<int32_t>(attachments.size()));
    for (ClothAttachment& attachment : attachments)
    {
        int32_t collider = attachment.collider.GetInstanceID();
        transfer.TransferPPtr(collider, "m_Collider", "PPtr<Collider>");
        transfer.Transfer(attachment.twoWayInteraction, "m_TwoWayInteraction");
        transfer.Transfer(attachment.tearable, "m_Tearable");
    }
}

void TransferAttachments(BinaryReadTransfer& transfer, std::vector<ClothAttachment>& attachments)
{
    int32_t count = 0;
    // A count beyond the bytes left is refused before anything is sized.
    transfer.ReadArraySize(count, kStoredAttachmentSize);
    // Replaces the old list instead of adding to it, so loading over an existing object leaves no
    // earlier attachments behind.
    attachments.assign(size_t(count), ClothAttachment());
    for (ClothAttachment& attachment : attachments)
    {
        int32_t collider = 0;
        transfer.TransferPPtr(collider, "m_Collider", "PPtr<Collider>");
        attachment.collider.SetInstanceID(collider);
        transfer.Transfer(attachment.twoWayInteraction, "m_TwoWayInteraction");
        transfer.Transfer(attachment.tearable, "m_Tearable");
    }
}

// Only the references are rewritten. The count and the bools do not depend on object IDs, so they
// are not visited.
void TransferAttachments(RemapPPtrTransfer& transfer, std::vector<ClothAttachment>& attachments)
{
    for (ClothAttachment& attachment : attachments)
    {
        int32_t collider = attachment.collider.GetInstanceID();
        transfer.RemapPPtr(collider);
        attachment.collider.SetInstanceID(collider);
    }
}

// Describes one element whatever the list holds, so an empty list gives the same tree as a full
// one. The locals only supply types; names and order must match the read and write overloads.
void TransferAttachments(TypeTreeTransfer& transfer, std::vector<ClothAttachment>& attachments)
{
    transfer.BeginTransfer("m_AttachedColliders", "vector", &attachments, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "ClothAttachment", nullptr, kNoFieldFlags);
    int32_t collider = 0;
    bool flag = false;
    transfer.TransferPPtr(collider, "m_Collider", "PPtr<Collider>");
    transfer.Transfer(flag, "m_TwoWayInteraction");
    transfer.Transfer(flag, "m_Tearable");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}
}  // namespace interactivecloth_detail

using namespace interactivecloth_detail;

// These defaults appear again in Reset and in SanitizeStoredInteractiveSettings; change the three
// together.
InteractiveCloth::InteractiveCloth(MemoryLabel label) : Zelvo::Cloth(label)
{
    m_Friction = 0.5f;
    m_Density = 1.0f;
    m_Pressure = 0.0f;
    m_CollisionResponse = 0.0f;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
    m_TearFactor = 0.0f;
}

void InteractiveCloth::Reset()
{
    Zelvo::Cloth::Reset();
    m_Mesh = PPtr<Mesh>();
    m_Friction = 0.5f;
    m_Density = 1.0f;
    m_Pressure = 0.0f;
    m_CollisionResponse = 0.0f;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
    m_TearFactor = 0.0f;
    m_AttachedColliders.clear();
}

void InteractiveCloth::SetMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    // An inactive cloth without a kit cloth just remembers the mesh; a live or active one is
    // rebuilt at once.
    if (m_KitCloth != nullptr || (GetGameObjectPtr() != nullptr && IsActive()))
        CreateCloth();
}

void InteractiveCloth::SetFriction(float value)
{
    // The check comes first, so the comparison, the stored field and the kit see the same value.
    // The comparison must precede the store, or a change would not be noticed and the wake-up
    // would not be requested.
    value = CheckUnitRange(value);
    if (value != m_Friction)
        m_NeedsWakeUp = true;
    m_Friction = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setFriction(value);
}

// The live cloth's density is compared, not the old stored one. AwakeFromLoad passes m_Density
// back in, so a test against the field would find no change and the kit would keep the density
// from before the load.
void InteractiveCloth::SetDensity(float value)
{
    value = CheckPositive(value, 1e-6f);
    if (value != m_Density)
        m_NeedsWakeUp = true;
    m_Density = value;
    // Density is fixed at creation.
    if (m_KitCloth != nullptr && m_KitCloth->getDensity() != value)
        CreateCloth();
}

void InteractiveCloth::SetPressure(float value)
{
    value = CheckNonNegative(value);
    if (value != m_Pressure)
        m_NeedsWakeUp = true;
    m_Pressure = value;
    if (m_KitCloth == nullptr)
        return;
    // A torn cloth stores the new pressure but does not apply it; CreateCloth clears m_Torn and
    // then uses the stored value.
    const bool on = value > 0.0f && !m_Torn;
    if (on)
        m_KitCloth->setPressure(value);
    SetKitFlag(physics3d::kClothPressure, on);
}

void InteractiveCloth::SetCollisionResponse(float value)
{
    value = CheckNonNegative(value);
    if (value != m_CollisionResponse)
        m_NeedsWakeUp = true;
    m_CollisionResponse = value;
    if (m_KitCloth == nullptr)
        return;
    // Zero is expressed by clearing the flag, not by sending a zero coefficient.
    if (value > 0.0f)
        m_KitCloth->setCollisionResponseCoefficient(value);
    SetKitFlag(physics3d::kClothCollisionTwoway, value > 0.0f);
}

void InteractiveCloth::SetTearFactor(float value)
{
    value = CheckNonNegative(value);
    if (value != m_TearFactor)
        m_NeedsWakeUp = true;
    m_TearFactor = value;
    if (m_KitCloth == nullptr)
        return;
    // Crossing zero needs a rebuild, because CreateCloth prepares the mesh data differently for
    // tearable cloth. From 0 to 0.5 recreates the cloth; from 0.5 to 0.8 only sends 1.8. The field
    // is stored beforehand since CreateCloth reads it.
    const bool liveTearable = (m_KitCloth->getFlags() & physics3d::kClothTearable) != 0;
    if ((value > 0.0f) != liveTearable)
        CreateCloth();
    else if (value > 0.0f)
        m_KitCloth->setTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentTearFactor(float value)
{
    value = CheckNonNegative(value);
    if (value != m_AttachmentTearFactor)
        m_NeedsWakeUp = true;
    m_AttachmentTearFactor = value;
    // The kit's factor is offset by one from the stored value, so 0.5 is sent as 1.5, the same as
    // in CreateCloth.
    if (m_KitCloth != nullptr && value > 0.0f)
        m_KitCloth->setAttachmentTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentResponse(float value)
{
    value = CheckUnitRange(value);
    if (value != m_AttachmentResponse)
        m_NeedsWakeUp = true;
    m_AttachmentResponse = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setAttachmentResponseCoefficient(value);
}

// A load can overwrite the fields while a kit cloth is live, so the stored values are pushed
// through the setters again. With no kit cloth there is nothing to update and only the base call
// runs.
void InteractiveCloth::AwakeFromLoad(AwakeFromLoadMode mode)
{
    if (m_KitCloth != nullptr)
    {
        if (m_Mesh.GetInstanceID() != m_CreatedMeshID)
            CreateCloth();
        // Tested again because CreateCloth can return without making a cloth, for example when the
        // mesh reference no longer resolves.
        if (m_KitCloth != nullptr)
        {
            SetFriction(m_Friction);
            SetPressure(m_Pressure);
            SetCollisionResponse(m_CollisionResponse);
            SetAttachmentTearFactor(m_AttachmentTearFactor);
            SetAttachmentResponse(m_AttachmentResponse);
            // These two come last as they may rebuild the cloth, and a rebuild takes the other
            // settings from the fields anyway.
            SetTearFactor(m_TearFactor);
            SetDensity(m_Density);
        }
    }
    Zelvo::Cloth::AwakeFromLoad(mode);
}

// Tearing adds vertices, so more kit vertices than processed ones means a tear: 104 against 100
// sets m_Torn. A processed count of 0 means there is no baseline yet. The pressure flag is
// cleared, but m_Pressure is kept for the next creation.
void InteractiveCloth::CheckTorn()
{
    if (m_KitCloth == nullptr || m_KitVertexCount <= m_ProcessedVertexCount || m_ProcessedVertexCount == 0)
        return;
    m_Torn = true;
    SetKitFlag(physics3d::kClothPressure, false);
}

void InteractiveCloth::FixedUpdate()
{
    Zelvo::Cloth::FixedUpdate();
    CheckTorn();
}

void InteractiveCloth::UpdateTornVertices()
{
    // Checked before the base call, so the counts are compared before the base class handles the
    // torn vertices.
    CheckTorn();
    Zelvo::Cloth::UpdateTornVertices();
}

void InteractiveCloth::PauseSimulation()
{
    Zelvo::Cloth::PauseSimulation();
    // Read after the base call, which decides whether this cloth is paused. The flags hold the
    // cloth still and take it out of collision meanwhile.
    if (m_PausedBySelf)
    {
        SetKitFlag(physics3d::kClothStatic, true);
        SetKitFlag(physics3d::kClothDisableCollision, true);
    }
}

void InteractiveCloth::ResumeSimulation()
{
    // Saved before the base call, which may clear it; read afterwards, it could leave the cloth
    // static and without collision.
    const bool wasPaused = m_PausedBySelf;
    Zelvo::Cloth::ResumeSimulation();
    if (wasPaused)
    {
        SetKitFlag(physics3d::kClothStatic, false);
        SetKitFlag(physics3d::kClothDisableCollision, false);
    }
}

// The old cloth is released before the early returns, so a failed rebuild does not bring it back,
// and callers that go on must test m_KitCloth again. The mesh ID is noted for AwakeFromLoad, which
// uses it to spot a changed mesh.
void InteractiveCloth::CreateCloth()
{
    ReleaseCloth();
    m_CreatedMeshID = m_Mesh.GetInstanceID();
    Mesh* mesh = m_Mesh.Get();
    physics3d::Scene* scene = GetPhysicsScene();
    if (mesh == nullptr || scene == nullptr)
        return;
    // The new cloth starts from the whole mesh, so an earlier tear no longer holds pressure back.
    m_Torn = false;
    const bool tearable = m_TearFactor > 0.0f;
    if (!SetupMeshData(*mesh, true, false, tearable ? 2 : 1))
        return;

    physics3d::ClothDesc desc;
    if (!SetupClothDesc(desc, true))
        return;
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    desc.friction = m_Friction;
    if (tearable)
        desc.tearFactor = m_TearFactor + 1.0f;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1.0f;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    // Clears as well as sets, so a bit already in the description cannot contradict the stored
    // setting.
    auto setFlag = [&](uint32_t flag, bool set) { desc.flags = set ? (desc.flags | flag) : (desc.flags & ~flag); };
    setFlag(physics3d::kClothPressure, m_Pressure > 0.0f);
    setFlag(physics3d::kClothCollisionTwoway, m_CollisionResponse > 0.0f);
    setFlag(physics3d::kClothTearable, tearable);

    m_Scene = scene;
    m_KitCloth = scene->createCloth(desc);
    if (m_KitCloth == nullptr)
    {
        ErrorStringObject("Cloth: the physics kit refused the cloth description.", GetInstanceID());
        // No cloth took over the cloth mesh made for this description, so it is released here;
        // otherwise it would leak.
        GetPhysicsSDK()->releaseClothMesh(*desc.clothMesh);
        return;
    }
    m_KitCloth->userData = this;
    // Equal counts are the baseline from which CheckTorn measures.
    m_ProcessedVertexCount = m_KitVertexCount;
    m_ProcessedIndexCount = m_KitIndexCount;
    if (!m_SplitBuffers)
        m_RenderIndexCount = m_KitIndexCount;

    for (const ClothAttachment& attachment : m_AttachedColliders)
    {
        Collider* collider = attachment.collider.Get();
        if (collider == nullptr)
        {
            WarningStringObject("Cloth: an attached collider is missing and is skipped.", GetInstanceID());
            continue;
        }
        // The collider may not have built its shape yet, so it is asked to before the shape is
        // fetched. One that still has no shape is passed over, and the remaining attachments are
        // still made.
        collider->CreateIfNeeded();
        if (physics3d::Shape* shape = collider->GetShape())
        {
            uint32_t flags = 0;
            if (attachment.twoWayInteraction)
                flags |= physics3d::kClothAttachmentTwoway;
            if (attachment.tearable)
                flags |= physics3d::kClothAttachmentTearable;
            m_KitCloth->attachToShape(shape, flags);
            m_NeedsWakeUp = true;
        }
    }
}

void InteractiveCloth::SanitizeStoredInteractiveSettings()
{
    // Values and defaults are paired by position, so a new field needs an entry at the same place
    // in both arrays and a higher loop bound. A nan density, for instance, becomes 1.
    float* const fields[] = {&m_Friction, &m_Density, &m_Pressure, &m_CollisionResponse,
                             &m_AttachmentTearFactor, &m_AttachmentResponse, &m_TearFactor};
    const float defaults[] = {0.5f, 1.0f, 0.0f, 0.0f, 0.5f, 0.2f, 0.0f};
    for (size_t i = 0; i < 7; ++i)
        if (!std::isfinite(*fields[i]))
        {
            ErrorStringObject("Cloth: a stored setting is infinity or nan and is replaced by its default.",
                              GetInstanceID());
            *fields[i] = defaults[i];
        }
    // The range checks follow the replacement, so they get finite numbers.
    m_Friction = CheckUnitRange(m_Friction);
    m_AttachmentResponse = CheckUnitRange(m_AttachmentResponse);
    m_Density = CheckPositive(m_Density, 1e-6f);
    m_Pressure = CheckNonNegative(m_Pressure);
    m_CollisionResponse = CheckNonNegative(m_CollisionResponse);
    m_AttachmentTearFactor = CheckNonNegative(m_AttachmentTearFactor);
    m_TearFactor = CheckNonNegative(m_TearFactor);
}

// Base fields come first, then these, in stored order. The mesh passes through a local ID that is
// written back, which is how reading and remapping reach m_Mesh; for writing it puts back the same
// ID. The overload of TransferAttachments is picked by the transfer type.
template <class TransferFunction>
void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    Zelvo::Cloth::Transfer(transfer);
    int32_t mesh = m_Mesh.GetInstanceID();
    transfer.TransferPPtr(mesh, "m_Mesh", "PPtr<Mesh>");
    m_Mesh.SetInstanceID(mesh);
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    TransferAttachments(transfer, m_AttachedColliders);
}

void InteractiveCloth::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void InteractiveCloth::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Repairs run once the whole object is read, before AwakeFromLoad can send the values to the
    // kit.
    SanitizeStoredSettings();
    SanitizeStoredInteractiveSettings();
}

void InteractiveCloth::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void InteractiveCloth::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "InteractiveCloth", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace interactivecloth_detail
{
void RegisterClass()
{
    // The parent entry has to exist before this class names it.
    RegisterBaseClassIfMissing(kClothClassID);
    Object::RegisterClass(kInteractiveClothClassID, kClothClassID, "InteractiveCloth", sizeof(InteractiveCloth),
                          ProduceObject<InteractiveCloth>, false);
}
}  // namespace interactivecloth_detail

void RegisterInteractiveClothClass()
{
    RegisterClassCallbacks(kInteractiveClothClassID, interactivecloth_detail::RegisterClass, nullptr, nullptr,
                           nullptr);
}
