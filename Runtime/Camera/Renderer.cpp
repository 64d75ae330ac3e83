/*
 * Keeps a drawable component's scene node, bounds, materials and sort key in step with its game
 * object. State changes put the renderer on a shared intrusive list; ProcessPendingRegistrations
 * empties that list and gives each renderer a scene handle or takes it out. A handle of -1 means
 * "not in the scene", and the methods that touch a scene node test for it first. Transform and
 * bounds changes only set dirty flags and queue the handle; UpdateTransformInfo does the computing
 * later. A non-empty subset index list marks the renderer as static-batched, which also changes
 * the transform it draws with.
 */
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererAnimationBindings.h"

#include <algorithm>

#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/Materials/Material.h"

namespace renderer_detail
{
// The sentinel of the pending-registration list; empty when it points at itself.
RendererListNode& PendingHead()
{
    static RendererListNode head = [] {
        RendererListNode node;
        node.previous = node.next = nullptr;
        return node;
    }();
    // The ring is closed here and not in the initializer, because a self-pointer set on the
    // lambda's local node could refer to that local instead of the static head.
    if (head.next == nullptr)
        head.previous = head.next = &head;
    return head;
}

void Unlink(RendererListNode& node)
{
    if (!node.IsInList())
        return;
    node.previous->next = node.next;
    node.next->previous = node.previous;
    // Null links are what IsInList tests, so a second Unlink does nothing. The code never names
    // the head, so it also works while the node hangs on the local ring of
    // ProcessPendingRegistrations.
    node.previous = node.next = nullptr;
}

void PushBack(RendererListNode& node)
{
    // The node must not be in a list already, or its old neighbours would keep pointing at it;
    // SetPendingRegistration checks this.
    RendererListNode& head = PendingHead();
    node.previous = head.previous;
    node.next = &head;
    head.previous->next = &node;
    head.previous = &node;
}

// The identity transform static-batched renderers draw with when their root is gone.
int32_t g_HiddenIdentityTransform = 0;
uint32_t g_BoundsChangeCount = 0;

// "OnWillRenderObject" in the game object's supported-message mask.
constexpr uint32_t kWillRenderObjectMessageBit = 16;

void RendererTransformChanged(Object* receiver, int, MessageData&)
{
    Renderer& renderer = *static_cast<Renderer*>(receiver);
    renderer.SetBoundsDirtyForSkinning();
}

void RendererLayersChanged(Object* receiver, int, MessageData&)
{
    Renderer& renderer = *static_cast<Renderer*>(receiver);
    RendererScene* scene = GetRendererScene();
    // The layer is copied straight into the node, so a layer change needs no new registration. A
    // renderer outside the scene gets its layer from UpdateSceneNode when it is added.
    if (scene != nullptr && renderer.GetSceneHandle() != -1)
        scene->GetNode(renderer.GetSceneHandle()).layer = renderer.GetLayer();
}

void RegisterRendererRecord()
{
    // The component class has to exist first, since the record below names it as the parent.
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kRendererClassID, kComponentClassID, "Renderer", sizeof(Renderer), nullptr, true);
}
}  // namespace renderer_detail

using namespace renderer_detail;

Renderer::Renderer(RendererType type, MemoryLabel label) : Component(label), BaseRenderer(type)
{
    m_PendingNode.owner = this;
}

Renderer::~Renderer()
{
    if (m_LODGroup != nullptr)
        RemoveRendererFromLODGroup(*m_LODGroup, this);
    // The list holds raw pointers into this object, so the node must leave it before the memory
    // goes.
    Unlink(m_PendingNode);
}

// ---- object and component operations ----

void Renderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    if ((mode & kPersistentManagerAwakeFromLoad) == 0)
        SetRenderable(m_Renderable);
    GameObject* gameObject = GetGameObjectPtr();
    // Enabled and renderable are not tested here, because UpdateSceneRegistration tests them
    // again. A renderer already in the scene is queued too, and so gets its node refreshed.
    SetPendingRegistration(gameObject != nullptr && gameObject->IsActiveInHierarchy());
    UpdateSortKey();
}

