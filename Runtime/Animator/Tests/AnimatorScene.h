#pragma once
// A character for the animator's tests: a root with a body and two arms, an Animator on the root
// playing a controller built from a description over clips built from theirs, and the manager's
// passes run by hand.

#include <string>
#include <vector>

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

class AnimationClip;
class GameObject;
class Transform;

namespace animatortests
{
class AnimatorScene
{
public:
    // The avatar is used only with `useAvatar`.
    AnimatorScene(const animatorbuilders::ControllerDesc& controller, const std::vector<animatorbuilders::ClipDesc>& clips,
                  bool useAvatar = false, const animatorbuilders::AvatarDesc* avatar = nullptr);
    ~AnimatorScene();

    static animatorbuilders::AvatarDesc Character();
    // The clip that raises the left arm from y 0 to 2 over a second, and others of its kind.
    static animatorbuilders::ClipDesc ArmClip(const std::string& name, const std::string& path, float toY,
                                              float length = 1);

    Animator& GetAnimator() { return *m_Animator; }
    GameObject& Root() { return *m_Root; }
    Transform& TransformAt(const std::string& path);
    Vector3f LocalPosition(const std::string& path);
    AnimatorController& Controller() { return *m_Controller; }
    AnimationClip& Clip(size_t index) { return *m_Clips[index]; }

    // Both passes with one delta time.
    void Step(float deltaTime);
    void StatePass(float deltaTime);
    void PosePass(float deltaTime);

private:
    GameObject* m_Root = nullptr;
    Animator* m_Animator = nullptr;
    AnimatorController* m_Controller = nullptr;
    Avatar* m_Avatar = nullptr;
    std::vector<AnimationClip*> m_Clips;
};
}  // namespace animatortests
