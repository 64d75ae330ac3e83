/*
 * Keeps a game object's component list, activity and message mask consistent with one another.
 * List edits go through a few helpers that advance the component list version. A change of
 * activity walks the transform hierarchy through installed hooks, deactivates components on the
 * way, and queues those to awaken until the walk is over. Activity in the hierarchy is cached per
 * object and decides membership in the active lists. After a load, the component list must be
 * checked before transform links, and both before the mask and activity are computed.
 */
#include "Runtime/Objects/GameObject.h"

#include <utility>

#include "Runtime/Core/Log.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/AwakeFromLoadInScriptOrder.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentListVersion.h"
#include "Runtime/Objects/ComponentRequirements.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransformHierarchyHooks.h"

namespace gameobject_detail
{
// Filled in by SetTransformHierarchyHooks. Until then the function pointers may be null, so the
// code here tests for that and treats a game object as having no father or children.
TransformHierarchyHooks gHierarchyHooks;
LocalAABBProvider gLocalAABBProvider = nullptr;

ActiveGameObjectNode* ActiveListHeads()
{
    static ActiveGameObjectNode heads[2];
    // A head that points to itself is an empty list. Setting this up on first use means a node's
    // neighbours are never null, so linking and unlinking need no special case for an empty list.
    for (ActiveGameObjectNode& head : heads)
        if (head.next == nullptr)
            head.previous = head.next = &head;
    return heads;
}

void Unlink(ActiveGameObjectNode& node)
{
    // Makes a repeated unlink harmless: destructor, deactivation and relinking may call this for a
    // node that is in no list.
    if (!node.IsLinked())
        return;
    node.previous->next = node.next;
    node.next->previous = node.previous;
    // A null next is what IsLinked tests, so both links must be cleared; otherwise a second unlink
    // would write through stale neighbours.
    node.previous = node.next = nullptr;
}

void EraseEntry(GameObject::ComponentContainer& entries, int index)
{
    entries.erase(entries.begin() + index);
    // Code that caches lookups by list version must see each removal, so entries are erased
    // through this function and not directly.
    AdvanceComponentListVersion();
}

void Append(ActiveGameObjectNode& head, ActiveGameObjectNode& node)
{
    // Inserting before the head puts the node at the tail, which keeps the list in activation
    // order.
    node.previous = head.previous;
    node.next = &head;
    head.previous->next = &node;
    head.previous = &node;
}

bool IsTransformClass(int classID)
{
    return classID == kTransformClassID || classID == kRectTransformClassID;
}

}

using namespace gameobject_detail;

void SetTransformHierarchyHooks(const TransformHierarchyHooks& hooks)
{
    gHierarchyHooks = hooks;
}

const TransformHierarchyHooks& GetTransformHierarchyHooks()
{
    return gHierarchyHooks;
}

const ActiveGameObjectNode& GetActiveGameObjectList(ActiveGameObjectListKind kind)
{
    return ActiveListHeads()[kind];
}

void ClearActiveGameObjectLists()
{
    for (int kind = 0; kind < 2; ++kind)
    {
        ActiveGameObjectNode& head = ActiveListHeads()[kind];
        // Unlinking moves head.next on to the following node, so the loop ends once the head
        // points to itself again. The game objects live on with unlinked nodes.
        while (head.next != &head)
            Unlink(*head.next);
    }
}

// ---- construction ----

GameObject::GameObject(MemoryLabel label) : EditorExtension(label)
{
    m_ActiveNode.owner = this;
    m_Name.SetEmpty();
}

GameObject::~GameObject()
{
    // The node is embedded in this object, so staying linked would leave its neighbours pointing
    // at freed memory.
    Unlink(m_ActiveNode);
}

// Touches layer and tag only; name, components and the own active switch keep their values.
void GameObject::Reset()
{
    EditorExtension::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name)
{
    m_Name.Set(name, GetMemoryLabel());
}

