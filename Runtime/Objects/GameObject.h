#pragma once
// GameObject: a named container of components, kept in order with the
// transform first. It activates and deactivates with its hierarchy, keeps
// itself in the lists of active game objects and delivers component messages.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Core/SharedNameString.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/PPtr.h"

struct ComponentMessage;
struct MessageData;
struct Vector3f;

// One entry of a game object's component list. The class ID is kept beside
// the reference so that queries and message filtering need not touch the
// component.
struct ComponentPair
{
    int classID = kNoClassID;
    LazyPtr<Component> component;
};

// A link in one of the two circular lists of active game objects.
struct ActiveGameObjectNode
{
    ActiveGameObjectNode* previous = nullptr;
    ActiveGameObjectNode* next = nullptr;
    GameObject* owner = nullptr;

    bool IsLinked() const { return next != nullptr; }
};

class GameObject : public EditorExtension
{
public:
    typedef std::vector<ComponentPair, LabelledStlAllocator<ComponentPair, kMemBaseObject>> ComponentContainer;

    static constexpr int kClassID = kGameObjectClassID;
    static constexpr uint8_t kActiveNotComputed = 255;

    explicit GameObject(MemoryLabel label);
    ~GameObject() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    // Own hide flags and every component's.
    void SetHideFlags(int flags) override;
    int GetClassIDVirtual() const override { return kClassID; }
    // Serialized: "m_Component" (left out when cloning), "m_Layer", "m_Name",
    // "m_Tag", "m_IsActive".
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // ---- queries (entries are resolved as they are read) ----
    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    Component* GetComponentPtrAtIndex(int index) const { return ResolveEntryAt(index); }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[index].classID; }
    int GetComponentIndex(const Component* component) const;
    // The first Transform or RectTransform.
    Component* QueryTransform() const;
    Component* QueryComponentExactClass(int classID) const;
    Component* QueryComponentDerivedFrom(int classID) const;
    // Counted by the entries' class IDs, without resolving.
    int CountDerivedComponents(int classID) const;
    // The first component that derives from a class the given class conflicts with.
    Component* FindConflictingComponent(int classID) const;

    // ---- component list changes ----
    // Appends, links, awakes (mode 8 when active in the hierarchy, else 0),
    // sends "OnDidAddComponent" and updates the message mask.
    void AddComponentInternal(Component* component);
    // Appends and links only, for internal hidden game objects.
    void AppendComponentInternal(Component* component);
    void RemoveComponentAtIndex(int index);

    // ---- layer, tag, static ----
    uint32_t GetLayer() const { return m_Layer; }
    // Layers of 32 or more are refused with an error.
    void SetLayer(int layer);
    uint16_t GetTag() const { return m_Tag; }
    void SetTag(uint16_t tag);
    // The static flag is not kept at run time: it always reads false.
    bool IsStatic() const { return false; }
    void SetStatic(bool) {}

    // ---- activation ----
    bool IsActive() const { return m_IsActive; }
    bool IsActiveInHierarchy() const;
    bool IsActivating() const { return m_IsActivating; }
    void SetActive(bool active);
    void Activate();
    void Deactivate(DeactivateOperation operation);
    // After the transform's father or sibling order changed.
    void RefreshActivation();
    // Sets the own switch without walking; for loading.
    void SetActiveFlagInternal(bool active) { m_IsActive = active; }

    // ---- destruction ----
    bool IsDestroying() const { return m_IsDestroying; }
    void WillDestroyGameObject();

    // ---- messages ----
    uint32_t GetSupportedMessages() const { return m_SupportedMessages; }
    void UpdateMessageMask();
    bool WillHandleMessage(const ComponentMessage& message);
    // To every component whose class handles the message, in list order.
    void SendMessageAny(const ComponentMessage& message, MessageData& data);

    // The bounds (centre and extents) of the game object's renderer or mesh in
    // its local space, from the provider the renderers install; false with zero
    // bounds when there is none.
    bool CalculateLocalAABB(Vector3f& center, Vector3f& extents) const;

    // Keeps one transform (merging duplicates into it) and moves it to entry 0;
    // adds one when there is none.
    void EnsureUniqueTransform(bool preferPlainTransform, bool fixPersistent);

    // A read component list is checked once, before the game object is used:
    // entries that cannot be loaded, that name an object of another class, that
    // repeat or that belong to another game object are dropped, and components
    // without a game object are claimed (the first three steps of
    // CheckConsistency). Nothing when checked already or being checked.
    void EnsureComponentsChecked();
    // Checks the read links of the game object's transform (Transform::EnsureLinksChecked).
    void EnsureTransformLinksChecked();

    void UpdateActiveGameObjectNode();
    const ActiveGameObjectNode& GetActiveGameObjectNode() const { return m_ActiveNode; }

    // The component list, for the serialization of the game object.
    ComponentContainer& GetComponentContainerInternal() { return m_Component; }
    const ComponentContainer& GetComponentContainerInternal() const { return m_Component; }

private:
    bool ComputeActiveInHierarchy() const;
    void ActivateAwakeRecursively(DeactivateOperation operation);
    void ActivateAwakeRecursivelyInternal(DeactivateOperation operation, std::vector<Object*>& awakeQueue);
    void RemoveUnloadableComponents();
    void RemoveBrokenComponents();
    void RemoveEntryAndDestroy(int index);
    int FindTransformIndex() const;
    // Resolves the entry in place; null for an entry whose object is of
    // another class than the entry says. Inline for an entry already resolved,
    // which is what queries nearly always read.
    Component* ResolveEntryAt(int index) const
    {
        if (index >= 0 && index < GetComponentCount())
            if (Component* resolved = m_Component[size_t(index)].component.GetIfResolved()) [[likely]]
                return resolved;
        return ResolveTaggedEntryAt(index);
    }
    Component* ResolveTaggedEntryAt(int index) const;

    enum ComponentCheck : uint8_t
    {
        kComponentsChecked,
        kComponentsUnchecked,
        kCheckingComponents,
    };

    ComponentContainer m_Component;
    uint32_t m_Layer = 0;
    uint16_t m_Tag = 0;
    bool m_IsActive = false;
    mutable uint8_t m_ActiveCache = kActiveNotComputed;
    bool m_IsDestroying = false;
    bool m_IsActivating = false;
    // Lists built at run time are sound; a read list waits for its check.
    ComponentCheck m_ComponentCheck = kComponentsChecked;
    uint32_t m_SupportedMessages = 0;
    SharedNameString m_Name;
    ActiveGameObjectNode m_ActiveNode;
};

// The lists of active game objects, in activation order. A game object is in
// one of them exactly while it is active in the hierarchy.
enum ActiveGameObjectListKind
{
    kTaggedGameObjects = 0,
    kUntaggedGameObjects = 1,
};
// The list head; the list is circular, so the walk ends back at the head.
const ActiveGameObjectNode& GetActiveGameObjectList(ActiveGameObjectListKind kind);
// Unlinks every game object from both lists (class cleanup).
void ClearActiveGameObjectLists();

// Computes GameObject::CalculateLocalAABB; installed by the renderers.
typedef bool (*LocalAABBProvider)(const GameObject& gameObject, Vector3f& center, Vector3f& extents);
void SetLocalAABBProvider(LocalAABBProvider provider);

// Registers GameObject, Component and EditorExtension (with Object) with the
// class registry's callbacks.
void RegisterGameObjectClasses();
