/*
 * Keeps the mesh reference of a component in step with the mesh renderer on the same game object.
 * Loading, being added to a game object and setting the mesh all lead to a call through g_Hooks,
 * which has to be filled by SetMeshRendererHooks before a hand-over has any effect. The four
 * serialisation entry points share one template that moves the reference as an instance ID.
 */
#include "Runtime/Mesh/MeshFilter.h"

#include <type_traits>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace meshfilter_detail
{
constexpr int32_t kMeshFieldFlags = 0x800;

// Both pointers start null; until they are set, changes stay in m_Mesh and no renderer hears of
// them.
MeshRendererHooks g_Hooks;

// Null when the filter has no game object or when no component of exactly that class is found, so
// callers test the result.
Component* ExactMeshRenderer(const MeshFilter& filter)
{
    GameObject* gameObject = filter.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponentExactClass(kMeshRendererClassID) : nullptr;
}

// The cast is unchecked: the handler is registered under kMeshFilterClassID, so the receiver has
// to be a MeshFilter.
void DidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}

void RegisterClass()
{
    // The base comes first because the next call names it as the parent class.
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kMeshFilterClassID, kComponentClassID, "MeshFilter", sizeof(MeshFilter),
                          ProduceObject<MeshFilter>, false);
}

void InitializeClass()
{
    RegisterMessageHandler(kMeshFilterClassID, kOnDidAddComponent, DidAddComponent, kNoMessageParameter);
}
}

using namespace meshfilter_detail;

void SetMeshRendererHooks(const MeshRendererHooks& hooks)
{
    g_Hooks = hooks;
}

void MeshFilter::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    // Transfer only changes m_Mesh, so a loaded reference reaches the renderer here.
    AssignMeshToRenderer();
}

// The ID is taken out of m_Mesh, offered to the transfer, which may replace it, and stored back.
// The base class goes first for every transfer type, which keeps reading and writing in the same
// order.
template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    int32_t instanceID = m_Mesh.GetInstanceID();
    if constexpr (std::is_same_v<TransferFunction, RemapPPtrTransfer>)
        transfer.RemapPPtr(instanceID, kMeshFieldFlags);
    else
        transfer.TransferPPtr(instanceID, "m_Mesh", "PPtr<Mesh>", kMeshFieldFlags);
    m_Mesh = PPtr<Mesh>(instanceID);
}

// The template body is in this source file, so the transfer types used elsewhere need these
// instantiations to link.
template void MeshFilter::Transfer(BinaryReadTransfer&);
template void MeshFilter::Transfer(BinaryWriteTransfer&);
template void MeshFilter::Transfer(RemapPPtrTransfer&);
template void MeshFilter::Transfer(TypeTreeTransfer&);

void MeshFilter::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void MeshFilter::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void MeshFilter::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void MeshFilter::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "MeshFilter", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

// Unlike AssignMeshToRenderer, this compares no IDs, so setting the same mesh again still calls
// the hook.
void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    Component* renderer = ExactMeshRenderer(*this);
    if (renderer != nullptr && g_Hooks.setSharedMesh != nullptr)
        g_Hooks.setSharedMesh(*renderer, mesh.GetInstanceID());
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* mesh = Mesh::InstantiateForOwner(m_Mesh, *this);
    // A different ID means the filter now has another mesh than the one it referenced, so that one
    // is stored and handed on. A null result leaves the reference as it was.
    if (mesh != nullptr && mesh->GetInstanceID() != m_Mesh.GetInstanceID())
        SetSharedMesh(PPtr<Mesh>(mesh));
    return mesh;
}

void MeshFilter::SetInstantiatedMesh(Mesh* mesh)
{
    SetSharedMesh(PPtr<Mesh>(mesh));
}

void MeshFilter::AssignMeshToRenderer()
{
    Component* renderer = ExactMeshRenderer(*this);
    if (renderer == nullptr || g_Hooks.getSharedMeshID == nullptr || g_Hooks.setSharedMesh == nullptr)
        return;
    // Comparing first spares the renderer a needless set: with ID 12 on both sides nothing is
    // called.
    if (g_Hooks.getSharedMeshID(*renderer) != m_Mesh.GetInstanceID())
        g_Hooks.setSharedMesh(*renderer, m_Mesh.GetInstanceID());
}

void RegisterMeshFilterClass()
{
    RegisterClassCallbacks(kMeshFilterClassID, meshfilter_detail::RegisterClass, meshfilter_detail::InitializeClass,
                           nullptr, nullptr);
}