void GameObject::SetHideFlags(int flags)
{
    EditorExtension::SetHideFlags(flags);
    for (int i = 0; i < GetComponentCount(); ++i)
        if (Component* component = GetComponentPtrAtIndex(i))
            component->SetHideFlags(flags);
}

void GameObject::AwakeFromLoad(AwakeFromLoadMode mode)
{
    EditorExtension::AwakeFromLoad(mode);
    // The activity of a game object is read through its transform's father chain.
    EnsureComponentsChecked();
    // Comes before the mask and list update because UpdateActiveGameObjectNode asks for the
    // activity, which follows the father link and caches the answer.
    EnsureTransformLinksChecked();
    UpdateMessageMask();
    UpdateActiveGameObjectNode();
}

// ---- queries ----

// Callers cast what they get to the entry's class, so a stored entry whose
// class ID disagrees with the object it names (a corrupt file) resolves to
// null and is dropped by the load repair. The load runs on a copy of the
// entry: what it loads may relink itself and so grow the list meanwhile.
Component* GameObject::ResolveTaggedEntryAt(int index) const
{
    // Queries are const, yet resolving stores the loaded pointer in the entry, hence the cast.
    ComponentContainer& entries = const_cast<ComponentContainer&>(m_Component);
    for (;;)
    {
        if (index < 0 || index >= GetComponentCount())
            return nullptr;
        const ComponentPair original = entries[size_t(index)];
        // An untagged entry has been resolved already, possibly to null after a class mismatch,
        // and is not loaded again.
        if (!original.component.IsTagged())
            return original.component.Get();
        LazyPtr<Component> copy = original.component;
        Component* component = copy.Get();
        if (component != nullptr && component->GetClassID() != original.classID)
            component = nullptr;
        // Loading may have inserted or removed entries. The result is stored only if this index
        // still names the same object; otherwise the loop starts over with whatever is there now,
        // or returns null when the index has fallen off the end.
        if (index < GetComponentCount() && entries[size_t(index)].component.IsSameAs(original.component))
        {
            entries[size_t(index)].component.SetObject(component);
            return component;
        }
    }
}

int GameObject::GetComponentIndex(const Component* component) const
{
    // Compares resolved pointers, so it may load entries on the way. Null matches the first entry
    // that resolves to null; -1 means no match.
    for (int i = 0; i < GetComponentCount(); ++i)
        if (ResolveEntryAt(i) == component)
            return i;
    return -1;
}

Component* GameObject::QueryTransform() const
{
    int index = FindTransformIndex();
    return index < 0 ? nullptr : GetComponentPtrAtIndex(index);
}

int GameObject::FindTransformIndex() const
{
    // Works on the stored class IDs, so a transform is found without loading any component.
    for (int i = 0; i < GetComponentCount(); ++i)
        if (IsTransformClass(m_Component[i].classID))
            return i;
    return -1;
}

Component* GameObject::QueryComponentExactClass(int classID) const
{
    for (int i = 0; i < GetComponentCount(); ++i)
        if (m_Component[size_t(i)].classID == classID)
            return ResolveEntryAt(i);
    return nullptr;
}

Component* GameObject::QueryComponentDerivedFrom(int classID) const
{
    for (int i = 0; i < GetComponentCount(); ++i)
        if (IsDerivedFromClassID(m_Component[size_t(i)].classID, classID))
            return ResolveEntryAt(i);
    return nullptr;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentPair& pair : m_Component)
        if (IsDerivedFromClassID(pair.classID, classID))
            ++count;
    return count;
}

Component* GameObject::FindConflictingComponent(int classID) const
{
    // The component list is the outer loop, so the earliest component wins, not the earliest
    // conflicting class. With conflicts {A, B} and components [B, A], the B component is returned.
    const std::vector<int>& conflicts = GetConflictingComponentClasses(classID);
    for (int i = 0; i < GetComponentCount(); ++i)
        for (int conflicting : conflicts)
            if (IsDerivedFromClassID(m_Component[size_t(i)].classID, conflicting))
                return ResolveEntryAt(i);
    return nullptr;
}

