/*
 * Drives the animators through the player loop: four hooks read the time manager's clocks and call
 * the state and pose passes of the fixed step and of the frame. A pass copies its list and hands
 * it to EvaluateAnimators, which holds back object destruction while StatePass or PosePass runs.
 * These alternate between job groups, which finish before RunJobs returns, and steps on the
 * calling thread that may run scripts. An animator records its slot in the list it belongs to, and
 * AddAnimator and RemoveAnimator keep slot and list in step.
 */
#include "Runtime/Animator/AnimatorManager.h"

#include <cmath>

#include "Runtime/Animator/Animator.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
AnimatorManager* s_Manager = nullptr;
constexpr uint32_t kOnAnimatorIKMessageBit = 128;

// One job per animator, all in one group; inline when there is no scheduler or no free group.
void RunJobs(const std::vector<Animator*>& animators, JobFunction job)
{
    if (animators.empty())
        return;
    // A missing scheduler gives -1, so that case and a refused group share the inline path below.
    const int group = IsJobSchedulerCreated() ? GetJobScheduler().BeginGroup(static_cast<int>(animators.size())) : -1;
    if (group < 0)
    {
        for (Animator* animator : animators)
            job(animator);
        return;
    }
    // A job the scheduler does not take runs here at once, so the whole list is done when the wait
    // returns; the next phase reads what these jobs wrote.
    for (Animator* animator : animators)
        if (!GetJobScheduler().SubmitJob(group, job, animator, nullptr))
            job(animator);
    GetJobScheduler().WaitForGroup(group);
}

// Script messages of the passes may destroy objects: the destruction waits until the pass ends.
class DestructionDeferred
{
public:
    // The earlier setting is put back rather than cleared, so a pass started inside another scope
    // leaves the deferral on.
    DestructionDeferred() : m_Previous(GetDisableImmediateDestruction()) { SetDisableImmediateDestruction(true); }
    ~DestructionDeferred() { SetDisableImmediateDestruction(m_Previous); }

private:
    bool m_Previous;
};

bool FrameDue(float deltaTime, float timeScale, float unscaledDeltaTime)
{
    // With time scale 0, delta 0 and unscaled delta 0.016 the frame is due, so unscaled animators
    // go on during a pause; with time scale 1 and delta 0 it is not.
    return deltaTime > 0 || (std::fabs(timeScale) < 1e-6f && unscaledDeltaTime > 0);
}

void HookFixedStatePass()
{
    if (s_Manager != nullptr && GetTimeManager() != nullptr)
        s_Manager->FixedStatePass(GetTimeManager()->GetFixedDeltaTime());
}
void HookFixedPosePass()
{
    if (s_Manager != nullptr && GetTimeManager() != nullptr)
        s_Manager->FixedPosePass(GetTimeManager()->GetFixedDeltaTime());
}
void HookFrameStatePass()
{
    if (TimeManager* time = GetTimeManager(); s_Manager != nullptr && time != nullptr)
        s_Manager->FrameStatePass(time->GetDeltaTime(), time->GetTimeScale(),
                                  static_cast<float>(time->GetUnscaledDeltaTime()));
}
void HookFramePosePass()
{
    if (TimeManager* time = GetTimeManager(); s_Manager != nullptr && time != nullptr)
        s_Manager->FramePosePass(time->GetDeltaTime(), time->GetTimeScale(),
                                 static_cast<float>(time->GetUnscaledDeltaTime()));
}
}  // namespace

AnimatorManager* GetAnimatorManager()
{
    return s_Manager;
}

void CreateAnimatorManager()
{
    if (s_Manager == nullptr)
        s_Manager = new AnimatorManager();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.fixedStepAnimatorHook = HookFixedStatePass;
    hooks.fixedStepAnimatorEndHook = HookFixedPosePass;
    hooks.updateAnimatorHook = HookFrameStatePass;
    hooks.updateAnimatorEndHook = HookFramePosePass;
}

void DestroyAnimatorManager()
{
    // The hooks go before the manager, so the player loop holds no entry into it once it is
    // deleted.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.fixedStepAnimatorHook = nullptr;
    hooks.fixedStepAnimatorEndHook = nullptr;
    hooks.updateAnimatorHook = nullptr;
    hooks.updateAnimatorEndHook = nullptr;
    delete s_Manager;
    s_Manager = nullptr;
}

void AnimatorManager::AddAnimator(Animator& animator)
{
    GameObject* gameObject = animator.GetGameObjectPtr();
    // Both indices must be -1, so an animator that is already in a list is not added twice.
    if (!animator.GetEnabled() || gameObject == nullptr || !gameObject->IsActiveInHierarchy() ||
        animator.GetControllerID() == 0 || animator.m_ManagerIndex != -1 || animator.m_FixedManagerIndex != -1)
        return;
    if (animator.GetUpdateMode() == Animator::kUpdateFixed)
    {
        animator.m_FixedManagerIndex = static_cast<int32_t>(m_FixedAnimators.size());
        m_FixedAnimators.push_back(&animator);
    }
    else
    {
        animator.m_ManagerIndex = static_cast<int32_t>(m_FrameAnimators.size());
        m_FrameAnimators.push_back(&animator);
    }
}

