/*
 * Answers controller queries through the source controller and swaps in override clips by instance
 * ID. The source is resolved anew for each query, and one forwarding flag per controller ends
 * chains of overrides that loop. GetAnimationSetBindings builds the binding set on demand from the
 * source's constant and the substituted clips. A modify message reaches ReleaseBindingSet, which
 * passes it on to this controller's users and then frees the set, so the next query builds a new
 * one. The transfer methods visit the source first and then the pairs.
 */
#include "Runtime/Animator/AnimatorOverrideController.h"

#include <unordered_map>

#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animation/ResourceImageArrays.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// Two stored references (m_FileID and m_PathID each).
constexpr size_t kStoredPairSize = 16;

// Marks a controller as forwarding for its lifetime; false when it already was.
class ForwardingScope
{
public:
    // The flag is read before it is set, so an inner scope on the same controller sees that it was
    // taken and leaves clearing it to the outer one.
    explicit ForwardingScope(bool& flag) : m_Flag(flag), m_Entered(!flag) { m_Flag = true; }
    ~ForwardingScope()
    {
        if (m_Entered)
            m_Flag = false;
    }
    explicit operator bool() const { return m_Entered; }

private:
    bool& m_Flag;
    bool m_Entered;
};

bool IsClip(int32_t instanceID)
{
    Object* object = ResolveInstanceID(instanceID);
    return object != nullptr && object->IsDerivedFrom(kAnimationClipClassID);
}
}  // namespace

AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label)
    : RuntimeAnimatorController(label), m_Allocator(label), m_ControllerLink(this)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    // The same order as in ReleaseBindingSet: users are told while the set still exists.
    SendControllerMessage(kOnDidModifyAnimatorController);
    FreeControllerBindingSet(m_BindingSet, m_Allocator);
    m_BindingSet = nullptr;
    m_ControllerLink.Clear();
    m_Clips.clear();
}

RuntimeAnimatorController* AnimatorOverrideController::Source() const
{
    Object* object = ResolveInstanceID(m_Controller);
    // Only a direct self-reference is refused here. A longer loop, A over B over A, is stopped by
    // the flag: the second query on A gets no scope and answers null or empty.
    if (object == nullptr || object == this || !object->IsDerivedFrom(kRuntimeAnimatorControllerClassID))
        return nullptr;
    return static_cast<RuntimeAnimatorController*>(object);
}

std::vector<int32_t> AnimatorOverrideController::SourceClips() const
{
    ForwardingScope scope(m_Forwarding);
    RuntimeAnimatorController* source = scope ? Source() : nullptr;
    return source != nullptr ? source->GetAnimationClips() : std::vector<int32_t>();
}

const stridon::ControllerConstant* AnimatorOverrideController::GetAsset()
{
    ForwardingScope scope(m_Forwarding);
    RuntimeAnimatorController* source = scope ? Source() : nullptr;
    return source != nullptr ? source->GetAsset() : nullptr;
}

std::string AnimatorOverrideController::StringFromID(uint32_t id) const
{
    ForwardingScope scope(m_Forwarding);
    RuntimeAnimatorController* source = scope ? Source() : nullptr;
    return source != nullptr ? source->StringFromID(id) : std::string();
}

namespace
{
// The first pair of each original clip.
std::unordered_map<int32_t, int32_t> FirstOverrides(const std::vector<AnimationClipOverride>& pairs)
{
    // emplace keeps an entry that is already there: with pairs 10 to 20 and 10 to 30, clip 10
    // becomes 20.
    std::unordered_map<int32_t, int32_t> overrides;
    overrides.reserve(pairs.size());
    for (const AnimationClipOverride& pair : pairs)
        overrides.emplace(pair.m_OriginalClip, pair.m_OverrideClip);
    return overrides;
}
}  // namespace