// ---- component list changes ----

void GameObject::AddComponentInternal(Component* component)
{
    // Linking comes first so that the component already knows its game object when it awakes. The
    // message needs no current mask, because SendMessageAny filters by class ID; the new component
    // therefore receives it too if its class handles it.
    AppendComponentInternal(component);
    component->SetHideFlags(GetHideFlags());
    component->AwakeFromLoad(IsActiveInHierarchy() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);
    MessageData data = MessageData::FromObject(component, kComponentClassID);
    SendMessageAny(kOnDidAddComponent, data);
    UpdateMessageMask();
}

void GameObject::AppendComponentInternal(Component* component)
{
    ComponentPair pair;
    // The class ID is copied into the entry; queries trust it without touching the component, and
    // ResolveTaggedEntryAt compares it with the loaded object.
    pair.classID = component->GetClassIDVirtual();
    pair.component.SetObject(component);
    m_Component.push_back(pair);
    AdvanceComponentListVersion();
    component->SetGameObjectInternal(this);
}

void GameObject::RemoveComponentAtIndex(int index)
{
    if (index < 0 || index >= GetComponentCount())
        return;
    Component* component = ResolveEntryAt(index);
    // Resolving may load the component and change the list, so the index is tested again before
    // anything is erased.
    if (index >= GetComponentCount())
        return;
    EraseEntry(m_Component, index);
    // The component is only detached, not destroyed; the caller still has to deal with it.
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    UpdateMessageMask();
}

// ---- layer and tag ----

void GameObject::SetLayer(int layer)
{
    // Layer 31 is accepted; 32 and -1 are refused, leaving the old layer in place and sending no
    // message.
    if (layer < 0 || layer >= 32)
    {
        ErrorStringObject("A game object can only be in one layer. The layer needs to be in the range [0...31]",
                          GetInstanceID());
        return;
    }
    m_Layer = static_cast<uint32_t>(layer);
    MessageData data;
    SendMessageAny(kOnLayersChanged, data);
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    // Whether the tag is zero selects the list, so the node is linked anew. Even when the list
    // stays the same, an active game object moves to its tail.
    UpdateActiveGameObjectNode();
    MessageData data;
    SendMessageAny(kOnLayersChanged, data);
}

// ---- activation ----

bool GameObject::IsActiveInHierarchy() const
{
    // The cache holds 0, 1 or kActiveNotComputed. A miss asks the father, which fills its own
    // cache too, so a chain is walked only as far as the first known answer.
    if (m_ActiveCache != kActiveNotComputed)
        return m_ActiveCache != 0;
    bool active = ComputeActiveInHierarchy();
    m_ActiveCache = active ? 1 : 0;
    return active;
}

bool GameObject::ComputeActiveInHierarchy() const
{
    // A game object stored in an asset file is never active.
    if (!m_IsActive || IsPersistent())
        return false;
    Component* transform = QueryTransform();
    // Without a transform or a way to find its father, the own switch alone decides.
    if (transform == nullptr || gHierarchyHooks.getFatherGameObject == nullptr)
        return true;
    GameObject* father = gHierarchyHooks.getFatherGameObject(*transform);
    return father == nullptr || father->IsActiveInHierarchy();
}

