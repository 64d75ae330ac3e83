#pragma once
// Descriptions of animator assets and the builders that turn them into the engine's objects:
// clips with their muscle clip (streamed, dense or constant curves with linear keys) and curve
// bindings, controllers (parameters, layers with masks, state machines, states with motion sets,
// 1D and 2D blend trees, transitions with conditions, any-state transitions) and generic
// avatars (a skeleton with its reference pose). Names are hashed with CRC-32 as the runtime
// does; the assets' name tables get the texts.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animator/Stridon/Float4.h"
#include "Runtime/Animator/Stridon/Xform.h"

class AnimationClip;
class AnimatorController;
class Avatar;
class GameObject;

namespace animatorbuilders
{
// ---- clips ----

enum class CurveStorage
{
    kStreamed,
    kDense,
    kConstant
};

struct Key
{
    float time = 0;
    float value = 0;
};

enum CurveKind
{
    kFloatCurve = 0,
    kPositionCurve = 1,
    kRotationCurve = 2,
    kScaleCurve = 3,
};

// One bound value and its keys, linear between them and held before the first and after the last.
struct CurveDesc
{
    std::string path;  // below the animator's transform; "" is that transform itself
    int kind = kFloatCurve;
    uint16_t classID = 95;  // of a float's target; 95 drives the animator's own parameters
    std::string attribute;  // of a float
    std::vector<std::vector<Key>> components;  // 3 for positions and scales, 4 rotations, 1 floats
    CurveStorage storage = CurveStorage::kStreamed;
    // A float curve of a humanoid value (motion, root, goal, muscle or finger; the position of the
    // humanoid value table) instead of a bound property; -1 for a property.
    int humanValue = -1;
};

struct ClipDesc
{
    std::string name = "clip";
    float startTime = 0;
    float stopTime = 1;
    bool loopTime = false;
    bool loopBlend = false;
    bool loopBlendOrientation = false;
    bool loopBlendPositionY = false;
    bool loopBlendPositionXZ = false;
    bool keepOriginalOrientation = false;
    bool keepOriginalPositionY = false;
    bool keepOriginalPositionXZ = false;
    bool heightFromFeet = false;
    bool mirror = false;
    float orientationOffsetY = 0;  // degrees
    float level = 0;
    float cycleOffset = 0;
    float denseSampleRate = 30;
    std::vector<CurveDesc> curves;
};

// Positions of the humanoid value table that the helpers below fill.
enum HumanTransform
{
    kMotionTransform = 0,  // the motion
    kRootTransform = 7,    // the body root
    kGoalTransform = 14,   // goal g at 14 + 7 g: left foot, right foot, left hand, right hand
};

// The seven curves of a humanoid transform (t.x, t.y, t.z, q.x, q.y, q.z, q.w) from keys of
// (time, tx, ty, tz, qx, qy, qz, qw); `first` is the position of its t.x.
std::vector<CurveDesc> HumanTransformCurves(int first, const std::vector<std::vector<float>>& keys);
// One muscle (0-51) or finger value of the humanoid table.
CurveDesc HumanValueCurveDesc(int position, const std::vector<Key>& keys);
CurveDesc MuscleCurveDesc(int muscle, const std::vector<Key>& keys);

// A position (or scale) curve from (time, x, y, z) keys.
CurveDesc VectorCurveDesc(const std::string& path, int kind, const std::vector<std::vector<float>>& keys);
// A rotation curve from (time, x, y, z, w) keys.
CurveDesc RotationCurveDesc(const std::string& path, const std::vector<std::vector<float>>& keys);
// A float curve of an animator parameter (or another class's attribute).
CurveDesc FloatCurveDesc(const std::string& attribute, const std::vector<Key>& keys, uint16_t classID = 95,
                     const std::string& path = "");

// Fills the clip: type 2 (animator clip), its muscle clip and the bindings of its curves.
void BuildAnimatorClip(const ClipDesc& description, AnimationClip& clip);
// A new clip object with an instance ID, built from the description.
AnimationClip& NewAnimatorClip(const ClipDesc& description);

// ---- controllers ----

struct ParameterDesc
{
    std::string name;
    uint32_t type = 1;  // 1 float, 3 int, 4 bool, 9 trigger
    float value = 0;    // the default (ints and bools converted)
};

struct ConditionDesc
{
    uint32_t mode = 1;  // 1 If, 2 IfNot, 3 Greater, 4 Less, 5 ExitTime, 6 Equals, 7 NotEqual
    std::string parameter;
    float threshold = 0;
    float exitTime = 0;
};

struct TransitionDesc
{
    std::string destination;
    std::vector<ConditionDesc> conditions;
    float duration = 0;
    float offset = 0;
    bool atomic = false;
    bool canTransitionToSelf = false;
};

// A blend tree node: a leaf plays a clip of the pool, an inner node blends its children.
struct MotionDesc
{
    int clip = -1;
    float timeScale = 1;  // the leaf's factor on the clip's length; negative plays it backwards
    float cycleOffset = 0;
    bool mirror = false;
    uint32_t blendType = 0;
    std::string parameter;
    std::string parameterY;
    std::vector<MotionDesc> children;
    std::vector<float> thresholds;          // 1D: one per child
    std::vector<stridon::float2> positions;  // 2D: one per child