std::vector<int32_t> AnimatorOverrideController::GetAnimationClips() const
{
    // Clips are replaced in place, so count and order stay those of the source; FireClipEvents
    // relies on this when it uses a clip ID as an index into the list.
    std::vector<int32_t> clips = SourceClips();
    if (clips.empty())
        return clips;
    const std::unordered_map<int32_t, int32_t> overrides = FirstOverrides(m_Clips);
    for (int32_t& clip : clips)
    {
        auto found = overrides.find(clip);
        // An override that does not resolve to a clip leaves the original playing.
        if (found != overrides.end() && IsClip(found->second))
            clip = found->second;
    }
    return clips;
}

std::vector<int32_t> AnimatorOverrideController::GetDependencyClips() const
{
    std::vector<int32_t> clips = SourceClips();
    if (clips.empty())
        return clips;
    const std::unordered_map<int32_t, int32_t> overrides = FirstOverrides(m_Clips);
    for (int32_t& clip : clips)
    {
        auto found = overrides.find(clip);
        // There is no check that the override resolves: with clips 10 and 11 and a pair from 10 to
        // 0, this list is 0, 11, while GetAnimationClips gives 10, 11.
        if (found != overrides.end())
            clip = found->second;
    }
    return clips;
}

const ControllerBindingSet* AnimatorOverrideController::GetAnimationSetBindings()
{
    // While there is no source constant the set stays null, and the next call tries again.
    if (m_BindingSet == nullptr)
        BuildBindingSet();
    return m_BindingSet;
}

void AnimatorOverrideController::BuildBindingSet()
{
    // This frees the old set without telling its users, so a set that animators are bound to must
    // go through ReleaseBindingSet first.
    FreeControllerBindingSet(m_BindingSet, m_Allocator);
    m_BindingSet = nullptr;
    // GetAsset and the clip query below each take the forwarding flag; a scope held here would
    // make both come back empty.
    const stridon::ControllerConstant* constant = GetAsset();
    if (constant == nullptr)
    {
        std::vector<AnimationClipOverride>().swap(m_Clips);
        return;
    }
    UpdateClipDependencies();
    m_BindingSet = BuildControllerBindingSet(constant, GetAnimationClips(), m_Allocator);
}

void AnimatorOverrideController::ReleaseBindingSet()
{
    // The scope stays open during the message, so in a loop of overrides the message that comes
    // back ends here without freeing anything.
    ForwardingScope scope(m_Forwarding);
    if (!scope)
        return;
    // Animators bound to the set point into it: they let their bindings go first.
    SendControllerMessage(kOnDidModifyAnimatorController);
    FreeControllerBindingSet(m_BindingSet, m_Allocator);
    m_BindingSet = nullptr;
}

void AnimatorOverrideController::AwakeFromLoad(AwakeFromLoadMode mode)
{
    RuntimeAnimatorController::AwakeFromLoad(mode);
    if (RuntimeAnimatorController* source = Source())
        source->GetAnimatorUserList().AddUser(m_ControllerLink);
    // Users are told after the link is made; the scope keeps a looping message from releasing this
    // controller's own set.
    ForwardingScope scope(m_Forwarding);
    if (scope)
        SendControllerMessage(kOnDidModifyAnimatorController);
}

void AnimatorOverrideController::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    transfer.TransferPPtr(m_Controller, "m_Controller", "PPtr<RuntimeAnimatorController>");
    // The count comes before the pairs, as TransferRead expects it.
    transfer.WriteArraySize(static_cast<int32_t>(m_Clips.size()));
    for (const AnimationClipOverride& pair : m_Clips)
    {
        transfer.TransferPPtr(pair.m_OriginalClip, "m_OriginalClip", "PPtr<AnimationClip>");
        transfer.TransferPPtr(pair.m_OverrideClip, "m_OverrideClip", "PPtr<AnimationClip>");
    }
}

