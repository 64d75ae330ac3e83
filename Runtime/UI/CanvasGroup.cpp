/*
 * Holds one group's alpha and flags, tells the hierarchy when they change and multiplies alphas up
 * the transform chain. The setters here compare first and reach NotifyChanged only on a real
 * difference; loading, AddToManager, RemoveFromManager and a changed parent broadcast without
 * comparing. GetInheritedAlpha stores nothing: it walks the parents afresh at each call, so the
 * broadcast is the cue for a reader to ask again.
 */
#include "Runtime/UI/CanvasGroup.h"

#include <algorithm>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace canvasgroup_detail
{
constexpr int32_t kFieldFlags = 0x800;

// [0, 1]; a not-a-number is the default, opaque.
float ClampAlpha(float alpha)
{
    // Only a not-a-number differs from itself. It must be caught before std::clamp, whose
    // comparisons would all be false and hand it back unchanged. 1.7 gives 1, -0.2 gives 0.
    return alpha == alpha ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
}

void HandleParentChanged(Object* receiver, int, MessageData&)
{
    // A new parent can put other groups above this one, so the inherited alpha may change although
    // no field here did.
    static_cast<CanvasGroup*>(receiver)->NotifyChanged();
}

void RegisterClass()
{
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kCanvasGroupClassID, kBehaviourClassID, "CanvasGroup", sizeof(CanvasGroup),
                          ProduceObject<CanvasGroup>, false);
}

void InitializeClass()
{
    RegisterMessageHandler(kCanvasGroupClassID, kOnTransformParentChanged, HandleParentChanged,
                           kOnTransformParentChanged.parameterKind);
}
}

using namespace canvasgroup_detail;

CanvasGroup::CanvasGroup(MemoryLabel label) : Behaviour(label) {}
CanvasGroup::~CanvasGroup() = default;

template <class TransferFunction>
void CanvasGroup::Transfer(TransferFunction& transfer)
{
    // One template serves writing, reading and the type tree, so the order of these calls is the
    // stored layout for all three.
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha", kFieldFlags);
    transfer.Transfer(m_Interactable, "m_Interactable", kFieldFlags);
    transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts", kFieldFlags);
    transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups", kFieldFlags);
    // Three bools can leave the stream at an uneven offset; aligning keeps whatever follows on a
    // boundary.
    transfer.Align();
}

void CanvasGroup::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void CanvasGroup::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Stored data bypasses SetAlpha, so the range is restored here.
    m_Alpha = ClampAlpha(m_Alpha);
}

void CanvasGroup::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Behaviour::TransferRemapPPtrs(transfer);
}

void CanvasGroup::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "CanvasGroup", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

void CanvasGroup::CheckConsistency()
{
    m_Alpha = ClampAlpha(m_Alpha);
}

void CanvasGroup::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    const int both = kPersistentManagerAwakeFromLoad | kCreatedAwakeFromLoad;
    // Skipped only when both bits are set; a mode with just one of them still broadcasts.
    if ((mode & both) != both)
        NotifyChanged();
}

void CanvasGroup::AddToManager()
{
    NotifyChanged();
}

void CanvasGroup::RemoveFromManager()
{
    NotifyChanged();
}

void CanvasGroup::SetAlpha(float alpha)
{
    // Clamped before the comparison: SetAlpha(2) on a group already at 1 stays silent.
    alpha = ClampAlpha(alpha);
    if (alpha == m_Alpha)
        return;
    m_Alpha = alpha;
    NotifyChanged();
}

void CanvasGroup::SetInteractable(bool value)
{
    if (value == m_Interactable)
        return;
    m_Interactable = value;
    NotifyChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool value)
{
    if (value == m_IgnoreParentGroups)
        return;
    m_IgnoreParentGroups = value;
    NotifyChanged();
}

void CanvasGroup::NotifyChanged()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    if (Transform* transform = GetTransformOf(*gameObject))
    {
        MessageData none;
        transform->BroadcastMessageInHierarchy(kOnCanvasGroupChanged, none);
    }
}

float CanvasGroup::GetInheritedAlpha(Transform* from, Transform* stop, float factor)
{
    // Alphas 0.5 on the start and 0.4 on its parent with factor 0.5 give 0.1; if the start ignores
    // its parents the result is 0.5. A null start, or one equal to stop, returns factor.
    float result = 1.0f;
    for (Transform* t = from; t != nullptr && t != stop; t = t->GetParent())
    {
        GameObject* gameObject = t->GetGameObjectPtr();
        CanvasGroup* group = gameObject != nullptr
                                 ? static_cast<CanvasGroup*>(gameObject->QueryComponentExactClass(kCanvasGroupClassID))
                                 : nullptr;
        // A disabled group is passed over entirely, so its ignore-parents flag does not end the
        // walk either.
        if (group == nullptr || !group->GetEnabled())
            continue;
        result *= group->m_Alpha;
        if (group->m_IgnoreParentGroups)
            return result;
    }
    return result * factor;
}

void CanvasGroup::RegisterClass()
{
    // Qualified because the plain name would find this member function first.
    RegisterClassCallbacks(kCanvasGroupClassID, canvasgroup_detail::RegisterClass, canvasgroup_detail::InitializeClass,
                           nullptr, nullptr);
}

void RegisterCanvasGroupClass()
{
    CanvasGroup::RegisterClass();
}