void Renderer::CheckConsistency()
{
    Component::CheckConsistency();
    FixSubsetIndicesSize();
}

void Renderer::ResetToContextDefaults()
{
    Component::ResetToContextDefaults();
    SetMaterialCount(1);
}

void Renderer::SetMessageMask(uint32_t mask)
{
    RendererScene* scene = GetRendererScene();
    // Bit value 16 is tested, so a mask of 24 (16 + 8) sets the flag and a mask of 8 clears it.
    if (scene != nullptr && m_SceneHandle != -1)
        scene->GetNode(m_SceneHandle).wantsWillRenderObject = (mask & kWillRenderObjectMessageBit) != 0;
}

void Renderer::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    RemoveFromScene();
    // Without this a renderer deactivated while still waiting would stay queued for the next pass.
    Unlink(m_PendingNode);
}

// ---- BaseRenderer operations ----

void Renderer::RendererBecameVisible()
{
    m_Visible = true;
    InvokeEvent(0);
    MessageData data;
    SendMessage(kOnBecameVisible, data);
}

void Renderer::RendererBecameInvisible()
{
    // The order mirrors RendererBecameVisible: there the event precedes the message, here the
    // message precedes the event. The flag changes first in both, so receivers read the new state.
    m_Visible = false;
    MessageData data;
    SendMessage(kOnBecameInvisible, data);
    InvokeEvent(1);
}

int Renderer::GetLayer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
}

int Renderer::GetSubsetIndex(int materialIndex) const
{
    // An empty list stands for the identity mapping, so material 2 draws subset 2. With a list,
    // the material index must lie inside it.
    if (m_SubsetIndices.empty())
        return materialIndex;
    return static_cast<int>(m_SubsetIndices[static_cast<size_t>(materialIndex)]);
}

void Renderer::UpdateTransformInfo()
{
    // With non-uniform scale the stored world matrix lacks the scale: new local bounds need the
    // whole matrix again, or the world bounds would lose the scale.
    if (m_BoundsDirty && (m_TransformType & kNonUniformScaleTransform))
        m_TransformDirty = true;
    // The transform is looked up only when the matrix or the scale split needs it.
    Transform* transform = nullptr;
    if (m_TransformDirty || m_TransformType != 0)
    {
        transform = GetTransformForRendering();
        if (transform == nullptr)
            return;
    }
    if (m_TransformDirty)
    {
        m_InverseScale = 1.0f;
        m_TransformType = transform->GetLocalToWorldMatrixAndType(m_WorldMatrix);
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    // World bounds are taken before the split below, while a freshly fetched matrix still contains
    // the scale.
    TransformAABB(m_LocalBounds, m_WorldMatrix, m_WorldBounds);
    if (m_TransformType == 0)
        return;
    Matrix4x4f residual;
    float uniformScale = 1.0f;
    int splitType = transform->GetLocalToWorldSplitScale(m_WorldMatrix, residual, uniformScale);
    // The reciprocal is kept: a uniform scale of 2 gives 0.5.
    m_InverseScale = 1.0f / uniformScale;
    if (splitType & kNonUniformScaleTransform)
    {
        // The world matrix now holds position and rotation only: the local bounds follow it.
        UpdateLocalAABB();
        // The local bounds may still hold a box scaled by an earlier call, so they are rebuilt
        // before the residual is applied; otherwise the scale would go in twice. The copy keeps
        // input and output of the transform apart.
        AABB unscaled = m_LocalBounds;
        TransformAABB(unscaled, residual, m_LocalBounds);
    }
}

// ---- scene membership ----

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // Passing the current value back changes nothing in m_Renderable but makes SetRenderable
    // compare the wanted state with the scene handle again.
    SetRenderable(m_Renderable);
}

