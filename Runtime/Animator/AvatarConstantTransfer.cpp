/*
 * Walks the fields of an avatar constant in one fixed order and leaves it to the walk object
 * whether they are read, written or described. WalkAvatarConstant is the root and descends through
 * the helpers above it into the skeletons, the poses and the human part. The three public
 * functions differ in the transfer and allocator they give the walk and in what they do around it.
 * Since they share these templates, a change to the field order reaches all of them at once.
 */
#include "Runtime/Animator/AvatarConstantTransfer.h"

#include "Runtime/Animator/ConstantWalk.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"

using namespace stridon;

namespace
{
// Used for three skeletons: the avatar's own, the human one and the root-motion one, which
// therefore share one layout.
template <class Walk>
void WalkSkeleton(Walk& w, Skeleton& skeleton)
{
    w.SharedCountArray(skeleton.m_NodeCount, skeleton.m_Node, true, "m_Node", "Node", 8, [&w](Node& node) {
        w.Value(node.m_ParentId, "m_ParentId");
        w.Value(node.m_AxesId, "m_AxesId");
    });
    // Both arrays run on the same m_NodeCount, so m_ID holds one entry per node; a different
    // length for either would break indexing by node.
    w.SharedCountArray(skeleton.m_NodeCount, skeleton.m_ID, false, "m_ID", "unsigned int", 4,
                       [&w](uint32_t& id) { w.Value(id, "data"); });
    // The size follows from the fields: 88 is five Float4 of 16 bytes plus two 4-byte values, so a
    // field added in the body must be added to that number too.
    w.Array(skeleton.m_AxesArray, "m_AxesArray", "Axes", 88, [&w](Axes& axes) {
        w.Float4(axes.m_PreQ, "m_PreQ");
        w.Float4(axes.m_PostQ, "m_PostQ");
        w.Float4(axes.m_Sgn, "m_Sgn");
        w.Begin("m_Limit", "Limit");
        w.Float4(axes.m_Limit.m_Min, "m_Min");
        w.Float4(axes.m_Limit.m_Max, "m_Max");
        w.End();
        w.Value(axes.m_Length, "m_Length");
        w.Value(axes.m_Type, "m_Type");
    });
}

template <class Walk>
void WalkSkeletonPose(Walk& w, SkeletonPose& pose)
{
    w.Array(pose.m_X, "m_X", "xform", 48, [&w](xform& x) { w.Xform(x, "data"); });
}

template <class Walk>
void WalkIntArray(Walk& w, BlobArray<int32_t>& array, const char* name)
{
    w.Array(array, name, "int", 4, [&w](int32_t& v) { w.Value(v, "data"); });
}

template <class Walk>
void WalkHand(Walk& w, OffsetPtr<Hand>& link, const char* name)
{
    w.Link(link, name, "Hand", [&w](Hand& hand) {
        w.StaticVector(hand.m_HandBoneIndex, "m_HandBoneIndex", "int", 4, [&w](int32_t& v) { w.Value(v, "data"); });
    });
}

template <class Walk>
void WalkHuman(Walk& w, Human& human)
{
    w.Xform(human.m_RootX, "m_RootX");
    w.Link(human.m_Skeleton, "m_Skeleton", "Skeleton", [&w](Skeleton& s) { WalkSkeleton(w, s); });
    w.Link(human.m_SkeletonPose, "m_SkeletonPose", "SkeletonPose", [&w](SkeletonPose& p) { WalkSkeletonPose(w, p); });
    WalkHand(w, human.m_LeftHand, "m_LeftHand");
    WalkHand(w, human.m_RightHand, "m_RightHand");
    // Again the sum of the fields: 48 for the xform and 4 for each of the two values.
    w.Array(human.m_Handles, "m_Handles", "Handle", 56, [&w](Handle& handle) {
        w.Xform(handle.m_X, "m_X");
        w.Value(handle.m_ParentHumanIndex, "m_ParentHumanIndex");
        w.Value(handle.m_ID, "m_ID");
    });
    // 80 is 48 for the xform plus eight 4-byte values. The limits are not symmetric: X has a
    // minimum and a maximum, Y and Z a maximum only.
    w.Array(human.m_ColliderArray, "m_ColliderArray", "Collider", 80, [&w](Collider& collider) {
        w.Xform(collider.m_X, "m_X");
        w.Value(collider.m_Type, "m_Type");
        w.Value(collider.m_XMotionType, "m_XMotionType");
        w.Value(collider.m_YMotionType, "m_YMotionType");
        w.Value(collider.m_ZMotionType, "m_ZMotionType");
        w.Value(collider.m_MinLimitX, "m_MinLimitX");
        w.Value(collider.m_MaxLimitX, "m_MaxLimitX");
        w.Value(collider.m_MaxLimitY, "m_MaxLimitY");
        w.Value(collider.m_MaxLimitZ, "m_MaxLimitZ");
    });
    // Shared by the two integer vectors below; it holds w by reference, so it must not outlive
    // this call.
    auto intValue = [&w](int32_t& v) { w.Value(v, "data"); };
    w.StaticVector(human.m_HumanBoneIndex, "m_HumanBoneIndex", "int", 4, intValue);
    w.StaticVector(human.m_HumanBoneMass, "m_HumanBoneMass", "float", 4, [&w](float& v) { w.Value(v, "data"); });
    w.StaticVector(human.m_ColliderIndex, "m_ColliderIndex", "int", 4, intValue);
    w.Value(human.m_Scale, "m_Scale");
    w.Value(human.m_ArmTwist, "m_ArmTwist");
    w.Value(human.m_ForeArmTwist, "m_ForeArmTwist");
    w.Value(human.m_UpperLegTwist, "m_UpperLegTwist");
    w.Value(human.m_LegTwist, "m_LegTwist");
    w.Value(human.m_ArmStretch, "m_ArmStretch");
    w.Value(human.m_LegStretch, "m_LegStretch");
    w.Value(human.m_FeetSpacing, "m_FeetSpacing");
    w.Value(human.m_HasLeftHand, "m_HasLeftHand");
    w.Value(human.m_HasRightHand, "m_HasRightHand");
    // Pads after the last human field, so that the avatar's next field, m_HumanSkeletonIndexArray,
    // starts aligned in the stored data.
    w.Align();
}

template <class Walk>
void WalkAvatarConstant(Walk& w, AvatarConstant& avatar)
{
    w.Link(avatar.m_AvatarSkeleton, "m_AvatarSkeleton", "Skeleton", [&w](Skeleton& s) { WalkSkeleton(w, s); });
    w.Link(avatar.m_AvatarSkeletonPose, "m_AvatarSkeletonPose", "SkeletonPose",
           [&w](SkeletonPose& p) { WalkSkeletonPose(w, p); });
    w.Link(avatar.m_DefaultPose, "m_DefaultPose", "SkeletonPose", [&w](SkeletonPose& p) { WalkSkeletonPose(w, p); });
    w.Array(avatar.m_SkeletonNameIDArray, "m_SkeletonNameIDArray", "unsigned int", 4,
            [&w](uint32_t& v) { w.Value(v, "data"); });
    w.Link(avatar.m_Human, "m_Human", "Human", [&w](Human& h) { WalkHuman(w, h); });
    WalkIntArray(w, avatar.m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray");
    WalkIntArray(w, avatar.m_HumanSkeletonReverseIndexArray, "m_HumanSkeletonReverseIndexArray");
    w.Value(avatar.m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
    w.Xform(avatar.m_RootMotionBoneX, "m_RootMotionBoneX");
    w.Link(avatar.m_RootMotionSkeleton, "m_RootMotionSkeleton", "Skeleton", [&w](Skeleton& s) { WalkSkeleton(w, s); });
    w.Link(avatar.m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose", "SkeletonPose",
           [&w](SkeletonPose& p) { WalkSkeletonPose(w, p); });
    WalkIntArray(w, avatar.m_RootMotionSkeletonIndexArray, "m_RootMotionSkeletonIndexArray");
    w.Align();
}
}  // namespace

bool ReadAvatarConstant(AvatarConstant& constant, BinaryReadTransfer& transfer, memory::Allocator& allocator)
{
    ConstantWalk<BinaryReadTransfer> walk(transfer, &allocator);
    WalkAvatarConstant(walk, constant);
    // Both tests count: walk.ok tells whether the walk itself refused something, the reader's flag
    // whether reading ran past the stored bytes. On false the constant may be partly filled.
    return walk.ok && !transfer.GetCachedReader().IsOutOfBounds();
}

void WriteAvatarConstant(AvatarConstant& constant, BinaryWriteTransfer& transfer)
{
    // No allocator is passed, as writing visits only records that exist already; describing does
    // the same.
    ConstantWalk<BinaryWriteTransfer> walk(transfer, nullptr);
    WalkAvatarConstant(walk, constant);
}

void DescribeAvatarConstant(AvatarConstant& constant, TypeTreeTransfer& transfer)
{
    ConstantWalk<TypeTreeTransfer> walk(transfer, nullptr);
    // Only the description opens the enclosing m_Avatar node and states its version; reader and
    // writer begin directly with the first field.
    walk.Begin("m_Avatar", "AvatarConstant");
    walk.Version(3);
    WalkAvatarConstant(walk, constant);
    walk.End();
}