    bool IsNone() const { return clip < 0 && children.empty(); }
};

MotionDesc ClipMotion(int clip, float timeScale = 1);

struct StateDesc
{
    std::string name;
    std::vector<MotionDesc> motions;  // one per motion set; IsNone() for none
    float speed = 1;
    float cycleOffset = 0;
    bool mirror = false;
    bool ikOnFeet = true;
    bool loop = false;
    std::string tag;
    std::vector<TransitionDesc> transitions;
};

struct StateMachineDesc
{
    std::string name = "Base Layer";
    std::vector<StateDesc> states;
    std::vector<TransitionDesc> anyState;
    std::string defaultState;  // empty: the first state
    uint32_t motionSetCount = 1;
};

struct LayerDesc
{
    int stateMachine = 0;  // -1: the layer plays nothing
    uint32_t motionSet = 0;
    int blending = 0;  // 0 override, 1 additive
    float weight = 1;
    bool ikPass = true;
    bool synced = false;
    // Paths below the animator with their weights; empty: every value.
    std::vector<std::pair<std::string, float>> mask;
    // The humanoid parts the layer moves (bit 0 root, 1-52 muscles, 53-56 goals, 57-58 hands).
    uint64_t bodyMask = (uint64_t(1) << 59) - 1;
};

struct ControllerDesc
{
    std::vector<ParameterDesc> parameters;
    std::vector<StateMachineDesc> machines;
    std::vector<LayerDesc> layers;
};

// Builds the constant in the controller's allocator, its clip list (the leaves' clips of every
// state's motion sets, in order, from the pool of clip instance IDs) and its name table. False
// with a message for a description that names a state or clip it lacks.
bool BuildController(const ControllerDesc& description, const std::vector<int32_t>& clipPool,
                     AnimatorController& controller, std::string& error);
// A new controller object, built and awoken (its binding set made); asserts the description.
AnimatorController& NewController(const ControllerDesc& description, const std::vector<int32_t>& clipPool);

// The path ID of a state as the controller stores it.
uint32_t StatePathID(const StateMachineDesc& machine, const std::string& state);

// ---- avatars ----

// A joint's axes: the pre and post rotations of its frame (the post rotation takes x along the
// bone), its limits per lane in radians and the bone's length.
struct AxesDesc
{
    stridon::float4 preQ{0, 0, 0, 1};
    stridon::float4 postQ{0, 0, 0, 1};
    stridon::float4 minimum{-0.6f, -0.6f, -0.6f, 0};
    stridon::float4 maximum{0.6f, 0.6f, 0.6f, 0};
    float length = 0;
    uint32_t type = 1;  // ZYRoll
};

struct BoneDesc
{
    std::string name;
    int parent = -1;
    stridon::xform local;
    int humanBone = -1;  // 0-23 for a body bone of a humanoid
    int finger = -1;     // hand x 15 + finger x 3 + phalanx for a finger bone (left hand 0)
    bool hasAxes = false;
    AxesDesc axes;
};

// The humanoid description of an avatar whose bones name human bones.
struct HumanDesc
{
    bool humanoid = false;
    float scale = 1;
    float armTwist = 0.5f, foreArmTwist = 0.5f, upperLegTwist = 0.5f, legTwist = 0.5f;
    float armStretch = 0.05f, legStretch = 0.05f;
    float feetSpacing = 0;
};

struct AvatarDesc
{
    std::vector<BoneDesc> bones;  // bone 0 is the avatar root (the animator's transform)
    int rootMotionBone = -1;
    HumanDesc human;
};

// The bones a synthetic humanoid leaves out, for the rules that fold them away.
struct HumanoidOptions
{
    bool chest = true;
    bool neck = true;
    bool leftShoulder = true;
    bool rightShoulder = true;
    bool eyes = true;
    bool fingers = true;            // five fingers of three phalanges on each hand
    bool handIntermediates = true;  // the fingers' middle phalanges
};

// A figure of the 24 body bones (about 1.75 tall, feet on the ground at its root, facing +z, its
// left at -x) standing straight with its arms hanging, every bone with axes whose x runs along it,
// default masses, and hands. Its rest pose is every muscle at 0.
AvatarDesc SyntheticHumanoid(const HumanoidOptions& options = {});
// The bone of a humanoid description that is the human bone, or -1.
int HumanBoneIndex(const AvatarDesc& description, int humanBone);

void BuildAvatar(const AvatarDesc& description, Avatar& avatar);
Avatar& NewAvatar(const AvatarDesc& description);

// A game object hierarchy with one transform per bone at its local pose; returns the root.
GameObject& NewHierarchy(const AvatarDesc& description);
// The transform path of a bone below the root ("" for the root).
std::string BonePath(const AvatarDesc& description, int bone);
}  // namespace animatorbuilders
