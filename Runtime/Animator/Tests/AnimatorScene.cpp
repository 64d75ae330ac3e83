/*
 * Builds a small character that can be played and evaluates its animator by hand. The constructor
 * makes the hierarchy, the clips, the controller and, if asked, the avatar, then awakens an
 * Animator that refers to them by instance ID. The clips' order in the list is the numbering the
 * controller's motions use. A step runs the state pass and then the pose pass, after which the
 * transforms can be read.
 */
#include "Runtime/Animator/Tests/AnimatorScene.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

using namespace animatorbuilders;

namespace animatortests
{
AvatarDesc AnimatorScene::Character()
{
    AvatarDesc avatar;
    // The number is the parent's index: Body hangs on Root, both arms on Body.
    avatar.bones = {{"Root", -1, {}}, {"Body", 0, {}}, {"ArmL", 1, {}}, {"ArmR", 1, {}}};
    avatar.bones[1].local.t = {0, 1, 0, 0};
    avatar.bones[2].local.t = {-1, 0.5f, 0, 0};
    avatar.bones[3].local.t = {1, 0.5f, 0, 0};
    return avatar;
}

ClipDesc AnimatorScene::ArmClip(const std::string& name, const std::string& path, float toY, float length)
{
    ClipDesc clip;
    clip.name = name;
    clip.stopTime = length;
    // Each key is a time and a position. x stays at -1, the left arm's rest position, while y runs
    // from 0 to `toY`: with 2 over one second it is 1 after half a second.
    clip.curves = {VectorCurveDesc(path, kPositionCurve, {{0, -1, 0, 0}, {length, -1, toY, 0}})};
    return clip;
}

AnimatorScene::AnimatorScene(const ControllerDesc& controller, const std::vector<ClipDesc>& clips, bool useAvatar,
                             const AvatarDesc* avatar)
{
    StartAnimatorTestsOnce();
    // One copy serves both the hierarchy and the avatar, so their bones agree, and the caller may
    // change its description afterwards.
    const AvatarDesc character = avatar != nullptr ? *avatar : Character();
    m_Root = &NewHierarchy(character);
    std::vector<int32_t> pool;
    for (const ClipDesc& clip : clips)
    {
        m_Clips.push_back(&NewAnimatorClip(clip));
        pool.push_back(m_Clips.back()->GetInstanceID());
    }
    m_Controller = &NewController(controller, pool);
    if (useAvatar)
        m_Avatar = &NewAvatar(character);
    std::string error;
    m_Animator = static_cast<Animator*>(AddComponentByName(*m_Root, "Animator", &error));
    m_Animator->SetControllerID(m_Controller->GetInstanceID());
    if (m_Avatar != nullptr)
        m_Animator->SetAvatarID(m_Avatar->GetInstanceID());
    // Comes last because the awakening binds the animator to the controller and avatar set above.
    m_Animator->AwakeFromLoad(kDefaultAwakeFromLoad);
}

AnimatorScene::~AnimatorScene()
{
    // The hierarchy takes the Animator with it, so the assets go only after their user.
    DestroyGameObjectHierarchy(*m_Root);
    DestroySingleObject(m_Controller);
    DestroySingleObject(m_Avatar);
    for (AnimationClip* clip : m_Clips)
        DestroySingleObject(clip);
}

Transform& AnimatorScene::TransformAt(const std::string& path)
{
    Transform& root = *static_cast<Transform*>(m_Root->QueryTransform());
    // The path must exist, since the result is dereferenced unchecked; an empty path means the
    // root itself.
    return path.empty() ? root : *root.FindDescendant(path.c_str());
}

Vector3f AnimatorScene::LocalPosition(const std::string& path)
{
    return TransformAt(path).GetLocalPosition();
}

void AnimatorScene::StatePass(float deltaTime)
{
    // The manager takes an array of animators, and the address of this local pointer serves as an
    // array of one.
    Animator* animator = m_Animator;
    GetAnimatorManager()->EvaluateAnimators(&animator, 1, true, false, deltaTime, deltaTime);
}

void AnimatorScene::PosePass(float deltaTime)
{
    Animator* animator = m_Animator;
    GetAnimatorManager()->EvaluateAnimators(&animator, 1, false, true, deltaTime, deltaTime);
}

void AnimatorScene::Step(float deltaTime)
{
    // The state pass moves time forward first, so the pose written next belongs to the new time.
    StatePass(deltaTime);
    PosePass(deltaTime);
}
}  // namespace animatortests
