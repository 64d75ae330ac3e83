#pragma once
// Component: a part of a game object (transform, renderer, collider,
// behaviour...). It knows its game object through a lazily resolved link.

#include <cstdint>

#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/PPtr.h"

class GameObject;
struct ComponentMessage;
struct MessageData;

// Why a component is being deactivated.
enum DeactivateOperation
{
    kNormalDeactivate = 0,
    kWillDestroySingleComponentDeactivate = 2,
    kWillDestroyGameObjectDeactivate = 3,
};

class Component : public EditorExtension
{
public:
    static constexpr int kClassID = kComponentClassID;

    explicit Component(MemoryLabel label) : EditorExtension(label) {}

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    // The game object's name, or the class name when detached.
    const char* GetName() const override;
    // Renames the game object; nothing when detached.
    void SetName(const char* name) override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    // The fields of Component ("m_GameObject", left out when cloning), for the
    // transfers of subclasses. Instantiated for the four transfer kinds.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Component's own virtual operations.
    virtual uint32_t ComputeMessageMask() const { return 0; }
    virtual void SetMessageMask(uint32_t mask) { (void)mask; }
    virtual void OnWillDestroy() {}
    virtual void Deactivate(DeactivateOperation operation) { (void)operation; }
    // A script component whose will-destroy step has begun; destroying it
    // again is refused. Engine components keep no such state.
    virtual bool IsBeingDestroyed() const { return false; }

    // Null when detached.
    GameObject* GetGameObjectPtr() const;
    GameObject& GetGameObject() const { return *GetGameObjectPtr(); }
    // The game object when its pointer is already resolved, else null (a look that loads nothing).
    GameObject* PeekGameObjectPtr() const { return m_GameObject.GetIfResolved(); }
    int GetGameObjectInstanceID() const;
    // Attached to a game object that is active in the hierarchy.
    bool IsActive() const;

    // To all components of the game object; nothing when detached.
    void SendMessage(const ComponentMessage& message, MessageData& data);

    // Set by the game object's component-list changes and by loading.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject.SetObject(gameObject); }
    void SetGameObjectInstanceIDInternal(int instanceID) { m_GameObject.SetInstanceID(instanceID); }

protected:
    // When the game object does not list this component, it joins it (with an
    // awake when addWithAwake) - except a transform while the game object has
    // one: that transform is detached instead. Both are logged.
    void RelinkToGameObject(bool addWithAwake);

private:
    LazyPtr<GameObject> m_GameObject;
};
