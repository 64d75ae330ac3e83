#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClipRangeCopy.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Camera/CullingRenderers.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/CopySerialized.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameTimeSource.h"
#include "Runtime/Objects/Transform.h"

namespace
{
constexpr const char* kCouldNotBeFound =
    "The animation state %s could not be played because it couldn't be found!\nPlease attach an animation clip "
    "with the name '%s' or call this function only for existing animations.";
constexpr const char* kNotAttached =
    "The animation state %s could not be played because it is not attached to the animation component!\nYou "
    "have to provide an animation state that is attached to the same animation component.";
constexpr const char* kQueuedCloneSuffix = " - Queued Clone";
constexpr float kQueueInfinity = std::numeric_limits<float>::infinity();
constexpr int kWholeClipFirstFrame = std::numeric_limits<int>::min();
constexpr int kWholeClipLastFrame = std::numeric_limits<int>::max();
}  // namespace

Animation::Animation(MemoryLabel label) : Behaviour(label), m_ManagerNode(this)
{
}

Animation::~Animation()
{
    ReleaseBoundObjects(nullptr);
    ClearCullingRenderers();
    ReleaseStates();
}

AnimationClip* Animation::GetDefaultClip() const
{
    return PPtr<AnimationClip>(m_Animation).Get();
}

bool Animation::CheckLegacyClip(AnimationClip* clip) const
{
    if (clip == nullptr)
        return false;
    if (clip->IsLegacy())
        return true;
    const GameObject* gameObject = GetGameObjectPtr();
    WarningStringObject(FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as "
                                     "Legacy.",
                                     clip->GetName(), gameObject != nullptr ? gameObject->GetName() : ""),
                        clip->GetInstanceID());
    return false;
}

AnimationState* Animation::CreateState(const std::string& name, AnimationClip* clip, bool isClone)
{
    auto* state = new AnimationState();
    const int clipMode = clip != nullptr ? clip->GetWrapMode() : 0;
    state->Init(name, clip, clipMode != 0 ? clipMode : m_WrapMode, isClone, GetCurrentGameTime());
    return state;
}

void Animation::ReleaseStates()
{
    m_QueuedPlays.clear();
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    m_ActiveStateCount = 0;
}

void Animation::DestroyStateAt(size_t index)
{
    AnimationState* state = m_States[index];
    m_States.erase(m_States.begin() + static_cast<std::ptrdiff_t>(index));
    m_QueuedPlays.erase(std::remove_if(m_QueuedPlays.begin(), m_QueuedPlays.end(),
                                       [state](const QueuedPlay& play) { return play.state == state; }),
                        m_QueuedPlays.end());
    delete state;
    m_DirtyFlags |= AnimationState::kDirtySortStates;
    m_ActiveStateCount = 0;
}

void Animation::EnsureStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    ReleaseStates();
    m_States.reserve(m_Animations.size());
    for (int32_t id : m_Animations)
    {
        AnimationClip* clip = PPtr<AnimationClip>(id).Get();
        if (CheckLegacyClip(clip))
            m_States.push_back(CreateState(clip->GetName(), clip, false));
    }
    if (m_CullingType == kCullBasedOnRenderers)
        RecomputeCullingRenderers();
    m_DirtyFlags |= AnimationState::kDirtyRebuildBindings;
    AddToManager();
}

AnimationState* Animation::GetState(const std::string& name)
{
    EnsureStates();
    for (AnimationState* state : m_States)
        if (state->GetName() == name)
            return state;
    return nullptr;
}

int Animation::GetStateCount()
{
    EnsureStates();
    return static_cast<int>(m_States.size());
}

AnimationState* Animation::GetStateAtIndex(int index)
{
    EnsureStates();
    if (index < 0 || index >= static_cast<int>(m_States.size()))
        return nullptr;
    return m_States[static_cast<size_t>(index)];
}

AnimationState* Animation::FindStateWithClip(const AnimationClip* clip)
{
    EnsureStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

void Animation::LogNotAttached(const std::string& name) const
{
    ErrorStringObject(FormatString(kNotAttached, name.c_str()), GetInstanceID());
}

bool Animation::Play(const std::string& name, int mode)
{
    if (mode == kPlayQueuedBehind)
        QueuePlay(name, false, kPlaySameLayer, 0.0f);
    else
        CrossFade(name, 0.0f, mode);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, int mode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ErrorStringObject(FormatString(kCouldNotBeFound, name.c_str(), name.c_str()), GetInstanceID());
        return;
    }
    CrossFadeState(state, mode, true, fadeLength);
}