void AnimatorManager::RemoveAnimator(Animator& animator)
{
    auto remove = [](std::vector<Animator*>& list, int32_t& index, int32_t Animator::*member) {
        if (index < 0 || static_cast<size_t>(index) >= list.size() || list[static_cast<size_t>(index)] == nullptr)
            return;
        // With A, B, C in the list, removing A puts C in slot 0 and leaves C, B. The index is a
        // reference into the removed animator and is reset last: when that animator is itself at
        // the end, the renumbering writes to it as well.
        Animator* last = list.back();
        list[static_cast<size_t>(index)] = last;
        last->*member = index;
        list.pop_back();
        index = -1;
    };
    remove(m_FrameAnimators, animator.m_ManagerIndex, &Animator::m_ManagerIndex);
    remove(m_FixedAnimators, animator.m_FixedManagerIndex, &Animator::m_FixedManagerIndex);
}

void AnimatorManager::FixedStatePass(float fixedDeltaTime)
{
    if (m_FixedAnimators.empty() || fixedDeltaTime == 0)
        return;
    // The pass walks a copy because event and message handlers may enable or disable animators,
    // which changes the member list.
    const std::vector<Animator*> animators = m_FixedAnimators;
    EvaluateAnimators(animators.data(), animators.size(), true, false, fixedDeltaTime, 0);
}

void AnimatorManager::FixedPosePass(float fixedDeltaTime)
{
    if (m_FixedAnimators.empty() || fixedDeltaTime == 0)
        return;
    const std::vector<Animator*> animators = m_FixedAnimators;
    EvaluateAnimators(animators.data(), animators.size(), false, true, fixedDeltaTime, 0);
}

void AnimatorManager::FrameStatePass(float deltaTime, float timeScale, float unscaledDeltaTime)
{
    if (m_FrameAnimators.empty() || !FrameDue(deltaTime, timeScale, unscaledDeltaTime))
        return;
    const std::vector<Animator*> animators = m_FrameAnimators;
    EvaluateAnimators(animators.data(), animators.size(), true, false, deltaTime, unscaledDeltaTime);
}

void AnimatorManager::FramePosePass(float deltaTime, float timeScale, float unscaledDeltaTime)
{
    if (m_FrameAnimators.empty() || !FrameDue(deltaTime, timeScale, unscaledDeltaTime))
        return;
    const std::vector<Animator*> animators = m_FrameAnimators;
    EvaluateAnimators(animators.data(), animators.size(), false, true, deltaTime, unscaledDeltaTime);
}

void AnimatorManager::EvaluateAnimators(Animator* const* animators, size_t count, bool statePass, bool posePass,
                                        float deltaTime, float unscaledDeltaTime)
{
    DestructionDeferred deferred;
    if (statePass)
        StatePass(animators, count, deltaTime, unscaledDeltaTime);
    if (posePass)
        PosePass(animators, count, deltaTime);
}

void AnimatorManager::StatePass(Animator* const* animators, size_t count, float deltaTime, float unscaledDeltaTime)
{
    // Animators that are not bound drop out here; the later steps check their own data, since an
    // event handler may unbind one in between.
    std::vector<Animator*> bound;
    bound.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (animators[i]->IsBound())
            bound.push_back(animators[i]);
    for (Animator* animator : bound)
        animator->PrepareStatePass(animator->GetUpdateMode() == Animator::kUpdateUnscaled ? unscaledDeltaTime : deltaTime);
    RunJobs(bound, &Animator::EvaluateAnimatorJob);
    // The two loops stay apart: the events of all animators fire before the first one moves.
    for (Animator* animator : bound)
        animator->FireClipEvents();
    for (Animator* animator : bound)
        animator->ApplyRootMotion();
}

// Humanoids are solved and written once before any script is asked, then get another turn for each
// layer with an IK pass, after its message; the others are written once at the end. The flags set
// through SetPassFlags tell the shared jobs whether to act.
void AnimatorManager::PosePass(Animator* const* animators, size_t count, float deltaTime)
{
    std::vector<Animator*> all, human;
    all.reserve(count);
    int maxLayers = 0;
    for (size_t i = 0; i < count; ++i)
    {
        Animator* animator = animators[i];
        if (!animator->IsBound() || !animator->IsVisible())
            continue;
        all.push_back(animator);
        animator->BeginPosePass();
        const bool isHuman = animator->IsHuman();
        if (isHuman)
            human.push_back(animator);
        animator->SetPassFlags(isHuman, true);
        // With layer counts 1 and 3 the layer loop runs 3 times; the shorter animator fails its
        // layer test in the last two.
        maxLayers = animator->GetLayerCount() > maxLayers ? animator->GetLayerCount() : maxLayers;
    }
    RunJobs(human, &Animator::PrepareHumanIKJob);
    RunJobs(human, &Animator::EvaluateIKJob);
    RunJobs(human, &Animator::WriteOutputJob);
    for (int layer = 0; layer < maxLayers; ++layer)
    {
        for (Animator* animator : human)
        {
            const bool pass = layer < animator->GetLayerCount() && animator->LayerHasIKPass(layer);
            if (pass)
            {
                GameObject* gameObject = animator->GetGameObjectPtr();
                if (gameObject != nullptr && (gameObject->GetSupportedMessages() & kOnAnimatorIKMessageBit) != 0)
                {
                    MessageData data = MessageData::FromInt(layer);
                    animator->SendMessage(kOnAnimatorIK, data);
                }
            }
            // Without an IK pass both flags go off, and the two jobs return early for this
            // animator on this layer.
            animator->SetPassFlags(pass, pass);
        }
        RunJobs(human, &Animator::EvaluateIKJob);
        RunJobs(human, &Animator::WriteOutputJob);
    }
    // Humanoids have used up their write flag by now, so this run writes the others.
    RunJobs(all, &Animator::WriteOutputJob);
    for (Animator* animator : all)
        animator->FinishPosePass(deltaTime);
}
