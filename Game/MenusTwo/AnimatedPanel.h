#pragma once
// AnimatedPanel: a menu panel whose named children unfold with the panel's own clips. At start each
// named child (found at any depth) is put into a folded pose, half a turn in the screen plane and a
// tenth of its size; its authored pose is recorded on the first fold and restored before every
// later one, so folds never accumulate. A child whose collider is off is left alone.
#include "Game/MenusTwo/TransformPose.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace ZelvoEngine
{
class AnimationState;
}

namespace Game
{
class AnimatedPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AnimatedPanel, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kFoldedScale = 0.1f;

    managed::Ref<managed::List<managed::Ref<managed::String>>> ChildNames =
        managed::New<managed::List<managed::Ref<managed::String>>>();
    managed::Ref<managed::Dictionary<managed::Ref<managed::String>, TransformPose>> RestPoses =
        managed::New<managed::Dictionary<managed::Ref<managed::String>, TransformPose>>();

    using StateArray = managed::Array<managed::Ref<ZelvoEngine::AnimationState>>;

    virtual void Start();
    void FoldChildren();

protected:
    // The state of the panel's own clip and that of its partner object's clip (null where absent).
    managed::Ref<StateArray> PanelAndPartnerStates(const char* ownClip, const managed::Ref<ZelvoEngine::GameObject>& partner,
                                                   const char* partnerClip);
    bool OwnAnimationPlaying();
    static void SetObjectsActive(const managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>>& objects, bool active);
};
}  // namespace Game
