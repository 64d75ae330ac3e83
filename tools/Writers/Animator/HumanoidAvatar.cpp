/*
 * Builds a synthetic humanoid avatar description from a fixed table of bones, and looks up human
 * bones in such a description. SyntheticHumanoid works in two passes: the first appends a root,
 * the kept table rows and, if asked for, the fingers; the second gives the bones after the root
 * their joint axes. The second pass needs the finished list, because a bone's length is read from
 * its first child. The helpers refer to a bone by its index in that list, so the order of adding
 * matters.
 */
#include <string>
#include <vector>

#include "Runtime/Animator/Stridon/Quaternion.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

using namespace stridon;

namespace animatorbuilders
{
namespace
{
// An empty parent means the bone hangs from the root. The direction and hinge must be
// perpendicular unit vectors, since AxesAlong makes a rotation from them and their cross product.
struct BoneRow
{
    const char* name;
    int humanBone;
    const char* parent;
    float4 offset;
    float4 direction;  // along the bone: the x of its axes
    float4 hinge;      // the z of its axes
};

constexpr float4 kUp{0, 1, 0, 0}, kDown{0, -1, 0, 0}, kForward{0, 0, 1, 0}, kLeft{-1, 0, 0, 0}, kRight{1, 0, 0, 0};
constexpr float4 kAcross{1, 0, 0, 0}, kDepth{0, 0, 1, 0};
// The spine's, neck's and head's axes have their y backward: they look along -y.
constexpr float4 kBackAcross{-1, 0, 0, 0};

// Parents stand before their children, because a parent is looked up among the bones already
// added; a row placed too early would get -1 from Find. Sibling order matters too: the first child
// sets its parent's length, so Hips measures to LeftUpperLeg, about 0.11, and not to Spine.
const BoneRow kBody[] = {
    {"Hips", 0, "", {0, 0.95f, 0, 0}, kUp, kAcross},
    {"LeftUpperLeg", 1, "Hips", {-0.1f, -0.05f, 0, 0}, kDown, kAcross},
    {"LeftLowerLeg", 3, "LeftUpperLeg", {0, -0.42f, 0, 0}, kDown, kAcross},
    {"LeftFoot", 5, "LeftLowerLeg", {0, -0.42f, 0, 0}, kForward, kAcross},
    {"LeftToes", 19, "LeftFoot", {0, 0, 0.12f, 0}, kForward, kAcross},
    {"RightUpperLeg", 2, "Hips", {0.1f, -0.05f, 0, 0}, kDown, kAcross},
    {"RightLowerLeg", 4, "RightUpperLeg", {0, -0.42f, 0, 0}, kDown, kAcross},
    {"RightFoot", 6, "RightLowerLeg", {0, -0.42f, 0, 0}, kForward, kAcross},
    {"RightToes", 20, "RightFoot", {0, 0, 0.12f, 0}, kForward, kAcross},
    {"Spine", 7, "Hips", {0, 0.1f, 0, 0}, kUp, kBackAcross},
    {"Chest", 8, "Spine", {0, 0.2f, 0, 0}, kUp, kBackAcross},
    {"Neck", 9, "Chest", {0, 0.25f, 0, 0}, kUp, kBackAcross},
    {"Head", 10, "Neck", {0, 0.1f, 0, 0}, kUp, kBackAcross},
    {"LeftEye", 21, "Head", {-0.03f, 0.08f, 0.08f, 0}, kForward, kAcross},
    {"RightEye", 22, "Head", {0.03f, 0.08f, 0.08f, 0}, kForward, kAcross},
    {"Jaw", 23, "Head", {0, 0.02f, 0.05f, 0}, kForward, kAcross},
    {"LeftShoulder", 11, "Chest", {-0.04f, 0.2f, 0, 0}, kLeft, kDepth},
    {"LeftUpperArm", 13, "LeftShoulder", {-0.12f, 0, 0, 0}, kDown, kAcross},
    {"LeftLowerArm", 15, "LeftUpperArm", {0, -0.28f, 0, 0}, kDown, kAcross},
    {"LeftHand", 17, "LeftLowerArm", {0, -0.25f, 0, 0}, kDown, kAcross},
    {"RightShoulder", 12, "Chest", {0.04f, 0.2f, 0, 0}, kRight, kDepth},
    {"RightUpperArm", 14, "RightShoulder", {0.12f, 0, 0, 0}, kDown, kAcross},
    {"RightLowerArm", 16, "RightUpperArm", {0, -0.28f, 0, 0}, kDown, kAcross},
    {"RightHand", 18, "RightLowerArm", {0, -0.25f, 0, 0}, kDown, kAcross},
};

const char* const kFingers[5] = {"Thumb", "Index", "Middle", "Ring", "Little"};
const char* const kPhalanges[3] = {"Proximal", "Intermediate", "Distal"};

// The y axis is hinge x direction. For a leg, (1, 0, 0) x (0, -1, 0) gives (0, 0, -1), which is
// backward.
AxesDesc AxesAlong(const float4& direction, const float4& hinge, float length)
{
    AxesDesc axes;
    axes.postQ = RotationFromAxes(direction, Cross3(hinge, direction), hinge);
    // At rest the joint's frame is the bone's, so every muscle at 0 is the rest pose.
    axes.preQ = axes.postQ;
    axes.length = length;
    return axes;
}

struct HumanoidBuilder
{
    AvatarDesc avatar;

    int Find(const std::string& name) const
    {
        for (size_t i = 0; i < avatar.bones.size(); ++i)
            if (avatar.bones[i].name == name)
                return static_cast<int>(i);
        return -1;
    }

