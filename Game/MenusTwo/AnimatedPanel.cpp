/*
 * Folds the children listed in ChildNames and offers derived panels helpers for their clips and
 * objects. FoldChildren looks each name up in the live hierarchy, so children made at run time
 * must exist, under their listed names, before it runs. RestPoses is keyed by name and not by
 * object: a child rebuilt under the same name gets the pose recorded for its predecessor.
 */
#include "Game/MenusTwo/AnimatedPanel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/TransformSearch.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::AnimatedPanel, Game::kGameImage, "", "AnimatedPanel")
{
    MANAGED_FIELD(ChildNames);
    MANAGED_FIELD(RestPoses);
    MANAGED_METHOD(Start).Virtual();
    MANAGED_METHOD(FoldChildren);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

void AnimatedPanel::Start() { FoldChildren(); }

// The array has two slots in every case, 0 for the panel and 1 for the partner, so callers can
// index both but must check each for null.
Ref<AnimatedPanel::StateArray> AnimatedPanel::PanelAndPartnerStates(const char* ownClip, const Ref<ZelvoEngine::GameObject>& partner,
                                                                    const char* partnerClip)
{
    Ref<StateArray> states = StateArray::New(2);
    if (Ref<ZelvoEngine::Animation> own = get_animation())
        (*states)[0] = own->get_Item(managed::String::FromUtf8(ownClip));
    if (partner)
        if (Ref<ZelvoEngine::Animation> other = partner->get_animation())
            (*states)[1] = other->get_Item(managed::String::FromUtf8(partnerClip));
    return states;
}

bool AnimatedPanel::OwnAnimationPlaying()
{
    Ref<ZelvoEngine::Animation> own = get_animation();
    return own && own->get_isPlaying();
}

// Null entries in the list are skipped; the list itself must exist.
void AnimatedPanel::SetObjectsActive(const Ref<managed::List<Ref<ZelvoEngine::GameObject>>>& objects, bool active)
{
    for (int32_t i = 0; i < objects->get_Count(); ++i)
        if (const Ref<ZelvoEngine::GameObject>& object = objects->get_Item(i))
            object->SetActive(active);
}

void AnimatedPanel::FoldChildren()
{
    for (int32_t i = 0; i < ChildNames->get_Count(); ++i)
    {
        Ref<managed::String> name = ChildNames->get_Item(i);
        Ref<Transform> child = TransformSearch::FindDeep(get_transform(), name);
        if (!child || !name)
            continue;
        Ref<ZelvoEngine::Collider> collider = child->get_gameObject()->get_collider();
        // This check comes before the pose is recorded, so a child skipped now has its pose taken
        // at the first fold that finds its collider on. A child without a collider is folded.
        if (collider && !collider->get_enabled())
            continue;
        TransformPose pose;
        // From the second fold on, the recorded pose overwrites whatever position, rotation and
        // scale the child has been given since. It also makes a name listed twice harmless: the
        // second pass restores the pose and folds it again.
        if (RestPoses->TryGetValue(name, pose))
        {
            child->set_localPosition(pose.localPosition);
            child->set_localRotation(pose.localRotation);
            child->set_localScale(pose.localScale);
        }
        else
            RestPoses->set_Item(name, TransformPose{child->get_localPosition(), child->get_localRotation(), child->get_localScale()});
        // The side is judged by the world position, after the rest position is back. A child at x
        // = 2 turns by -180 degrees and one at x = -2 by 180, which is the same orientation
        // reached from opposite directions.
        const float side = child->get_position().x >= 0 ? 1.0f : -1.0f;
        child->set_localRotation(child->get_localRotation() * Quaternion::AngleAxis(side * -180.0f, Vector3(0, 0, -1)));
        // The scale is set and not multiplied, so a child with a rest scale of 2 also folds to
        // 0.1.
        child->set_localScale(Vector3(kFoldedScale, kFoldedScale, kFoldedScale));
    }
}
}  // namespace Game