void Animation::QueuePlay(const std::string& name, bool playNow, int mode, float fadeLength)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ErrorStringObject(FormatString(kCouldNotBeFound, name.c_str(), name.c_str()), GetInstanceID());
        return;
    }
    QueueState(state, playNow, mode, fadeLength);
}

bool Animation::PlayDefaultAnimation(int mode)
{
    AnimationClip* clip = GetDefaultClip();
    if (clip == nullptr)
        return false;
    AnimationState* state = FindStateWithClip(clip);
    if (state == nullptr)
    {
        LogStringObject("Default clip could not be found in attached animations list.", GetInstanceID());
        return false;
    }
    PlayState(state, mode);
    return true;
}

void Animation::PlayState(AnimationState* state, int mode)
{
    if (mode == kPlayQueuedBehind)
        QueueState(state, false, kPlaySameLayer, 0.0f);
    else
        CrossFadeState(state, mode, true, 0.0f);
}

AnimationState* Animation::CloneStateForQueue(AnimationState* source)
{
    EnsureStates();
    if (source == nullptr || std::find(m_States.begin(), m_States.end(), source) == m_States.end())
        return nullptr;
    auto* clone = new AnimationState();
    clone->Init(source->GetName() + kQueuedCloneSuffix, source->GetClip(), source->GetWrapMode(), true,
                GetCurrentGameTime());
    clone->SetParentName(source->GetName());
    clone->SetLayer(source->GetLayer());
    clone->ShareCurves(*source);
    clone->TakeDirtyMask();
    m_States.push_back(clone);
    m_DirtyFlags |= AnimationState::kDirtySortStates;
    return clone;
}

AnimationState* Animation::QueueState(AnimationState* state, bool playNow, int mode, float fadeLength)
{
    AnimationState* clone = CloneStateForQueue(state);
    if (clone == nullptr)
    {
        LogNotAttached(state != nullptr ? state->GetName() : std::string());
        return nullptr;
    }
    clone->SetFlag(AnimationState::kAutoCleanup);
    if (playNow)
        CrossFadeState(clone, mode, true, fadeLength);
    else
        m_QueuedPlays.push_back({mode, fadeLength, clone});
    return clone;
}

void Animation::CrossFadeState(AnimationState* target, int mode, bool clearQueue, float fadeLength)
{
    const bool allLayers = (mode & kPlayAllLayers) != 0;
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!allLayers && state->GetLayer() != target->GetLayer())
            continue;
        if (state == target)
        {
            state->SetEnabled(true);
            if (fadeLength > 0.001f)
                state->FadeTo(false, 1.0f, fadeLength);
            else
                state->SetWeightImmediate(false, 1.0f);
            state->SetFadeOutLength(fadeLength);
            found = true;
        }
        else if (fadeLength > 0.001f)
        {
            state->FadeTo(true, 0.0f, fadeLength);
        }
        else
        {
            state->Stop();
            state->SetWeightImmediate(false, 0.0f);
        }
    }
    if (clearQueue)
    {
        for (size_t i = 0; i < m_QueuedPlays.size();)
        {
            AnimationState* queued = m_QueuedPlays[i].state;
            if (allLayers || queued->GetLayer() == target->GetLayer())
            {
                queued->Stop();
                queued->SetFlag(AnimationState::kDestroy | AnimationState::kAutoCleanup);
                m_QueuedPlays.erase(m_QueuedPlays.begin() + static_cast<std::ptrdiff_t>(i));
            }
            else
            {
                ++i;
            }
        }
    }
    if (!found)
        LogNotAttached(target->GetName());
}

void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    m_QueuedPlays.clear();
}

void Animation::Rewind()
{
    for (AnimationState* state : m_States)
        state->SetTime(0.0f);
}

void Animation::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    for (AnimationState* state : m_States)
        state->SetWrapMode(mode);
}

bool Animation::IsPlaying() const
{
    for (const AnimationState* state : m_States)
        if (state->IsEnabled())
            return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name)
{
    AnimationState* named = GetState(name);
    if (named != nullptr && named->IsEnabled())
        return true;
    for (const AnimationState* state : m_States)
        if (state->IsEnabled() && state->HasFlag(AnimationState::kIsClone) && state->GetParentName() == name)
            return true;
    return false;
}

