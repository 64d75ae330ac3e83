/*
 * Keeps a transform's local values and tells the hierarchy when they change. Plain setters store a
 * value and notify at once; the deferred and pending ones gather flags in m_PendingChanges until
 * SendPendingChanges runs. SendTransformChanged merges those flags, drops the cached matrix,
 * messages the game object and recurses into the children. The last part registers the class and
 * installs hooks through which code that holds a plain Component can walk or transfer the
 * hierarchy.
 */
#include "Runtime/Objects/Transform.h"

#include <cmath>

#include "Runtime/Math/MathUtility.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/TransformHierarchyHooks.h"

namespace transform_detail
{
// Writes closer than this squared distance to the old value count as no change.
constexpr float kUnchangedSqrDistance = 9.9999994e-11f;
// Absolute, not relative: scales of 0.00001, 0.00005 and 0.00009 on the three axes count as equal.
constexpr float kScaleKindEpsilon = 1e-4f;
}

// The scale is zero until Reset or a setter gives it a value, and the three change flags start out
// pending for the first notification to carry.
Transform::Transform(MemoryLabel label)
    : Component(label), m_LocalPosition(0, 0, 0), m_LocalScale(0, 0, 0), m_PendingChanges(kPositionChanged | kRotationChanged | kScaleChanged)
{
}

Transform::~Transform() = default;

void Transform::Reset()
{
    Component::Reset();
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f(0, 0, 0);
    m_LocalScale = Vector3f(1, 1, 1);
    MarkScaleKindDirty();
    // Cleared here as well as in SendTransformChanged, because that call is skipped without a game
    // object; the pending flags then stay set.
    m_MatrixValid = 0;
    m_HasChanged = 1;
    if (GetGameObjectPtr() != nullptr)
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

uint32_t Transform::ComputeMessageMask() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->WillHandleMessage(kOnTransformChanged) ? 8u : 0u;
}

void Transform::SetMessageMask(uint32_t mask)
{
    // Holds 8 or 0 and is tested as a boolean by SendTransformChanged, which does not ask the game
    // object again. The mask must therefore be set anew when the handlers change.
    m_WantsChangeMessage = uint8_t(mask & 8u);
}

uint8_t Transform::ComputeScaleKind(const Vector3f& s)
{
    using transform_detail::kScaleKindEpsilon;
    // Compares neighbours, so x and z may differ by almost twice the tolerance: (1, 1.00008,
    // 1.00016) passes and counts as no scale.
    if (std::fabs(s.x - s.y) < kScaleKindEpsilon && std::fabs(s.y - s.z) < kScaleKindEpsilon)
    {
        if (std::fabs(s.x - 1.0f) < kScaleKindEpsilon)
            return kNoScaleTransform;
        // A uniform negative scale mirrors, so it counts as non-uniform with odd negative scale.
        if (s.x < 0.0f)
            return kNonUniformScaleTransform | kOddNegativeScaleTransform;
        // (0, 0, 0) ends up here too, as uniform.
        return kUniformScaleTransform;
    }
    // The product is negative for one or three negative axes. A zero axis makes it zero, so (-1,
    // 1, 0) is plain non-uniform.
    if (s.x * s.y * s.z < 0.0f)
        return kNonUniformScaleTransform | kOddNegativeScaleTransform;
    return kNonUniformScaleTransform;
}

// ---- local setters ----

