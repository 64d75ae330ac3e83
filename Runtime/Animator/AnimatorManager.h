#pragma once
// The owner of every animator's per-frame work: a list of the animators that update with the
// frame and one of those that update in the fixed step, and the four player-loop passes over
// them. A state pass advances the controllers in parallel jobs, then fires clip events and
// applies root motion on the main thread; a pose pass writes the results to the scene. Between
// the two passes of the frame the legacy animation runs; between those of the fixed step, physics.

#include <cstddef>
#include <vector>

class Animator;

class AnimatorManager
{
public:
    // Only an enabled animator on an active game object with a controller reference joins.
    void AddAnimator(Animator& animator);
    // The last animator of the list moves into the hole.
    void RemoveAnimator(Animator& animator);

    // The player-loop passes with the time manager's clocks: the fixed ones run when the fixed
    // delta time is not 0, the frame ones when the delta time is above 0 or, with the time scale
    // (nearly) 0, the unscaled delta time is.
    void FixedStatePass(float fixedDeltaTime);
    void FixedPosePass(float fixedDeltaTime);
    void FrameStatePass(float deltaTime, float timeScale, float unscaledDeltaTime);
    void FramePosePass(float deltaTime, float timeScale, float unscaledDeltaTime);

    // The pass driver over `count` animators; each takes the unscaled delta time when its update
    // mode is 2, else `deltaTime`.
    void EvaluateAnimators(Animator* const* animators, size_t count, bool statePass, bool posePass, float deltaTime,
                           float unscaledDeltaTime);

    const std::vector<Animator*>& GetFrameAnimators() const { return m_FrameAnimators; }
    const std::vector<Animator*>& GetFixedAnimators() const { return m_FixedAnimators; }

private:
    void StatePass(Animator* const* animators, size_t count, float deltaTime, float unscaledDeltaTime);
    void PosePass(Animator* const* animators, size_t count, float deltaTime);

    std::vector<Animator*> m_FrameAnimators;
    std::vector<Animator*> m_FixedAnimators;
};

// Null before the animator module starts and after it stops.
AnimatorManager* GetAnimatorManager();
// Made by the Animator class's initialisation, with the four player-loop hooks; destroyed by its clean-up.
void CreateAnimatorManager();
void DestroyAnimatorManager();