void Animation::Sample()
{
    bool needed = false;
    for (AnimationState* state : m_States)
    {
        m_DirtyFlags |= static_cast<uint32_t>(state->TakeDirtyMask());
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > 0.0001f)
            needed = true;
    }
    if (needed)
        ApplyStates();
}

void Animation::AddClip(AnimationClip& source, const std::string& name, int firstFrame, int lastFrame,
                        bool addLoopFrame)
{
    if (!CheckLegacyClip(&source))
        return;
    AnimationClip* clip = &source;
    const bool copyRange = addLoopFrame || firstFrame != kWholeClipFirstFrame || lastFrame != kWholeClipLastFrame;
    if (copyRange || name != source.GetName())
    {
        clip = NewObjectOfClass<AnimationClip>(kMemAnimation);
        Object::AllocateInstanceID(clip);
        CopySerialized(source, *clip);
        clip->SetName(name.c_str());
        if (copyRange)
        {
            clip->RemoveAllCurves();
            const float rate = source.GetSampleRate();
            CopyClipRange(source, *clip, static_cast<float>(firstFrame) / rate, static_cast<float>(lastFrame) / rate,
                          addLoopFrame);
            clip->NotifyChanged();
        }
    }
    bool replaced = false;
    for (int32_t& id : m_Animations)
    {
        AnimationClip* existing = PPtr<AnimationClip>(id).Get();
        if (existing != nullptr && name == existing->GetName())
        {
            id = clip->GetInstanceID();
            replaced = true;
            break;
        }
    }
    if (!replaced)
        m_Animations.push_back(clip->GetInstanceID());
    if (m_States.empty())
        return;
    m_DirtyFlags |= AnimationState::kDirtyRebuildBindings;
    for (size_t i = 0; i < m_States.size(); ++i)
    {
        if (m_States[i]->GetName() == name)
        {
            DestroyStateAt(i);
            break;
        }
    }
    m_States.push_back(CreateState(name, clip, false));
    m_DirtyFlags |= AnimationState::kDirtySortStates;
}

// ---- updating ----

void Animation::RemainingPlayTime(int layer, float& allLayers, float& onLayer) const
{
    allLayers = 0.0f;
    onLayer = 0.0f;
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled())
            continue;
        if (state->GetWrapMode() >= kWrapLoop)
        {
            allLayers = kQueueInfinity;
            if (state->GetLayer() == layer)
                onLayer = kQueueInfinity;
            continue;
        }
        const float remaining = state->GetClipEnd() - static_cast<float>(state->GetTime());
        allLayers = std::max(allLayers, remaining);
        if (state->GetLayer() == layer)
            onLayer = std::max(onLayer, remaining);
    }
}

bool Animation::ProcessQueue()
{
    bool started = false;
    float allLayers = -1.0f, onLayer = -1.0f;
    int cachedLayer = -1;
    for (size_t i = 0; i < m_QueuedPlays.size();)
    {
        const QueuedPlay entry = m_QueuedPlays[i];
        const int layer = entry.state->GetLayer();
        float remaining;
        if (entry.mode == kPlayAllLayers)
        {
            if (allLayers < 0.0f)
                RemainingPlayTime(layer, allLayers, onLayer);
            remaining = allLayers;
        }
        else
        {
            if (layer != cachedLayer || onLayer < 0.0f)
            {
                RemainingPlayTime(layer, allLayers, onLayer);
                cachedLayer = layer;
            }
            remaining = onLayer;
        }
        if (entry.fadeLength >= remaining)
        {
            m_QueuedPlays.erase(m_QueuedPlays.begin() + static_cast<std::ptrdiff_t>(i));
            CrossFadeState(entry.state, entry.mode, false, entry.fadeLength);
            started = true;
            allLayers = onLayer = -1.0f;
        }
        else
        {
            ++i;
        }
    }
    return started;
}

void Animation::SyncLayerTime(int layer)
{
    float weightSum = 0.0f, speedSum = 0.0f, timeSum = 0.0f;
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float w = std::max(state->GetWeight(), 0.0f);
        weightSum += w;
        speedSum += w * (state->GetSpeed() / state->GetClipEnd());
        timeSum += w * (static_cast<float>(state->GetTime()) / state->GetClipEnd());
    }
    if (weightSum <= 0.0001f)
        return;
    for (AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        state->SetEffectiveSpeed(speedSum / weightSum * state->GetClipEnd());
        state->SetTime(timeSum / weightSum * state->GetClipEnd());
    }
}