void GameObject::ActivateAwakeRecursivelyInternal(DeactivateOperation operation, std::vector<Object*>& awakeQueue)
{
    // A component's callback may try to switch this game object again during the walk. A nested
    // walk would work on half-updated state, so it is refused and only logged.
    if (m_IsActivating)
    {
        ErrorStringObject("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    m_IsActivating = true;

    bool changed;
    bool active;
    // No activity has been established yet, so the components cannot have been told; the computed
    // state counts as a change whichever way it comes out.
    if (m_ActiveCache == kActiveNotComputed)
    {
        active = IsActiveInHierarchy();
        changed = true;
    }
    else
    {
        bool wasActive = m_ActiveCache != 0;
        // The cache must be emptied or the old answer would come straight back. This happens
        // before the children are visited, because their own answer is read from this cache.
        // Example: a father goes from 0 to 1 while a child's own switch is off; the child computes
        // 0 again and its components are left alone.
        m_ActiveCache = kActiveNotComputed;
        active = IsActiveInHierarchy();
        changed = active != wasActive;
    }

    // Children first, whether or not this game object changed.
    Component* transform = QueryTransform();
    if (transform != nullptr && gHierarchyHooks.getChildCount != nullptr)
    {
        // The child count is read again on each turn, since deactivating components below may
        // change the hierarchy.
        for (int i = 0; i < gHierarchyHooks.getChildCount(*transform); ++i)
            if (GameObject* child = gHierarchyHooks.getChildGameObject(*transform, i))
                child->ActivateAwakeRecursivelyInternal(operation, awakeQueue);
    }

    if (changed)
    {
        // Bounds are read again each time: a deactivated component may remove others.
        for (int i = 0; i < GetComponentCount(); ++i)
        {
            Component* component = GetComponentPtrAtIndex(i);
            if (component == nullptr)
                continue;
            if (active)
            {
                component->SetGameObjectInternal(this);
                // Awaking is put off, whereas deactivation runs at once: here the component only
                // joins the queue that ActivateAwakeRecursively processes after the walk.
                awakeQueue.push_back(component);
            }
            else
            {
                component->Deactivate(operation);
            }
        }
        if (active)
            UpdateActiveGameObjectNode();
        else
            Unlink(m_ActiveNode);
    }

    m_IsActivating = false;
}

void GameObject::ActivateAwakeRecursively(DeactivateOperation operation)
{
    // Nothing is awoken before the whole hierarchy has been walked.
    std::vector<Object*> awakeQueue;
    ActivateAwakeRecursivelyInternal(operation, awakeQueue);
    AwakeFromLoadInScriptOrder(awakeQueue, kActivateAwakeFromLoad);
}

void GameObject::Activate()
{
    // This call also fills the cache with the state before the switch. With the cache at 0,
    // setting m_IsActive makes the walk compute 1 and see a change. Under an inactive father it
    // computes 0 again, so only the own switch changes.
    if (IsActiveInHierarchy())
        return;
    m_IsActive = true;
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::Deactivate(DeactivateOperation operation)
{
    // Nothing beneath an inactive game object can be active through it, so clearing the switch is
    // enough and no walk is needed.
    if (!IsActiveInHierarchy())
    {
        m_IsActive = false;
        return;
    }
    m_IsActive = false;
    ActivateAwakeRecursively(operation);
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(kNormalDeactivate);
}

void GameObject::RefreshActivation()
{
    // With nothing cached, nobody has relied on the old father yet; the next query will compute
    // the activity from the new one.
    if (m_ActiveCache == kActiveNotComputed)
        return;
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::UpdateActiveGameObjectNode()
{
    // Unlinking first keeps the node in at most one list, and leaves it in none when the game
    // object is inactive.
    Unlink(m_ActiveNode);
    if (IsActiveInHierarchy())
        Append(ActiveListHeads()[m_Tag != 0 ? kTaggedGameObjects : kUntaggedGameObjects], m_ActiveNode);
}

// ---- destruction ----

void GameObject::WillDestroyGameObject()
{
    // Set before the components are told, so a mask update triggered from OnWillDestroy yields an
    // empty mask.
    m_IsDestroying = true;
    // Its components go with it, though no entry is erased.
    AdvanceComponentListVersion();
    for (int i = 0; i < GetComponentCount(); ++i)
        if (Component* component = GetComponentPtrAtIndex(i))
            component->OnWillDestroy();
}

// ---- messages ----

void GameObject::UpdateMessageMask()
{
    uint32_t oldMask = m_SupportedMessages;
    // Stays zero while the game object is being destroyed, so it no longer claims to support any
    // message.
    m_SupportedMessages = 0;
    if (m_IsDestroying)
        return;
    uint32_t mask = 0;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (Component* component = GetComponentPtrAtIndex(i))
            mask |= component->ComputeMessageMask();
    m_SupportedMessages = mask;
    // Components are told the combined mask only when it differs from the previous one.
    if (mask == oldMask)
        return;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (Component* component = GetComponentPtrAtIndex(i))
            component->SetMessageMask(mask);
}

bool GameObject::WillHandleMessage(const ComponentMessage& message)
{
    if (!HasMessageHandlerTable())
        return false;
    const MessageHandler& table = GetMessageHandlerTable();
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        int classID = m_Component[i].classID;
        // The class ID test comes first because it needs no component; entries whose class has no
        // callback for the message are skipped unresolved.
        if (!table.HasMessageCallback(classID, message.messageIndex))
            continue;
        if (table.WillHandleMessage(GetComponentPtrAtIndex(i), classID, message.messageIndex))
            return true;
    }
    return false;
}

void GameObject::SendMessageAny(const ComponentMessage& message, MessageData& data)
{
    if (!HasMessageHandlerTable())
        return;
    const MessageHandler& table = GetMessageHandlerTable();
    // Bounds are read again after each call: a handler may add or remove components.
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        int classID = m_Component[i].classID;
        if (!table.HasMessageCallback(classID, message.messageIndex))
            continue;
        // The entry's class ID, not the object's, picks the handler. That is sound because
        // resolving yields null when the two disagree.
        if (Component* component = GetComponentPtrAtIndex(i))
            table.HandleMessage(component, classID, message.messageIndex, data);
    }
}

// ---- bounds ----

void SetLocalAABBProvider(LocalAABBProvider provider)
{
    gLocalAABBProvider = provider;
}

bool GameObject::CalculateLocalAABB(Vector3f& center, Vector3f& extents) const
{
    center = Vector3f(0, 0, 0);
    extents = Vector3f(0, 0, 0);
    if (gLocalAABBProvider == nullptr)
        return false;
    if (gLocalAABBProvider(*this, center, extents))
        return true;
    // The provider may have written partial results before failing, so both outputs are zeroed
    // again to keep the promise of zero bounds with false.
    center = Vector3f(0, 0, 0);
    extents = Vector3f(0, 0, 0);
    return false;
}

// ---- load repair ----

void GameObject::CheckConsistency()
{
    EditorExtension::CheckConsistency();
    // The list is checked again, whatever was checked before.
    if (m_ComponentCheck == kComponentsChecked)
        m_ComponentCheck = kComponentsUnchecked;
    EnsureComponentsChecked();
    // Merging transforms moves their links: only checked links may move.
    const TransformHierarchyHooks& hooks = gHierarchyHooks;
    // Covers every transform entry, not just the first, as any of the extra ones may be merged
    // below.
    for (int i = 0; i < GetComponentCount() && hooks.ensureLinksChecked != nullptr; ++i)
        if (IsTransformClass(m_Component[size_t(i)].classID))
            if (Component* transform = ResolveEntryAt(i))
                hooks.ensureLinksChecked(*transform);
    EnsureUniqueTransform(false, false);
}

void GameObject::EnsureComponentsChecked()
{
    if (m_ComponentCheck != kComponentsUnchecked)
        return;
    // Marked before anything is loaded: loading a component can lead back here, and this state
    // makes the nested call return instead of recursing.
    m_ComponentCheck = kCheckingComponents;
    // Entries with no available object go first, so the resolving loop does not try to load them.
    // All remaining components are then loaded before their owners are compared.
    RemoveUnloadableComponents();
    // Resolving loads the components.
    for (int i = 0; i < GetComponentCount(); ++i)
        ResolveEntryAt(i);
    RemoveBrokenComponents();
    m_ComponentCheck = kComponentsChecked;
}

void GameObject::EnsureTransformLinksChecked()
{
    if (gHierarchyHooks.ensureLinksChecked == nullptr)
        return;
    if (Component* transform = QueryTransform())
        gHierarchyHooks.ensureLinksChecked(*transform);
}

void GameObject::RemoveUnloadableComponents()
{
    for (int i = 0; i < GetComponentCount();)
    {
        if (IsObjectAvailable(m_Component[i].component.GetInstanceID()))
        {
            ++i;
            continue;
        }
        std::string message = "Component " + Object::ClassIDToString(m_Component[i].classID) +
                              " could not be loaded when loading game object. Cleaning up!";
        ErrorStringObject(message, GetInstanceID());
        // The index is not advanced, because the next entry slides into this place. With three
        // entries and the second one missing, index 1 is examined twice.
        EraseEntry(m_Component, i);
    }
}

void GameObject::RemoveBrokenComponents()
{
    for (int i = 0; i < GetComponentCount();)
    {
        Component* component = ResolveEntryAt(i);
        // Resolving may have shortened the list, so the entry may be gone by now.
        if (i >= GetComponentCount())
            break;
        if (component == nullptr)
        {
            ErrorStringObject("Failed to load component (" + Object::ClassIDToString(m_Component[i].classID) +
                                  ")! Removing it!",
                              GetInstanceID());
            EraseEntry(m_Component, i);
            continue;
        }
        GameObject* owner = component->GetGameObjectPtr();
        // Looked up only for a message.
        auto className = [component] { return Object::ClassIDToString(component->GetClassIDVirtual()); };
        // The search returns the first occurrence: for the list [A, B, A], index 2 finds 0 and the
        // repeat is dropped. The owner link is not cleared, since the first entry still needs it.
        if (GetComponentIndex(component) < i)
        {
            // A corrupt list may name one component twice; it must be awoken and destroyed once.
            ErrorStringObject("Failed to load component (" + className() + ")! Removing it!", GetInstanceID());
            EraseEntry(m_Component, i);
            continue;
        }
        if (owner == nullptr)
        {
            // A component without an owner is claimed, as this list is the only evidence of where
            // it belongs.
            component->SetGameObjectInternal(this);
            ErrorStringObject("Component (" + className() + ") has a broken GameObject reference. Fixing!",
                              GetInstanceID());
        }
        else if (owner != this)
        {
            ErrorStringObject("Failed to load component (" + className() + ")! Removing it!", GetInstanceID());
            component->SetHideFlags(13);
            // The component belongs to another game object, so only the entry goes; its owner link
            // is left untouched.
            EraseEntry(m_Component, i);
            continue;
        }
        ++i;
    }
}

void GameObject::RemoveEntryAndDestroy(int index)
{
    // The pointer is fetched before the entry disappears. By the time the component is destroyed
    // it is out of the list and has no game object.
    Component* component = ResolveEntryAt(index);
    EraseEntry(m_Component, index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    DestroySingleObject(component);
}

void GameObject::EnsureUniqueTransform(bool preferPlainTransform, bool fixPersistent)
{
    auto transferHierarchy = [](Component* from, Component* to, bool copyLocalValues) {
        if (from && to && gHierarchyHooks.transferTransformHierarchy)
            gHierarchyHooks.transferTransformHierarchy(*from, *to, copyLocalValues);
    };

    // Index of the transform that survives so far, or -1. Removing an entry before it would
    // invalidate it, so the branches below keep it in step.
    int kept = -1;
    bool mismatchHandled = false;
    for (int i = 0; i < GetComponentCount();)
    {
        int classID = m_Component[i].classID;
        if (!IsTransformClass(classID))
        {
            ++i;
            continue;
        }
        if (kept < 0)
        {
            kept = i++;
            continue;
        }
        // Reached only at a second transform: a persistent game object keeps its duplicates and
        // its order unless fixPersistent is set.
        if (!fixPersistent && IsPersistent())
            return;

        Component* keptTransform = ResolveEntryAt(kept);
        Component* laterTransform = ResolveEntryAt(i);
        // Same class, or a plain/rect mismatch settled earlier: the later transform hands over its
        // place in the hierarchy but not its local values, and is destroyed. The transfer must
        // precede the destruction, or the links would be lost with it.
        if (classID == m_Component[kept].classID || mismatchHandled)
        {
            transferHierarchy(laterTransform, keptTransform, false);
            RemoveEntryAndDestroy(i);
            continue;
        }

        mismatchHandled = true;
        if (m_Component[kept].classID == kRectTransformClassID && !preferPlainTransform)
        {
            transferHierarchy(laterTransform, keptTransform, true);
            RemoveEntryAndDestroy(i);
        }
        else
        {
            // The later one wins: it takes the kept one's values and place in the hierarchy.
            transferHierarchy(keptTransform, laterTransform, true);
            RemoveEntryAndDestroy(kept);
            // Example with preferPlainTransform false: in [Renderer, Transform, RectTransform],
            // kept is 1 and i is 2. Erasing entry 1 moves the RectTransform to index 1, which is i
            // - 1, while i already stands at the next unread entry. The final swap gives
            // [RectTransform, Renderer].
            kept = i - 1;
        }
    }

    if (kept < 0)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", GetInstanceID());
        AddComponent(*this, kTransformClassID, nullptr, nullptr);
        // Searched for again because adding may fail; then the function gives up without a
        // transform.
        kept = FindTransformIndex();
        if (kept < 0)
            return;
    }
    if (kept != 0)
    {
        // A swap moves only two entries: the former first one takes the transform's old place and
        // the others keep their positions. The version advances because indices changed.
        std::swap(m_Component[kept], m_Component[0]);
        AdvanceComponentListVersion();
    }
}

// ---- class registration ----

namespace gameobject_detail
{
void RegisterObjectClass()
{
    Object::RegisterClass(kObjectClassID, kNoClassID, "Object", sizeof(Object), nullptr, true);
}

void RegisterEditorExtensionClass()
{
    // Object has no callback of its own here, so it is registered along with the first class that
    // needs it.
    if (Object::GetTypeRecord(kObjectClassID) == nullptr)
        RegisterObjectClass();
    Object::RegisterClass(kEditorExtensionClassID, kObjectClassID, "EditorExtension", sizeof(EditorExtension),
                          ProduceObject<EditorExtension>, false);
}

void RegisterGameObjectClass()
{
    RegisterBaseClassIfMissing(kEditorExtensionClassID);
    Object::RegisterClass(kGameObjectClassID, kEditorExtensionClassID, "GameObject", sizeof(GameObject),
                          ProduceObject<GameObject>, false);
}

void RegisterComponentClass()
{
    RegisterBaseClassIfMissing(kEditorExtensionClassID);
    Object::RegisterClass(kComponentClassID, kEditorExtensionClassID, "Component", sizeof(Component),
                          ProduceObject<Component>, false);
}

void InitGameObjectClass()
{
    // Called for its side effect: it links both list heads to themselves before any game object is
    // active.
    ActiveListHeads();
}

void CleanupGameObjectClass()
{
    // Game objects that outlive the cleanup are left unlinked, so their destructors will not touch
    // the list heads.
    ClearActiveGameObjectLists();
    DestroyMessageHandlerTable();
}
}

void RegisterGameObjectClasses()
{
    // GameObject and Component are listed before their base EditorExtension; this works because
    // their callbacks see to a missing base themselves. Only GameObject needs set-up and cleanup,
    // for the active lists and the message table.
    RegisterClassCallbacks(kGameObjectClassID, RegisterGameObjectClass, InitGameObjectClass, nullptr,
                           CleanupGameObjectClass);
    RegisterClassCallbacks(kComponentClassID, RegisterComponentClass, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kEditorExtensionClassID, RegisterEditorExtensionClass, nullptr, nullptr, nullptr);
}