    // Callers keep the returned index and not a reference, since a later push_back may move the
    // bones.
    int Add(const std::string& name, int parent, const float4& offset)
    {
        BoneDesc bone;
        bone.name = name;
        bone.parent = parent;
        bone.local.t = offset;
        avatar.bones.push_back(bone);
        return static_cast<int>(avatar.bones.size()) - 1;
    }
};

// Names not tested here are always kept, so Hips, Spine, Head and the hands can be relied on as
// parents.
bool Kept(const HumanoidOptions& options, const std::string& name)
{
    if (name == "Chest")
        return options.chest;
    if (name == "Neck")
        return options.neck;
    if (name == "LeftShoulder")
        return options.leftShoulder;
    if (name == "RightShoulder")
        return options.rightShoulder;
    if (name == "LeftEye" || name == "RightEye")
        return options.eyes;
    return true;
}

// A left-out bone's children hang from its parent, further by its offset.
float4 OffsetFromKept(const HumanoidOptions& options, const char* parentName, std::string& keptParent)
{
    float4 offset{};
    keptParent = parentName;
    // Climbs to the first kept bone, or to the empty parent of Hips. With Chest and LeftShoulder
    // left out, LeftUpperArm collects (-0.04, 0.2) and then (0, 0.2); with its own (-0.12, 0) it
    // sits at (-0.16, 0.4) from Spine.
    while (!keptParent.empty() && !Kept(options, keptParent))
        for (const BoneRow& row : kBody)
            if (keptParent == row.name)
            {
                offset = offset + row.offset;
                keptParent = row.parent;
                break;
            }
    return offset;
}

// The length of a bone: the distance to its first child.
float LengthOf(const AvatarDesc& avatar, int bone)
{
    for (const BoneDesc& child : avatar.bones)
        if (child.parent == bone && &child != &avatar.bones.front())
            return Length3(child.local.t);
    // Bones without a child, such as the toes, the jaw and a finger's last phalanx, have nothing
    // to measure to and get this length.
    return 0.05f;
}
}  // namespace

AvatarDesc SyntheticHumanoid(const HumanoidOptions& options)
{
    HumanoidBuilder builder;
    // The root takes index 0, which is where a row with an empty parent is attached.
    builder.Add("Figure", -1, {});
    std::vector<const BoneRow*> rows;
    for (const BoneRow& row : kBody)
    {
        if (!Kept(options, row.name))
            continue;
        std::string parent;
        const float4 extra = OffsetFromKept(options, row.parent, parent);
        const int at = builder.Add(row.name, parent.empty() ? 0 : builder.Find(parent), row.offset + extra);
        builder.avatar.bones[static_cast<size_t>(at)].humanBone = row.humanBone;
        rows.push_back(&row);
    }
    if (options.fingers)
        for (int hand = 0; hand < 2; ++hand)
        {
            const char* side = hand == 0 ? "Left" : "Right";
            const int palm = builder.Find(std::string(side) + "Hand");
            for (int finger = 0; finger < 5; ++finger)
            {
                int parent = palm;
                // The fingers spread along z in steps of 0.015, from -0.03 for the thumb to 0.03
                // for the little finger, and x is mirrored between the hands.
                float4 offset{(hand == 0 ? -1.0f : 1.0f) * 0.01f, -0.08f, -0.03f + 0.015f * static_cast<float>(finger), 0};
                for (int phalanx = 0; phalanx < 3; ++phalanx)
                {
                    if (phalanx == 1 && !options.handIntermediates)
                    {
                        // The skipped phalanx hands its offset on, so the last one sits 0.06 below
                        // the first, which stays its parent.
                        offset = offset + float4{0, -0.03f, 0, 0};
                        continue;
                    }
                    const int at = builder.Add(std::string(side) + kFingers[finger] + kPhalanges[phalanx], parent, offset);
                    // Fifteen numbers a hand and three a finger, so the right ring finger's last
                    // phalanx is 15 + 9 + 2 = 26. A skipped phalanx leaves its number unused.
                    builder.avatar.bones[static_cast<size_t>(at)].finger = hand * 15 + finger * 3 + phalanx;
                    parent = at;
                    offset = {0, -0.03f, 0, 0};
                }
            }
        }
    AvatarDesc& avatar = builder.avatar;
    for (size_t i = 1; i < avatar.bones.size(); ++i)
    {
        BoneDesc& bone = avatar.bones[i];
        bone.hasAxes = true;
        // Finger bones have no table row and keep these defaults, which are also the hands' axes.
        float4 direction = kDown, hinge = kAcross;
        for (const BoneRow* row : rows)
            if (bone.name == row->name)
            {
                direction = row->direction;
                hinge = row->hinge;
            }
        bone.axes = AxesAlong(direction, hinge, LengthOf(avatar, static_cast<int>(i)));
        if (bone.humanBone == 3 || bone.humanBone == 4 || bone.humanBone == 15 || bone.humanBone == 16)
        {
            // Knees and elbows bend a long way one side of straight.
            bone.axes.minimum.z = -2.4f;
            bone.axes.maximum.z = 0.2f;
        }
    }
    avatar.human.humanoid = true;
    return avatar;
}

int HumanBoneIndex(const AvatarDesc& description, int humanBone)
{
    // The first match wins; -1 tells the caller that no bone carries this number.
    for (size_t i = 0; i < description.bones.size(); ++i)
        if (description.bones[i].humanBone == humanBone)
            return static_cast<int>(i);
    return -1;
}
}  // namespace animatorbuilders
