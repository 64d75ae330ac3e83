/*
 * Gives a tree object the wind at its place each time it is about to be drawn. RegisterTreeClass
 * hands the class registry two callbacks: one registers the class under the component class, the
 * other ties the will-render message to OnWillRenderObject. That method reads the wind zones and
 * leaves the result in the mesh renderer's custom properties. The component has no data of its own
 * to store, so its transfer methods pass on to Component.
 */
#include "Runtime/Terrain/Tree.h"

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/WindZone.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace tree_detail
{
// The unchecked cast relies on InitializeClass registering this handler for the tree class alone.
void WillRender(Object* receiver, int, MessageData&)
{
    static_cast<Tree*>(receiver)->OnWillRenderObject();
}

void RegisterClass()
{
    // The base has to be registered first, because the next call names it as the parent.
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kTreeClassID, kComponentClassID, "Tree", sizeof(Tree), ProduceObject<Tree>, false);
}
}  // namespace tree_detail

void Tree::InitializeClass()
{
    RegisterMessageHandler(kTreeClassID, kOnWillRenderObject, tree_detail::WillRender, kNoMessageParameter);
}

void Tree::OnWillRenderObject()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    // The lookup is by exact class, so a renderer of another class, even a derived one, isn't
    // found and gets no wind.
    Renderer* renderer = static_cast<Renderer*>(gameObject->QueryComponentExactClass(kMeshRendererClassID));
    Transform* transform = static_cast<Transform*>(gameObject->QueryTransform());
    if (renderer == nullptr || transform == nullptr)
        return;
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    const Vector4f wind = ComputeWindForce(GetWindZones(), bounds);
    // Only the direction is turned into the object's space; wind.w goes through unchanged.
    const Vector3f local = transform->InverseTransformDirection(Vector3f(wind.x, wind.y, wind.z));
    // Starts each draw from an empty block, which also drops custom properties that others set on
    // this renderer.
    renderer->ClearCustomProperties();
    const float values[4] = {local.x, local.y, local.z, wind.w};
    renderer->GetOrCreateCustomProperties().AddVector(Tintforge::GetPropertyID("_Wind"), values);
    // Comes last so that the hash covers the new wind.
    renderer->UpdateCustomPropertiesHash();
}

void Tree::TransferWrite(BinaryWriteTransfer& transfer)
{
    Component::TransferWrite(transfer);
}

void Tree::TransferRead(BinaryReadTransfer& transfer)
{
    Component::TransferRead(transfer);
}

void Tree::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Component::TransferRemapPPtrs(transfer);
}

void Tree::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Tree", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

void RegisterTreeClass()
{
    RegisterClassCallbacks(kTreeClassID, tree_detail::RegisterClass, Tree::InitializeClass, nullptr, nullptr);
}
