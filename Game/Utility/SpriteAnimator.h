#pragma once
// SpriteAnimator: plays flip-book animations of atlas sprites on an object that carries an
// AtlasSprite. On first use it has the sprite build one mesh per frame of every animation and keeps
// them; playing only swaps the mesh filter's shared mesh when a frame's time is up. A named
// animation starts at once when nothing plays, else it waits for the current one to finish its
// cycle. Linked animators switch to the animation of the same name whenever this one starts one.
#include "Game/Utility/AtlasSprite.h"
#include "Game/Utility/SpriteAnimation.h"
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Rendering/MeshFilter.h"

namespace Game
{
class SpriteAnimator : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SpriteAnimator, ZelvoEngine::MonoBehaviour)
public:
    using AnimationStartedHandler = managed::Delegate<void(managed::Ref<managed::String>)>;
    using AnimationList = managed::List<managed::Ref<SpriteAnimation>>;
    using AnimatorList = managed::List<managed::Ref<SpriteAnimator>>;

    void Construct();

    // Starts the named animation (the first one when none has the name), or queues it behind the
    // one playing.
    void Play(managed::Ref<managed::String> name);
    // Starts it at once.
    void PlayNow(managed::Ref<managed::String> name);
    // ArgumentOutOfRangeException for an animation without frames.
    void PlayAnimation(managed::Ref<SpriteAnimation> animation);
    managed::Ref<SpriteAnimation> FindAnimation(managed::Ref<managed::String> name);
    void CopyFrom(managed::Ref<SpriteAnimator> other);
    // A new mesh for every frame of every animation. NullReferenceException for a frame whose sprite
    // the atlas does not have.
    void BuildFrameMeshes(managed::Ref<SpriteAtlas> atlas);
    managed::Ref<AnimationList> get_Animations() { return animations; }
    void set_Animations(managed::Ref<AnimationList> value) { animations = std::move(value); }

    void Awake();
    void Start();
    void Update();

    managed::Ref<AnimationStartedHandler> started;
    managed::Ref<AnimationList> animations;
    managed::Ref<AnimatorList> linked;
    bool playOnStart = false;
    managed::Ref<managed::String> defaultAnimation;
    bool debugKeys = false;
    managed::Ref<AtlasSprite> atlasSprite;
    float time = 0;
    int32_t frameIndex = 0;
    managed::Ref<SpriteAnimation> current;
    managed::Ref<SpriteAnimation> queued;
    managed::Ref<ZelvoEngine::MeshFilter> meshFilter;
    bool initialised = false;
    // Telling the linked animators; a link back to this one does not start it again.
    bool tellingLinked = false;

private:
    void Initialise();
    void FindComponents();
    void Show(int32_t frame);
    void HandleDebugKeys();
};
}  // namespace Game
