#pragma once
// Animation: plays legacy clips on its game object and that object's
// hierarchy. One named state per clip; states play, cross-fade, queue, blend by
// layer and weight and are sampled into the bound transforms and properties.
// The animation manager advances the component once per frame, or once per
// fixed step with "m_AnimatePhysics".

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourListNode.h"

class AnimationClip;
class Renderer;
struct AnimationEvent;

enum PlayMode
{
    kPlaySameLayer = 0,
    kPlayQueuedBehind = 1,
    kPlayAllLayers = 4,
};

class Animation : public Behaviour
{
public:
    static constexpr int kClassID = kAnimationClassID;
    static constexpr int kMaxActiveStates = 32;
    enum CullingType
    {
        kCullAlwaysAnimate = 0,
        kCullBasedOnRenderers = 1,
    };

    explicit Animation(MemoryLabel label);
    ~Animation() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // ---- states ----
    void EnsureStates();
    AnimationState* GetState(const std::string& name);
    int GetStateCount();
    AnimationState* GetStateAtIndex(int index);
    const std::vector<AnimationState*>& GetStatesInternal() const { return m_States; }

    // ---- playing ----
    // Always true; an unknown name logs an error.
    bool Play(const std::string& name, int mode);
    void CrossFade(const std::string& name, float fadeLength, int mode);
    void QueuePlay(const std::string& name, bool playNow, int mode, float fadeLength);
    bool PlayDefaultAnimation(int mode);
    void PlayState(AnimationState* state, int mode);
    AnimationState* QueueState(AnimationState* state, bool playNow, int mode, float fadeLength);
    void CrossFadeState(AnimationState* state, int mode, bool clearQueue, float fadeLength);
    void Stop();
    void Rewind();
    void SetWrapMode(int mode);
    int GetWrapMode() const { return m_WrapMode; }
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name);
    void Sample();
    // Adds the clip (or frames first..last of it) under the name.
    void AddClip(AnimationClip& clip, const std::string& name, int firstFrame, int lastFrame, bool addLoopFrame);

    // ---- the manager's side ----
    void UpdateAnimation(double time);
    BehaviourListNode& GetManagerNode() { return m_ManagerNode; }
    // An event of a state's clip into this component's scripts.
    void FireEvent(AnimationEvent& event, AnimationState& state);

    // ---- settings ----
    int GetDefaultClipID() const { return m_Animation; }
    void SetDefaultClipID(int instanceID) { m_Animation = instanceID; }
    AnimationClip* GetDefaultClip() const;
    const std::vector<int32_t>& GetClipIDs() const { return m_Animations; }
    void AddClipID(int instanceID) { m_Animations.push_back(instanceID); }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool animate);
    int GetCullingType() const { return m_CullingType; }
    void SetCullingType(int type);
    bool IsVisible() const { return m_Visible; }
    std::vector<int>& GetSyncLayers() { return m_SyncLayers; }

    // ---- culling ----
    void RecomputeCullingRenderers();
    void SetVisible(bool visible);

private:
    struct QueuedPlay
    {
        int mode;
        float fadeLength;
        AnimationState* state;
    };

    bool CheckLegacyClip(AnimationClip* clip) const;
    AnimationState* CreateState(const std::string& name, AnimationClip* clip, bool isClone);
    void ReleaseStates();
    void DestroyStateAt(size_t index);
    AnimationState* CloneStateForQueue(AnimationState* state);
    AnimationState* FindStateWithClip(const AnimationClip* clip);
    bool ProcessQueue();
    void RemainingPlayTime(int layer, float& allLayers, float& onLayer) const;
    void SyncLayerTime(int layer);
    void ClearCullingRenderers();
    void RefreshVisibility();
    static void RendererEvent(void* userData, Object* sender, int eventIndex);
    void LogNotAttached(const std::string& name) const;

    // ---- sampling ----
    void ApplyStates();
    void WatchBoundObjects();
    // Stops listening to the bound objects (but the one being destroyed) and forgets them.
    void ReleaseBoundObjects(Object* destroyed);
    static void BoundObjectEvent(void* userData, Object* sender, int eventIndex);
    void RebuildStateCurves();
    void SortStates();
    bool CollectActiveStates();
    void BlendMasked();
    void BlendPerCurve();
    void BlendAdditive();
    void NotifyTransforms();

    int m_WrapMode = kWrapDefault;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    bool m_Visible = false;
    int m_CullingType = kCullAlwaysAnimate;
    std::vector<Transform*> m_AnimatedTransforms;
    uint32_t m_AnimatedChannels = 0;
    std::vector<Renderer*> m_CullingRenderers;
    std::vector<CurveTarget> m_BoundCurves;
    // Each bound object once (instance ID, object); each tells the component when it goes.
    std::vector<std::pair<int, Object*>> m_BoundObjects;
    std::vector<AnimationState*> m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int m_ActiveStateCount = 0;
    uint32_t m_DirtyFlags = 0;
    BehaviourListNode m_ManagerNode;
    std::vector<int> m_SyncLayers;
    int32_t m_Animation = 0;
    std::vector<int32_t> m_Animations;
    std::vector<QueuedPlay> m_QueuedPlays;
};

void RegisterAnimationClass();