bool Renderer::ShouldBeInScene() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return m_Enabled && m_Renderable && gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Renderer::SetRenderable(bool renderable)
{
    m_Renderable = renderable;
    const bool shouldBeInScene = ShouldBeInScene();
    // A renderer that is queued but not yet added has no handle, so disabling it returns here and
    // leaves it queued. UpdateSceneRegistration then finds that it should not be in the scene and
    // adds nothing.
    if (shouldBeInScene == (m_SceneHandle != -1))
        return;
    if (!shouldBeInScene)
    {
        RemoveFromScene();
        Unlink(m_PendingNode);
        InvokeEvent(1);
    }
    else
        SetPendingRegistration(true);
}

void Renderer::SetPendingRegistration(bool pending)
{
    if (!pending)
        Unlink(m_PendingNode);
    else if (!m_PendingNode.IsInList())
        PushBack(m_PendingNode);
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == -1)
        return;
    // Visibility is read before the scene call, and the handle is cleared before the notification,
    // so receivers of the invisible message already see the renderer as out of the scene.
    const bool wasVisible = m_Visible;
    if (RendererScene* scene = GetRendererScene())
        scene->RemoveRenderer(m_SceneHandle);
    m_SceneHandle = -1;
    if (wasVisible)
        RendererBecameInvisible();
}

void Renderer::UpdateSceneRegistration()
{
    // Conditions may have changed between queueing and this pass, so they are decided afresh here.
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    RendererScene* scene = GetRendererScene();
    if (scene == nullptr)
        return;
    // An existing handle is kept; adding again would give one renderer two nodes.
    if (m_SceneHandle == -1)
        m_SceneHandle = scene->AddRenderer(*this);
    UpdateSceneNode();
}

void Renderer::ProcessPendingRegistrations()
{
    // Renderers that queue themselves again during their update (skinned renderers whose bounds
    // follow their bones off-screen) wait for the next pass: the queue is taken over whole first.
    RendererListNode& head = PendingHead();
    RendererListNode taken;
    taken.previous = taken.next = &taken;
    // An empty ring must be skipped, since head.next is then the head itself and would be spliced
    // in as if it were a renderer's node.
    if (head.next != &head)
    {
        taken.next = head.next;
        taken.previous = head.previous;
        taken.next->previous = &taken;
        taken.previous->next = &taken;
        head.previous = head.next = &head;
    }
    while (taken.next != &taken)
    {
        // The first node is read anew each round, so an update may unlink other waiting renderers
        // without breaking the walk. With A and B queued, an A that queues itself again lands on
        // the emptied global ring, and this pass ends after B.
        RendererListNode& node = *taken.next;
        Unlink(node);
        node.owner->UpdateSceneRegistration();
    }
}

void Renderer::UpdateSceneNode()
{
    RendererScene* scene = GetRendererScene();
    if (m_SceneHandle == -1 || scene == nullptr)
        return;
    scene->RefreshNode(m_SceneHandle);
    SceneNode& node = scene->GetNode(m_SceneHandle);
    GameObject* gameObject = GetGameObjectPtr();
    node.wantsWillRenderObject =
        gameObject != nullptr && (gameObject->GetSupportedMessages() & kWillRenderObjectMessageBit) != 0;
    node.layer = GetLayer();
    UpdateSceneNodeLOD();
}

void Renderer::UpdateSceneNodeLOD()
{
    // Needs a live scene and a valid handle; UpdateSceneNode has checked both before calling.
    // Without a LOD group the node gets index 0 and mask 0.
    SceneNode& node = GetRendererScene()->GetNode(m_SceneHandle);
    int32_t groupIndex = 0;
    uint32_t mask = 0;
    if (m_LODGroup != nullptr)
        GetRendererLODGroupMask(*m_LODGroup, GetInstanceID(), groupIndex, mask);
    node.lodGroupIndex = groupIndex;
    node.lodMask = mask;
}

// ---- bounds ----

uint32_t Renderer::GetBoundsChangeCount()
{
    return g_BoundsChangeCount;
}

void Renderer::MarkBoundsDirty()
{
    // Counted even for renderers outside the scene, so an unchanged count holds for all renderers.
    ++g_BoundsChangeCount;
    m_BoundsDirty = true;
    QueueSceneRefresh();
}