Vector3f Transform::GetLocalEulerAngles() const
{
    // Several angle triples describe one rotation, so the result can differ from the angles last
    // set.
    return QuaternionToEuler(m_LocalRotation) * kRad2Deg;
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    // A zero-length quaternion becomes the identity here.
    m_LocalRotation = NormalizeSafe(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotation(EulerToQuaternion(degrees * kDeg2Rad));
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    MarkScaleKindDirty();
    // Raises all three flags, 1 | 2 | 8 = 11, whereas the deferred scale setter adds just 8.
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    m_LocalPosition = position;
    m_LocalRotation = NormalizeSafe(rotation);
    m_LocalScale = scale;
    MarkScaleKindDirty();
    // One notification after the three writes: the subtree is walked once and listeners see the
    // complete new state.
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalPositionDeferred(const Vector3f& position)
{
    // Measured against the stored value, so slow drift is not lost: from 0, a write of 6e-6 is
    // skipped, but a following 1.2e-5 is far enough and is stored.
    if (SqrMagnitude(position - m_LocalPosition) < transform_detail::kUnchangedSqrDistance)
        return;
    m_LocalPosition = position;
    m_PendingChanges |= kPositionChanged;
}

void Transform::SetLocalRotationDeferred(const Quaternionf& rotation)
{
    using transform_detail::kUnchangedSqrDistance;
    // q and −q are the same rotation.
    if (SqrMagnitude(m_LocalRotation - rotation) < kUnchangedSqrDistance ||
        SqrMagnitude(m_LocalRotation + rotation) < kUnchangedSqrDistance)
        return;
    // Stored as given, so the caller must pass a unit quaternion; SetLocalRotation normalises,
    // this does not.
    m_LocalRotation = rotation;
    m_PendingChanges |= kRotationChanged;
    // A rotation under a mirroring chain changes the world scale too.
    if (m_CachedType & kOddNegativeScaleTransform)
        m_PendingChanges |= kScaleChanged;
}

void Transform::SetLocalScaleDeferred(const Vector3f& scale)
{
    if (SqrMagnitude(scale - m_LocalScale) < transform_detail::kUnchangedSqrDistance)
        return;
    m_LocalScale = scale;
    m_PendingChanges |= kScaleChanged;
    MarkScaleKindDirty();
}

void Transform::SetLocalPositionPending(const Vector3f& position)
{
    // No comparison with the old value: the flag is raised even when nothing moved.
    m_LocalPosition = position;
    m_PendingChanges |= kPositionChanged;
}

void Transform::SetLocalScalePending(const Vector3f& scale)
{
    m_LocalScale = scale;
    m_PendingChanges |= kScaleChanged;
    MarkScaleKindDirty();
}

void Transform::SendPendingChanges()
{
    if (m_PendingChanges != 0)
    {
        // This also visits the linked children and merges their pending flags, so the search for
        // pending changes can stop here.
        SendTransformChanged(m_PendingChanges);
        return;
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (Transform* child = GetChild(static_cast<int>(i)))
            child->SendPendingChanges();
}

// ---- notification ----

void Transform::SendTransformChanged(int flags)
{
    int pending = m_PendingChanges;
    int combined = pending | flags;
    // Any change of a father can move its children, so they get the position flag as well: 2
    // becomes 2 | 1 | 0x100 = 259.
    int childFlags = combined | kPositionChanged | kInheritedFromAncestor;
    // A transform with changes of its own does not report them as inherited: 8 pending and 257
    // received give 265, sent as 9. Its children still receive the inherited bit.
    int ownFlags = pending != 0 ? (combined & ~kInheritedFromAncestor) : combined;

    // Reset before any message goes out, so that a handler reads a fresh matrix and changes it
    // makes pending are not wiped afterwards.
    m_PendingChanges = 0;
    m_MatrixValid = 0;
    m_HasChanged = 1;

    // When neither holds, the game object is not looked up, but the children are still visited.
    if (m_WantsChangeMessage || (ownFlags & kParentChanged))
    {
        if (GameObject* gameObject = GetGameObjectPtr())
        {
            if (m_WantsChangeMessage)
            {
                MessageData data = MessageData::FromInt(ownFlags);
                gameObject->SendMessageAny(kOnTransformChanged, data);
            }
            if (ownFlags & (kParentChanged | kSiblingOrderChanged))
            {
                // Runs before the message, so handlers see the refreshed activation. The parent
                // flag is part of childFlags, so descendants go through this too.
                gameObject->RefreshActivation();
                MessageData none;
                gameObject->SendMessageAny(kOnTransformParentChanged, none);
            }
        }
    }

    // The size is read again on each pass, because handlers reached through the recursion may
    // change the list.
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (Transform* child = GetCheckedChild(static_cast<int>(i)))
            child->SendTransformChanged(childFlags);
}

void Transform::InvalidateCachedMatrices()
{
    // Works like the notification walk but sends nothing and leaves m_PendingChanges alone, so
    // waiting changes are still announced later.
    m_MatrixValid = 0;
    m_HasChanged = 1;
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (Transform* child = GetCheckedChild(static_cast<int>(i)))
            child->InvalidateCachedMatrices();
}

Transform* Transform::GetCheckedChild(int index) const
{
    Transform* child = GetChild(index);
    // A child whose link is not yet checked is treated as absent, which cuts it and its subtree
    // off from notification and invalidation.
    return child != nullptr && child->m_LinkCheck == kLinksChecked ? child : nullptr;
}

void Transform::SendToGameObject(const ComponentMessage& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageAny(message, data);
}

// ---- registration ----

namespace transform_detail
{
Transform* AsTransform(Component& component)
{
    // Hooks receive any Component, so the class is checked before the cast; other components give
    // null.
    return component.IsDerivedFrom(kTransformClassID) ? static_cast<Transform*>(&component) : nullptr;
}

GameObject* GetFatherGameObject(Component& component)
{
    Transform* transform = AsTransform(component);
    Transform* father = transform ? transform->GetParent() : nullptr;
    return father ? father->GetGameObjectPtr() : nullptr;
}

int GetChildCount(Component& component)
{
    Transform* transform = AsTransform(component);
    return transform ? transform->GetChildCount() : 0;
}

GameObject* GetChildGameObject(Component& component, int index)
{
    Transform* transform = AsTransform(component);
    // An index in range can still give null below, for an unchecked child or one without a game
    // object.
    if (transform == nullptr || index < 0 || index >= transform->GetChildCount())
        return nullptr;
    Transform* child = transform->GetCheckedChild(index);
    return child ? child->GetGameObjectPtr() : nullptr;
}

// `to` takes over from's place under its father and from's children.
void TransferTransformHierarchy(Component& fromComponent, Component& toComponent, bool copyLocalValues)
{
    Transform* from = AsTransform(fromComponent);
    Transform* to = AsTransform(toComponent);
    if (from == nullptr || to == nullptr || from == to)
        return;

    // Done while the old links stand, so this notifies the children `to` has now, not those it is
    // about to receive.
    if (copyLocalValues)
        to->SetLocalTRS(from->GetLocalPosition(), from->GetLocalRotation(), from->GetLocalScale());

    Transform* father = from->GetParent();
    // Happens for a chain such as to, father, from, where `to` sits above the place it would take.
    if (father != nullptr && father->IsChildOrSameTransform(to))
    {
        // Taking from's place there would make `to` its own ancestor: it stays where it is.
        father->RemoveChildEntry(from);
    }
    else
    {
        // Must come before the slot search: under a shared father with children [to, from],
        // removing `to` moves `from` from slot 1 to slot 0.
        if (Transform* oldFather = to->GetParent())
            oldFather->RemoveChildEntry(to);
        if (father != nullptr)
        {
            Transform::ChildList& siblings = father->GetChildrenInternal();
            int slot = father->FindChildSlot(from);
            // Overwriting the slot keeps the sibling order. FindChildSlot returns the child count
            // when there is no entry, and then `to` goes last.
            if (slot < father->GetChildCount())
                siblings[slot].SetObject(to);
            else
                siblings.push_back(LazyPtr<Transform>(to));
        }
        to->SetParentInternal(father);
    }
    from->SetParentInternal(nullptr);

    for (int i = 0; i < from->GetChildCount(); ++i)
    {
        Transform* child = from->GetChild(i);
        // `to` cannot become its own child. If it was deeper, as in from, a, to, it has left a by
        // now, and a becomes its child.
        if (child == nullptr || child == to)
            continue;
        child->SetParentInternal(to);
        // Appends just the children not yet listed, so none appears twice.
        if (to->FindChildSlot(child) == to->GetChildCount())
            to->GetChildrenInternal().push_back(LazyPtr<Transform>(child));
    }
    // Cleared after the loop, which still indexes this list.
    from->GetChildrenInternal().clear();
    // The new father changes world matrices all the way down, and the relinking above sends no
    // change messages.
    to->InvalidateCachedMatrices();
}

void EnsureLinksChecked(Component& component)
{
    if (Transform* transform = AsTransform(component))
        transform->EnsureLinksChecked();
}

void RegisterTransformClassRecord()
{
    // The base class has to be known before a class that names it as its base.
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kTransformClassID, kComponentClassID, "Transform", sizeof(Transform), ProduceObject<Transform>, false);

    // Each hook takes a Component, so callers need not know the Transform type.
    TransformHierarchyHooks hooks;
    hooks.getFatherGameObject = GetFatherGameObject;
    hooks.getChildCount = GetChildCount;
    hooks.getChildGameObject = GetChildGameObject;
    hooks.transferTransformHierarchy = TransferTransformHierarchy;
    hooks.ensureLinksChecked = EnsureLinksChecked;
    SetTransformHierarchyHooks(hooks);
}
}

void Transform::RegisterClass()
{
    transform_detail::RegisterTransformClassRecord();
}

void RegisterTransformClass()
{
    // Hands the registration function to the class registry, whereas Transform::RegisterClass runs
    // it directly.
    RegisterClassCallbacks(kTransformClassID, transform_detail::RegisterTransformClassRecord, nullptr, nullptr, nullptr);
}
