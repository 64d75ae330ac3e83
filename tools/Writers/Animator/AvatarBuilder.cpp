/*
 * Turns an avatar description into the constant that an Avatar object reads, with its records
 * taken from the avatar's own allocator. BuildAvatar gathers parents, path hashes and local poses
 * in arrays indexed by bone, and NewSkeleton and NewPose copy them into the avatar, human and root
 * motion parts. NewHierarchy makes game objects from the same description, named so that their
 * transform paths agree with the paths BonePath gives. Bone 0 is taken as the root whatever parent
 * it states, and NewHierarchy needs a parent to come before its children.
 */
#include <new>

#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/HumanRetargeting.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"
#include "tools/Writers/Animator/RecordAllocation.h"

using namespace stridon;

namespace animatorbuilders
{
namespace
{
// Parents and ids must have the same length. The axes list may be empty or hold null for a bone
// without axes, but it must not be longer than the parents, because its index picks the node to
// write.
Skeleton* NewSkeleton(const std::vector<int32_t>& parents, const std::vector<uint32_t>& ids, memory::Allocator& allocator,
                      const std::vector<const AxesDesc*>& axes = {})
{
    Skeleton* skeleton = NewRecord<Skeleton>(allocator);
    // These two arrays are local handles to memory from the allocator. The skeleton keeps pointers
    // to their first elements, and m_NodeCount serves as the length of both.
    BlobArray<Node> nodes;
    nodes.Allocate(allocator, static_cast<uint32_t>(parents.size()), 8);
    BlobArray<uint32_t> idArray;
    idArray.Allocate(allocator, static_cast<uint32_t>(ids.size()), 4);
    for (uint32_t i = 0; i < parents.size(); ++i)
    {
        nodes[i].m_ParentId = parents[i];
        idArray[i] = ids[i];
    }
    // Counted first because the axes array is allocated once, at its exact size.
    uint32_t axesCount = 0;
    for (const AxesDesc* a : axes)
        axesCount += a != nullptr ? 1 : 0;
    skeleton->m_AxesArray.Allocate(allocator, axesCount, 16);
    uint32_t next = 0;
    for (uint32_t i = 0; i < axes.size(); ++i)
    {
        const AxesDesc* a = axes[i];
        if (a == nullptr)
            continue;
        Axes& record = skeleton->m_AxesArray[next];
        record.m_PreQ = a->preQ;
        record.m_PostQ = a->postQ;
        record.m_Limit.m_Min = a->minimum;
        record.m_Limit.m_Max = a->maximum;
        record.m_Length = a->length;
        record.m_Type = a->type;
        // Axes are packed without gaps, so a node refers to them by this index and not by its own.
        // If bones 1 and 3 alone have axes, they get 0 and 1.
        nodes[i].m_AxesId = static_cast<int32_t>(next++);
    }
    skeleton->m_NodeCount = static_cast<uint32_t>(parents.size());
    skeleton->m_Node.Set(nodes.begin());
    skeleton->m_ID.Set(idArray.begin());
    return skeleton;
}

// Copies the transforms in the order given, so a pose fits a skeleton built from the same bone
// order.
SkeletonPose* NewPose(const std::vector<xform>& locals, memory::Allocator& allocator)
{
    SkeletonPose* pose = NewRecord<SkeletonPose>(allocator);
    pose->m_X.Allocate(allocator, static_cast<uint32_t>(locals.size()), 16);
    for (uint32_t i = 0; i < locals.size(); ++i)
        pose->m_X[i] = locals[i];
    return pose;
}

// The human of a humanoid description: its skeleton is the avatar's, with the axes; the rest
// root is the centre of mass and body orientation of the rest pose.
Human* NewHuman(const AvatarDesc& description, const std::vector<int32_t>& parents, const std::vector<uint32_t>& ids,
                const std::vector<xform>& locals, memory::Allocator& allocator)
{
    Human* human = NewRecord<Human>(allocator);
    // Points into the description, one entry per bone with null for none. The loop must take the
    // bones by reference, or the pointers would refer to a copy that is gone; NewSkeleton then
    // copies the values.
    std::vector<const AxesDesc*> axes;
    for (const BoneDesc& bone : description.bones)
        axes.push_back(bone.hasAxes ? &bone.axes : nullptr);
    human->m_Skeleton.Set(NewSkeleton(parents, ids, allocator, axes));
    human->m_SkeletonPose.Set(NewPose(locals, allocator));
    Hand* hands[2] = {nullptr, nullptr};
    for (size_t i = 0; i < description.bones.size(); ++i)
    {
        const BoneDesc& bone = description.bones[i];
        // Maps a human bone to its index among the avatar's bones. If two bones name the same
        // human bone, the later one wins.
        if (bone.humanBone >= 0)
            human->m_HumanBoneIndex[static_cast<size_t>(bone.humanBone)] = static_cast<int32_t>(i);
        if (bone.finger >= 0)
        {
            // Fingers 0 to 14 belong to the left hand and 15 to 29 to the right; other numbers
            // from 30 up would leave the array. Finger 22 is hand 1, slot 7, which is finger 2,
            // phalanx 1.
            Hand*& hand = hands[bone.finger / 15];
            // A hand record is made at its first finger bone, so a hand without fingers stays null
            // and its flag below is false.
            if (hand == nullptr)
                hand = NewRecord<Hand>(allocator);
            hand->m_HandBoneIndex[static_cast<size_t>(bone.finger % 15)] = static_cast<int32_t>(i);
        }
    }
    human->m_LeftHand.Set(hands[0]);
    human->m_RightHand.Set(hands[1]);
    human->m_HasLeftHand = hands[0] != nullptr;
    human->m_HasRightHand = hands[1] != nullptr;
    const HumanDesc& settings = description.human;
    human->m_Scale = settings.scale;
    human->m_ArmTwist = settings.armTwist;
    human->m_ForeArmTwist = settings.foreArmTwist;
    human->m_UpperLegTwist = settings.upperLegTwist;
    human->m_LegTwist = settings.legTwist;
    human->m_ArmStretch = settings.armStretch;
    human->m_LegStretch = settings.legStretch;
    human->m_FeetSpacing = settings.feetSpacing;
    // Scratch memory for the rest pose in global space. The pose record below borrows it instead
    // of using the allocator, so the vector must live until both root values are computed.
    std::vector<xform> globals(locals.size());
    SkeletonPose global;
    global.m_X.count = static_cast<uint32_t>(globals.size());
    global.m_X.data.Set(globals.data());
    SkeletonPoseComputeGlobal(*human->m_Skeleton, *human->m_SkeletonPose, global);
    // These calls take the human itself, so they stay after its skeleton, pose, bone indices and
    // hands have been set.
    human->m_RootX.t = HumanCentreOfMass(*human, global);
    human->m_RootX.q = HumanBodyOrientation(*human, global);
    return human;
}

}  // namespace

std::string BonePath(const AvatarDesc& description, int bone)
{
    std::string path;
    // Stops at bone 0 without adding its name, so the root gives "". For a bone "Spine" under
    // "Hips" under the root, the path grows from "Spine" to "Hips/Spine". The parents must lead to
    // bone 0 or a negative index, or the loop does not end.
    for (int at = bone; at > 0; at = description.bones[static_cast<size_t>(at)].parent)
        path = description.bones[static_cast<size_t>(at)].name + (path.empty() ? "" : "/" + path);
    return path;
}

void BuildAvatar(const AvatarDesc& description, Avatar& avatar)
{
    // The avatar lets go of its old constant before the allocator that holds it is reset, so it
    // does not keep pointing at released memory.
    avatar.SetAsset(nullptr, 0);
    avatar.GetAllocator().Reset();
    memory::Allocator& allocator = avatar.GetAllocator();
    std::vector<int32_t> parents;
    std::vector<uint32_t> ids;
    std::vector<xform> locals;
    AvatarConstant* constant = NewRecord<AvatarConstant>(allocator);
    constant->m_SkeletonNameIDArray.Allocate(allocator, static_cast<uint32_t>(description.bones.size()), 4);
    for (size_t i = 0; i < description.bones.size(); ++i)
    {
        const BoneDesc& bone = description.bones[i];
        // The root's parent is forced to -1, whatever the description says.
        parents.push_back(i == 0 ? -1 : bone.parent);
        const std::string path = BonePath(description, static_cast<int>(i));
        // The skeleton identifies a bone by the hash of its path, while the name array below
        // hashes the bare name. Two bones both called "Tip" on different branches share a name
        // hash but have different paths.
        ids.push_back(CRC32(path.c_str()));
        locals.push_back(bone.local);
        constant->m_SkeletonNameIDArray[static_cast<uint32_t>(i)] = CRC32(bone.name.c_str());
        if (!path.empty())
            avatar.GetNameTable().emplace(ids.back(), path);
    }
    // Built without axes; for a humanoid the joint axes are in the human's own skeleton.
    constant->m_AvatarSkeleton.Set(NewSkeleton(parents, ids, allocator));
    constant->m_AvatarSkeletonPose.Set(NewPose(locals, allocator));
    // A second record with the same transforms as the skeleton pose, not a shared pointer.
    constant->m_DefaultPose.Set(NewPose(locals, allocator));
    if (description.human.humanoid)
    {
        constant->m_Human.Set(NewHuman(description, parents, ids, locals, allocator));
        // The human skeleton is the avatar's: each node maps to itself.
        const uint32_t count = static_cast<uint32_t>(parents.size());
        constant->m_HumanSkeletonIndexArray.Allocate(allocator, count, 4);
        constant->m_HumanSkeletonReverseIndexArray.Allocate(allocator, count, 4);
        for (uint32_t i = 0; i < count; ++i)
            constant->m_HumanSkeletonIndexArray[i] = constant->m_HumanSkeletonReverseIndexArray[i] = static_cast<int32_t>(i);
    }
    else
    {
        // A generic avatar's human has a skeleton without nodes.
        Human* human = NewRecord<Human>(allocator);
        human->m_Skeleton.Set(NewSkeleton({}, {}, allocator));
        human->m_SkeletonPose.Set(NewPose({}, allocator));
        constant->m_Human.Set(human);
    }
    constant->m_RootMotionBoneIndex = description.rootMotionBone;
    // Bone 0 or -1 needs no chain, so the root motion skeleton is left unset for them.
    if (description.rootMotionBone > 0)
    {
        // The chain from the root to the bone, parents first, and where each of it lies.
        std::vector<int> chain;
        // Walks up from the bone and puts each ancestor in front. Bone 0 ends the walk explicitly,
        // since its stated parent is ignored here as well.
        for (int at = description.rootMotionBone; at >= 0; at = at == 0 ? -1 : description.bones[static_cast<size_t>(at)].parent)
            chain.insert(chain.begin(), at);
        std::vector<int32_t> chainParents;
        std::vector<uint32_t> chainIDs;
        std::vector<xform> chainLocals;
        for (size_t k = 0; k < chain.size(); ++k)
        {
            // The chain is a single line, so each node's parent is the one before it and the first
            // gets -1. A chain of bones 0, 3, 5 has parents -1, 0, 1.
            chainParents.push_back(static_cast<int32_t>(k) - 1);
            chainIDs.push_back(ids[static_cast<size_t>(chain[k])]);
            chainLocals.push_back(locals[static_cast<size_t>(chain[k])]);
        }
        constant->m_RootMotionBoneX = locals[static_cast<size_t>(description.rootMotionBone)];
        constant->m_RootMotionSkeleton.Set(NewSkeleton(chainParents, chainIDs, allocator));
        constant->m_RootMotionSkeletonPose.Set(NewPose(chainLocals, allocator));
        constant->m_RootMotionSkeletonIndexArray.Allocate(allocator, static_cast<uint32_t>(chain.size()), 4);
        // Leads from a position in the chain back to the bone's index in the avatar skeleton: 0,
        // 3, 5 in that example.
        for (uint32_t k = 0; k < chain.size(); ++k)
            constant->m_RootMotionSkeletonIndexArray[k] = chain[k];
    }
    // The stored size the reader reserves: everything above in one block.
    avatar.SetAsset(constant, static_cast<uint32_t>(sizeof(AvatarConstant) + 4096 + 256 * description.bones.size()));
}

Avatar& NewAvatar(const AvatarDesc& description)
{
    auto* avatar = static_cast<Avatar*>(Object::CreateByClassID(kAvatarClassID, 0, kMemBaseObject, kCreateObjectDefault));
    BuildAvatar(description, *avatar);
    return *avatar;
}

// The description needs at least one bone, since the first transform is the result. Every later
// bone must name a parent that stands before it in the list, because the parent's transform is
// looked up among those already made.
GameObject& NewHierarchy(const AvatarDesc& description)
{
    std::vector<Transform*> transforms;
    for (const BoneDesc& bone : description.bones)
    {
        GameObject& object = CreateGameObjectWithComponents(bone.name.c_str(), {"Transform"});
        Transform* transform = static_cast<Transform*>(object.QueryTransform());
        if (!transforms.empty())
            transform->SetParent(transforms[static_cast<size_t>(bone.parent)], Transform::kLocalPositionStays);
        // The pose is set after the parent, as local values, so it is relative to the parent just
        // given.
        transform->SetLocalPosition(Vector3f(bone.local.t.x, bone.local.t.y, bone.local.t.z));
        transform->SetLocalRotation(Quaternionf(bone.local.q.x, bone.local.q.y, bone.local.q.z, bone.local.q.w));
        transform->SetLocalScale(Vector3f(bone.local.s.x, bone.local.s.y, bone.local.s.z));
        transforms.push_back(transform);
    }
    return transforms.front()->GetGameObject();
}
}  // namespace animatorbuilders