void AnimatorOverrideController::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    transfer.TransferPPtr(m_Controller, "m_Controller", "PPtr<RuntimeAnimatorController>");
    // Cleared first, so the early returns below leave an empty list, not the old pairs.
    m_Clips.clear();
    int32_t count = 0;
    if (NextArrayInResourceImage(transfer))
    {
        // The pairs lie in the image: they are copied out, the image may go before this object.
        const uint8_t* stored = transfer.ReadResourceImageArray(kStoredPairSize, count);
        if (stored == nullptr)
            return;
        m_Clips.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            // Pair 2 starts at byte 32, with its original at 32 and its override at 40.
            const uint8_t* pair = stored + static_cast<size_t>(i) * kStoredPairSize;
            m_Clips[static_cast<size_t>(i)] = {ResourceImageReference(transfer, pair),
                                               ResourceImageReference(transfer, pair + kStoredPairSize / 2)};
        }
        return;
    }
    // A count beyond the bytes that remain reads as an empty list.
    if (!transfer.ReadArraySize(count, kStoredPairSize))
        return;
    m_Clips.resize(static_cast<size_t>(count));
    for (AnimationClipOverride& pair : m_Clips)
    {
        transfer.TransferPPtr(pair.m_OriginalClip, "m_OriginalClip", "PPtr<AnimationClip>");
        transfer.TransferPPtr(pair.m_OverrideClip, "m_OverrideClip", "PPtr<AnimationClip>");
    }
}

void AnimatorOverrideController::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // Only references are visited; the name holds none.
    transfer.TransferPPtr(m_Controller, "m_Controller", "PPtr<RuntimeAnimatorController>");
    for (AnimationClipOverride& pair : m_Clips)
    {
        transfer.TransferPPtr(pair.m_OriginalClip, "m_OriginalClip", "PPtr<AnimationClip>");
        transfer.TransferPPtr(pair.m_OverrideClip, "m_OverrideClip", "PPtr<AnimationClip>");
    }
}

void AnimatorOverrideController::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "AnimatorOverrideController", this, kNoFieldFlags);
    TransferName(transfer);
    transfer.TransferPPtr(m_Controller, "m_Controller", "PPtr<RuntimeAnimatorController>");
    transfer.BeginTransfer("m_Clips", "vector", &m_Clips, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    // A local pair stands for the element, so the tree has its layout even when m_Clips is empty.
    AnimationClipOverride pair;
    transfer.BeginTransfer("data", "AnimationClipOverride", &pair, kNoFieldFlags);
    transfer.TransferPPtr(pair.m_OriginalClip, "m_OriginalClip", "PPtr<AnimationClip>");
    transfer.TransferPPtr(pair.m_OverrideClip, "m_OverrideClip", "PPtr<AnimationClip>");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.EndTransfer();
}

namespace
{
void ReleaseBindings(Object* receiver, int, MessageData&)
{
    // The handler is registered under this controller's class ID, which is what makes the cast
    // valid.
    static_cast<AnimatorOverrideController*>(receiver)->ReleaseBindingSet();
}

void RegisterAnimatorOverrideControllerClassNow()
{
    // The base class must be known before a class that names it as its parent.
    RegisterBaseClassIfMissing(kRuntimeAnimatorControllerClassID);
    Object::RegisterClass(kAnimatorOverrideControllerClassID, kRuntimeAnimatorControllerClassID,
                          "AnimatorOverrideController", sizeof(AnimatorOverrideController),
                          ProduceObject<AnimatorOverrideController>, false);
}

void InitializeAnimatorOverrideControllerClass()
{
    // Both messages end in the same release, because the set is built from the source's constant
    // and from the clips.
    RegisterMessageHandler(kAnimatorOverrideControllerClassID, kOnDidModifyAnimatorController, ReleaseBindings, 0);
    RegisterMessageHandler(kAnimatorOverrideControllerClassID, kOnDidModifyMotion, ReleaseBindings, 0);
}
}  // namespace

void RegisterAnimatorOverrideControllerClass()
{
    RegisterClassCallbacks(kAnimatorOverrideControllerClassID, RegisterAnimatorOverrideControllerClassNow,
                           InitializeAnimatorOverrideControllerClass, nullptr, nullptr);
}
