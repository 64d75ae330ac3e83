#pragma once
// Transform: places a game object in the scene. It keeps local rotation, position and scale
// relative to its father and the ordered list of its children; world values are computed on
// demand by walking up the father chain, and only the local-to-world matrix is cached per node.
// Every change is announced to the components of the affected game objects through
// "OnTransformChanged" (see TransformChangeFlags).

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/TransformChangeFlags.h"
#include "Runtime/Objects/TransformType.h"

struct ComponentMessage;
struct MessageData;

class Transform : public Component
{
public:
    static constexpr int kClassID = kTransformClassID;
    typedef std::vector<LazyPtr<Transform>, LabelledStlAllocator<LazyPtr<Transform>, kMemDynamicArray>> ChildList;

    // Options of SetParent.
    enum SetParentOption
    {
        kWorldPositionStays = 1,
        kLocalPositionStays = 2, // the scripting layer's name for "no option"
        kLinksOnly = 8,          // no messages, local values untouched
    };

    explicit Transform(MemoryLabel label);
    ~Transform() override;

    // ---- Object and Component slots ----
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    uint32_t ComputeMessageMask() const override;
    void SetMessageMask(uint32_t mask) override;
    // Stored form: "m_LocalRotation", "m_LocalPosition", "m_LocalScale", then (unless cloning)
    // "m_Children" and "m_Father".
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // ---- local state ----
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    Vector3f GetLocalEulerAngles() const; // degrees
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalEulerAngles(const Vector3f& degrees);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);

    // Deferred setters store the value and collect pending change bits, skipping writes closer
    // than (1e-5)² to the old value; SendPendingChanges announces them.
    void SetLocalPositionDeferred(const Vector3f& position);
    void SetLocalRotationDeferred(const Quaternionf& rotation);
    void SetLocalScaleDeferred(const Vector3f& scale);
    void SendPendingChanges();
    // Asks the cache for what the deferred setters read and write, for a caller that knows which
    // transforms it writes next.
    void PrefetchForDeferredWrite() const
    {
        __builtin_prefetch(&m_LocalRotation, 1);
        __builtin_prefetch(&m_LocalPosition, 1);
        __builtin_prefetch(&m_PendingChanges, 1);
    }
    // Asks the cache for what a change notification reads here: the flags and the child list, and
    // in a second step (once the first has arrived) the list's entries.
    void PrefetchForNotification() const
    {
        __builtin_prefetch(&m_PendingChanges, 1);
        __builtin_prefetch(&m_Children, 0);
    }
    void PrefetchChildEntries() const
    {
        if (!m_Children.empty())
            __builtin_prefetch(m_Children.data(), 0);
    }
    // Store the value exactly (no threshold) and add its pending change bit; the caller sends
    // the change. The rect transform and the canvas drive their transforms this way.
    void SetLocalPositionPending(const Vector3f& position);
    void SetLocalScalePending(const Vector3f& scale);
    uint8_t GetPendingChanges() const { return m_PendingChanges; }

    // TransformType of the local scale alone.
    uint8_t GetScaleKind() const { return m_ScaleKind; }
    static uint8_t ComputeScaleKind(const Vector3f& scale);

    // ---- world state ----
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    // Also the chain's TransformType.
    uint8_t GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const;
    uint8_t GetPositionAndRotationWithType(Vector3f& position, Quaternionf& rotation) const
    {
        return GetPositionRotationAndType(position, rotation);
    }
    Vector3f GetEulerAngles() const; // world, degrees

    void SetPosition(const Vector3f& position);
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    // World rotation from Euler angles in degrees.
    void SetRotation(const Vector3f& eulerDegrees);
    void SetRotationUnnormalized(const Quaternionf& rotation);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    // Local scale such that the world rotation-and-scale matches the given matrix as far as a
    // diagonal scale can; no notification.
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);
    // Moves the transform so that its local point lands on the world point.
    void SetPositionForLocalPoint(const Vector3f& worldPoint, const Vector3f& localPoint);
    Vector3f GetPositionForLocalPoint(const Vector3f& worldPoint, const Vector3f& localPoint) const;
    // About a world axis, angle in radians.
    void RotateAroundAxis(const Vector3f& worldAxis, float angle);

    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;

    // Father's (recursively) × rotation × diag(scale).
    Matrix3x3f GetWorldRotationAndScale() const;
    // The world rotation taken out: R⁻¹ × GetWorldRotationAndScale.
    Matrix3x3f GetWorldScale() const;
    // Diagonal of GetWorldScale.
    Vector3f GetWorldScaleLossy() const;
    // Diagonal of GetWorldRotationAndScale.
    Vector3f GetWorldScaleDiagonal() const;

    // Cached; the chain's TransformType comes with it.
    const Matrix4x4f& GetLocalToWorldMatrix() const;
    uint8_t GetLocalToWorldMatrixAndType(Matrix4x4f& matrix) const;
    Matrix4x4f GetLocalToWorldMatrixCopy() const { return GetLocalToWorldMatrix(); }
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    Matrix4x4f GetWorldScaleMatrix() const;
    // Splits the scale out of the uncached local-to-world product; returns the chain's type.
    uint8_t GetLocalToWorldSplitScale(Matrix4x4f& matrix, Matrix4x4f& scaleMatrix, float& uniformScale) const;
    Matrix4x4f GetLocalMatrix() const;

    // ---- change notification ----
    void SendTransformChanged(int flags);
    void InvalidateCachedMatrices();
    bool HasChanged() const { return m_HasChanged != 0; }
    void SetHasChanged(bool changed) { m_HasChanged = changed ? 1 : 0; }

    // ---- hierarchy ----
    Transform* GetParent() const { return m_Father.Get(); }
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    // Null past the end (a child's first load may repair this transform's children).
    Transform* GetChild(int index) const
    {
        // Resolving only caches the pointer, as LazyPtr::Get does.
        return ResolveInContainer<Transform>(const_cast<ChildList&>(m_Children), size_t(index));
    }
    // The child at the index when its read links are checked (null otherwise):
    // walks down the hierarchy enter no other while a scene loads, as its own
    // children may not be sound yet.
    Transform* GetCheckedChild(int index) const;
    ChildList& GetChildrenInternal() { return m_Children; }
    void SetParentInternal(Transform* father) { m_Father.SetObject(father); }

    bool SetParent(Transform* newFather, int options = kWorldPositionStays);
    void RemoveFromParent(bool notify);
    void SetAsFirstSibling();
    void RemoveChildEntry(Transform* child);
    // The child's position in the children, or GetChildCount() when absent.
    int FindChildSlot(Transform* child) const;
    // True when this transform is other or one of its descendants.
    bool IsChildOrSameTransform(const Transform* other) const;
    int GetAncestorCount() const;
    Transform& GetRoot();

    // Relative lookup by a slash-separated path of game object names ("..", "a/b").
    Transform* FindDescendant(const char* path);
    // Among the scene's active game objects; a leading '/' accepts only roots.
    static Transform* FindByScenePath(const char* path);

    // To this transform's game object and then, depth first, to every descendant's.
    void BroadcastMessageInHierarchy(const ComponentMessage& message, MessageData& data);
    void BroadcastMessage(const ComponentMessage& message, MessageData& data) { BroadcastMessageInHierarchy(message, data); }

    // Registers the class (with Component when missing) and installs the hierarchy hooks.
    static void RegisterClass();

    // The transform its game object answers with (first transform entry).
    bool IsTransformOfGameObject() const;
    // Stored links are checked once, before the transform is used after its
    // read: the father chain has no cycle and ends in transforms that are their
    // game object's transform and list their child; every child lists this
    // transform as father, once, and is its game object's transform; a
    // transform that is not its game object's transform is cut out of the
    // hierarchy. Checking one transform checks its ancestors and descendants.
    // Once checked, nothing more; while its check runs further up the stack
    // (loads nest), only its father chain is made sound.
    void EnsureLinksChecked();