void Renderer::QueueSceneRefresh()
{
    RendererScene* scene = GetRendererScene();
    if (scene != nullptr && m_SceneHandle != -1)
        scene->QueueDirtyHandle(m_SceneHandle);
}

void Renderer::SetBoundsDirtyForSkinning()
{
    // The matrix is marked as well as the bounds, so the next UpdateTransformInfo fetches it
    // again.
    m_TransformDirty = true;
    MarkBoundsDirty();
}

// ---- materials and subsets ----

void Renderer::SetMaterialCount(int count)
{
    if (count < 0 || static_cast<size_t>(count) == m_Materials.size())
        return;
    m_Materials.resize(static_cast<size_t>(count), 0);
    // The subset list must follow the new slot count, because GetSubsetIndex uses the material
    // index to look into it unchecked.
    FixSubsetIndicesSize();
    MarkBoundsDirty();
}

void Renderer::SetMaterial(int32_t materialInstanceID, int index)
{
    // No range check: the index must be an existing slot. GetAndInstantiateMaterial grows the list
    // first for this reason.
    m_Materials[static_cast<size_t>(index)] = materialInstanceID;
}

Material* Renderer::GetAndInstantiateMaterial(int index)
{
    if (index < 0)
        return nullptr;
    Material* current = index < GetMaterialCount() ? CastResolvedObject<Material>(ResolveInstanceID(GetMaterial(index)))
                                                   : nullptr;
    Material* result = Material::GetInstantiatedMaterial(current, this, false);
    // An unchanged material means the slot needs no write. Otherwise missing slots are added
    // first: index 2 on a one-slot renderer leaves three slots, with slot 1 empty.
    if (result != current)
    {
        SetMaterialCount(std::max(GetMaterialCount(), index + 1));
        SetMaterial(result != nullptr ? result->GetInstanceID() : 0, index);
    }
    return result;
}

CustomPropertyBlock& Renderer::GetOrCreateCustomProperties()
{
    if (!m_OwnedCustomProperties)
        m_OwnedCustomProperties = std::make_unique<CustomPropertyBlock>();
    // This replaces whatever block the renderer was pointing at, so its own block takes effect
    // from here on.
    m_CustomProperties = m_OwnedCustomProperties.get();
    return *m_OwnedCustomProperties;
}

void Renderer::ClearCustomProperties()
{
    // The pointer is dropped before the block is freed, or it would dangle. A pointer to some
    // other block is left alone.
    if (m_CustomProperties == m_OwnedCustomProperties.get())
        m_CustomProperties = nullptr;
    m_OwnedCustomProperties.reset();
    UpdateCustomPropertiesHash();
}

void Renderer::SetSubsetIndex(int index, uint32_t value)
{
    // With three materials and no list, setting index 1 to 7 gives 0, 7, 2. Filling the list also
    // makes GetTransformForRendering switch to the static batch root.
    if (m_SubsetIndices.empty())
        for (size_t i = 0; i < m_Materials.size(); ++i)
            m_SubsetIndices.push_back(static_cast<uint32_t>(i));
    if (index >= 0 && static_cast<size_t>(index) < m_SubsetIndices.size())
        m_SubsetIndices[static_cast<size_t>(index)] = value;
    MarkBoundsDirty();
}

void Renderer::ClearSubsetIndices()
{
    // Emptying the list restores the identity mapping and the renderer's own transform.
    m_SubsetIndices.clear();
    m_SubsetIndices.shrink_to_fit();
    MarkBoundsDirty();
}