void Animation::UpdateAnimation(double time)
{
    for (int layer : m_SyncLayers)
        SyncLayerTime(layer);
    std::vector<AnimationState*> stopped;
    bool sampleNeeded = false;
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (state->IsEnabled() && state->Update(time, *this) && !state->HasFlag(AnimationState::kDestroy))
            stopped.push_back(state);
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > 0.0001f)
            sampleNeeded = true;
        m_DirtyFlags |= static_cast<uint32_t>(state->TakeDirtyMask());
        if (state->HasFlag(AnimationState::kDestroy))
        {
            stopped.erase(std::remove(stopped.begin(), stopped.end(), state), stopped.end());
            DestroyStateAt(i);
            continue;
        }
        ++i;
    }
    if (ProcessQueue())
        sampleNeeded = true;
    for (AnimationState* state : stopped)
        state->BeginEndSample();
    if (!stopped.empty())
        sampleNeeded = true;
    if (sampleNeeded)
        ApplyStates();
    for (AnimationState* state : stopped)
        state->EndEndSample();
}

void Animation::FireEvent(AnimationEvent& event, AnimationState& state)
{
    FireAnimationEvent(event, &state, *this);
}

// ---- the manager and culling ----

void Animation::AddToManager()
{
    m_ManagerNode.RemoveFromList();
    const GameObject* gameObject = GetGameObjectPtr();
    if (!GetEnabled() || gameObject == nullptr || !gameObject->IsActiveInHierarchy() || m_States.empty())
        return;
    if (!m_Visible && m_CullingType != kCullAlwaysAnimate)
        return;
    AnimationManager* manager = GetAnimationManager();
    if (manager == nullptr)
        return;
    manager->Add(*this);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

void Animation::SetAnimatePhysics(bool animate)
{
    m_AnimatePhysics = animate;
    if (m_ManagerNode.IsInList())
        AddToManager();
}

void Animation::SetCullingType(int type)
{
    m_CullingType = type;
    ClearCullingRenderers();
    if (type == kCullBasedOnRenderers && !m_States.empty())
        RecomputeCullingRenderers();
    else
        AddToManager();
}

void Animation::ClearCullingRenderers() { ReleaseCullingRenderers(RendererEvent, this, m_CullingRenderers); }

void Animation::RecomputeCullingRenderers()
{
    ClearCullingRenderers();
    if (GameObject* gameObject = GetGameObjectPtr())
        if (auto* transform = static_cast<Transform*>(gameObject->QueryTransform()))
            CollectCullingRenderers(*transform, RendererEvent, this, m_CullingRenderers);
    RefreshVisibility();
}

void Animation::RefreshVisibility()
{
    SetVisible(AnyCullingRendererVisible(m_CullingRenderers));
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    const bool wasInList = m_ManagerNode.IsInList();
    AddToManager();
    // A component that comes into view shows its current pose at once.
    if (m_ManagerNode.IsInList() && !wasInList)
        UpdateAnimation(GetCurrentGameTime());
}

void Animation::RendererEvent(void* userData, Object* sender, int eventIndex)
{
    auto& animation = *static_cast<Animation*>(userData);
    switch (eventIndex)
    {
        case 0:
            animation.SetVisible(true);
            break;
        case 1:
            animation.RefreshVisibility();
            break;
        case kWillDestroyEvent:
        {
            ForgetCullingRenderer(sender, animation.m_CullingRenderers);
            animation.RefreshVisibility();
            break;
        }
        default:
            break;
    }
}

void Animation::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    ClearCullingRenderers();
    if (m_CullingType == kCullBasedOnRenderers && !m_States.empty())
        RecomputeCullingRenderers();
    const GameObject* gameObject = GetGameObjectPtr();
    if (m_PlayAutomatically && (static_cast<int>(mode) & (0x1 | 0x4 | 0x8)) != 0 && gameObject != nullptr &&
        gameObject->IsActiveInHierarchy() && IsPlayMode())
        PlayDefaultAnimation(kPlayAllLayers);
}

void Animation::Deactivate(DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    if (static_cast<int>(operation) == 1)
        return;
    Stop();
    if (!m_BoundCurves.empty())
    {
        m_BoundCurves.clear();
        ReleaseBoundObjects(nullptr);
        m_DirtyFlags |= AnimationState::kDirtyRebuildBindings;
    }
}