protected:
    // The type tree's fields without the root node, for subclasses that append their own.
    void DescribeTransformFields(TypeTreeTransfer& transfer);

private:
    static Transform* MatchSceneRootPath(GameObject& candidate, const char* path, size_t segmentLength, bool rootsOnly);
    void SendBeforeParentChanged();
    void ComputeLocalToWorldFromAncestors();
    void MarkScaleKindDirty() { m_ScaleKind = ComputeScaleKind(m_LocalScale); }
    void SendToGameObject(const ComponentMessage& message, MessageData& data);
    void CheckFatherLink();
    void CheckChildLinks();
    // Breaks a cycle of the father chain at the father that closes it. The walk
    // stops at a father whose chain is known to be sound when trusted.
    void EnsureFatherChainSound(bool trustSoundChains);
    // Clears the father link and takes this transform out of the father's children.
    void DropFather(const char* message);
    void CutOutOfHierarchy();
    // Erases the child's entries without resolving any entry.
    void EraseChildEntries(const Transform& child);
    // Erases the entries after the index that name the same child; true when there were any.
    bool EraseLaterChildEntries(size_t index);
    void ReadHierarchyLinks(BinaryReadTransfer& transfer);

    enum LinkCheck : uint8_t
    {
        kLinksChecked,
        kLinksUnchecked,
        kCheckingFather,
        kCheckingChildren,
    };

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    mutable Matrix4x4f m_CachedLocalToWorld;
    mutable uint8_t m_CachedType = 0;
    mutable uint8_t m_MatrixValid = 0;
    uint8_t m_HasChanged = 0;
    uint8_t m_PendingChanges = 0;
    uint8_t m_ScaleKind = 0;
    uint8_t m_WantsChangeMessage = 0;
    // Links built at run time are sound; read links wait for their check.
    LinkCheck m_LinkCheck = kLinksChecked;
    bool m_FatherChainSound = true;
    ChildList m_Children;
    LazyPtr<Transform> m_Father;
};

// The global search of game objects by path ("/Root/Child" accepts only roots).
Transform* FindActiveTransformByPath(const char* path);

void RegisterTransformClass();