void Renderer::FixSubsetIndicesSize()
{
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    size_t old = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    // Added entries map to themselves: a list of 4, 5 grown to four slots becomes 4, 5, 2, 3. When
    // shrinking, the loop does not run and the tail is simply cut.
    for (size_t i = old; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = static_cast<uint32_t>(i);
}

Transform* Renderer::GetTransformForRendering() const
{
    // A batched renderer never falls back to its own transform, even if the root is gone or is not
    // a transform. Callers must handle null, for example when there is no game object.
    if (!m_SubsetIndices.empty())
    {
        Object* root = ResolveInstanceID(m_StaticBatchRoot);
        if (root != nullptr && root->IsDerivedFrom(kTransformClassID))
            return static_cast<Transform*>(root);
        return static_cast<Transform*>(Object::IDToPointer(g_HiddenIdentityTransform));
    }
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
}

// ---- lighting ----

Vector3f Renderer::GetLightProbePosition(const Vector3f& defaultPosition) const
{
    // The anchor is resolved on each call, so one that no longer resolves gives the default
    // position.
    Object* anchor = ResolveInstanceID(m_LightProbeAnchor);
    if (anchor != nullptr && anchor->IsDerivedFrom(kTransformClassID))
        return static_cast<Transform*>(anchor)->GetPosition();
    return defaultPosition;
}

// ---- sorting ----

void Renderer::ApplySortingLayerID(uint32_t uniqueID)
{
    m_SortingLayerID = uniqueID;
    // The index is cached beside the ID, but the sort key is not rebuilt here; the caller has to
    // do that.
    m_SortingLayerIndex = static_cast<int16_t>(SortingLayerIndexFromUniqueID(uniqueID));
}

void Renderer::SetSortingLayerID(uint32_t uniqueID)
{
    if (uniqueID == m_SortingLayerID)
        return;
    ApplySortingLayerID(uniqueID);
    UpdateSortKey();
}

void Renderer::SetSortingLayerUserID(uint32_t userID)
{
    SetSortingLayerID(SortingLayerUniqueIDFromUserID(userID));
}

uint32_t Renderer::GetSortingLayerUserID() const
{
    return m_SortingLayerIndex == 0 ? 0 : SortingLayerUserIDFromIndex(m_SortingLayerIndex);
}

void Renderer::SetSortingLayerName(const char* name)
{
    int index = SortingLayerIndexFromName(name != nullptr ? name : "");
    // The name is turned into an index, then a user ID, then a unique ID, so the change ends in
    // SetSortingLayerID and its early return.
    SetSortingLayerUserID(SortingLayerUserIDFromIndex(index));
}

void Renderer::SetSortingOrder(int16_t order)
{
    if (order == m_SortingOrder)
        return;
    m_SortingOrder = order;
    UpdateSortKey();
}

void Renderer::UpdateSortKey()
{
    // Order fills the high 16 bits and layer index the low 16: order 2 and layer 3 give
    // 0x00020003. The 16-bit cast of the layer matters for negative values, whose sign bits would
    // otherwise overwrite the order.
    m_SortKey = (static_cast<uint32_t>(static_cast<uint16_t>(m_SortingOrder)) << 16) |
                static_cast<uint16_t>(m_SortingLayerIndex);
}

// ---- class callbacks ----

void Renderer::InitializeClass()
{
    RegisterMessageHandler(kRendererClassID, kOnTransformChanged, RendererTransformChanged, kIntMessageParameter);
    RegisterMessageHandler(kRendererClassID, kOnLayersChanged, RendererLayersChanged, kNoMessageParameter);
    RegisterRendererAnimationBindings();
}

void Renderer::PostInitializeClass()
{
    // A hidden transform that still exists is kept, so repeated calls do not create more objects.
    if (Object::IDToPointer(g_HiddenIdentityTransform) != nullptr)
        return;
    GameObject& hidden = CreateGameObjectWithHideFlags("", false, 13, {"Transform"});
    g_HiddenIdentityTransform = hidden.QueryTransform()->GetInstanceID();
}

void Renderer::CleanupClass()
{
    UnregisterRendererAnimationBindings();
    // Only the stored ID is forgotten; the hidden game object is not destroyed here.
    g_HiddenIdentityTransform = 0;
}

void RegisterRendererClass()
{
    RegisterClassCallbacks(kRendererClassID, RegisterRendererRecord, Renderer::InitializeClass,
                           Renderer::PostInitializeClass, Renderer::CleanupClass);
}
