#include "Game/Utility/SpriteAnimator.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::SpriteAnimator, Game::kGameImage, "", "SpriteAnimator")
{
    MANAGED_FIELD(started).Private().NotSerialized();
    MANAGED_FIELD(animations);
    MANAGED_FIELD(linked);
    MANAGED_FIELD(playOnStart);
    MANAGED_FIELD(defaultAnimation);
    MANAGED_FIELD(debugKeys);
    MANAGED_FIELD(atlasSprite).Private();
    MANAGED_FIELD(time).Private();
    MANAGED_FIELD(frameIndex).Private();
    MANAGED_FIELD(current).Private().NotSerialized();
    MANAGED_FIELD(queued).Private().NotSerialized();
    MANAGED_FIELD(meshFilter).Private();
    MANAGED_FIELD(initialised).Private();
    MANAGED_FIELD(tellingLinked).Private();
    MANAGED_METHOD(Play);
    MANAGED_METHOD(PlayNow);
    MANAGED_METHOD(PlayAnimation);
    MANAGED_METHOD(FindAnimation);
    MANAGED_METHOD(CopyFrom);
    MANAGED_METHOD(BuildFrameMeshes);
    MANAGED_METHOD(get_Animations);
    MANAGED_METHOD(set_Animations);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using managed::String;

void SpriteAnimator::Construct()
{
    MonoBehaviour::Construct();
    animations = managed::New<AnimationList>();
    linked = managed::New<AnimatorList>();
}

void SpriteAnimator::FindComponents()
{
    atlasSprite = GetComponent<AtlasSprite>();
    meshFilter = GetComponent<ZelvoEngine::MeshFilter>();
}

void SpriteAnimator::BuildFrameMeshes(Ref<SpriteAtlas> atlas)
{
    time = 0;
    frameIndex = 0;
    FindComponents();
    const Ref<String> shown = atlasSprite->get_SpriteId();
    for (const Ref<SpriteAnimation>& animation : *animations)
    {
        float end = 0;
        for (const Ref<SpriteFrame>& frame : *animation->frames)
        {
            end += frame->duration;
            frame->endTime = end;
            atlasSprite->SetSprite(atlas->GetSprite(frame->spriteId), true);
            frame->mesh = meshFilter->get_sharedMesh();
        }
    }
    atlasSprite->SetSprite(atlas->GetSprite(shown), true);
    initialised = true;
}

void SpriteAnimator::Initialise()
{
    if (initialised)
        return;
    FindComponents();
    time = 0;
    BuildFrameMeshes(SpriteAtlas::get_Instance());
}

void SpriteAnimator::Awake() { Initialise(); }

void SpriteAnimator::Start()
{
    if (playOnStart && !managed::IsNullOrEmpty(defaultAnimation))
        Play(defaultAnimation);
}

Ref<SpriteAnimation> SpriteAnimator::FindAnimation(Ref<String> name)
{
    for (const Ref<SpriteAnimation>& animation : *animations)
        if (managed::CompareOrdinal(animation->name, name) == 0)
            return animation;
    return {};
}

void SpriteAnimator::Play(Ref<String> name)
{
    if (!initialised)
        BuildFrameMeshes(SpriteAtlas::get_Instance());
    queued = FindAnimation(name);
    if (queued.IsNull() && animations->get_Count() > 0)
        queued = animations->get_Item(0);
    if (current.IsNull() && !queued.IsNull())
        PlayAnimation(queued);
}

void SpriteAnimator::PlayNow(Ref<String> name)
{
    current = nullptr;
    Play(std::move(name));
}

void SpriteAnimator::Show(int32_t frame) { meshFilter->set_sharedMesh(current->frames->get_Item(frame)->mesh); }

void SpriteAnimator::PlayAnimation(Ref<SpriteAnimation> animation)
{
    if (!initialised)
        BuildFrameMeshes(SpriteAtlas::get_Instance());
    current = animation;
    queued = nullptr;
    time = 0;
    frameIndex = 0;
    Show(0);
    if (!tellingLinked)
    {
        tellingLinked = true;
        try
        {
            for (const Ref<SpriteAnimator>& follower : *linked)
            {
                if (follower.IsNull() || follower->tellingLinked)
                    continue;
                follower->current = nullptr;
                follower->Play(animation->name);
            }
        }
        catch (...)
        {
            tellingLinked = false;
            throw;
        }
        tellingLinked = false;
    }
    if (AnimationStartedHandler* handlers = started.Get())
        handlers->Invoke(animation->name);
}

void SpriteAnimator::CopyFrom(Ref<SpriteAnimator> other)
{
    animations = managed::New<AnimationList>();
    for (const Ref<SpriteAnimation>& animation : *other->animations)
        animations->Add(animation);
    linked = managed::New<AnimatorList>();
    for (const Ref<SpriteAnimator>& follower : *other->linked)
        linked->Add(follower);
    BuildFrameMeshes(SpriteAtlas::get_Instance());
}

void SpriteAnimator::HandleDebugKeys()
{
    const int32_t count = std::min(animations->get_Count(), 9);
    for (int32_t k = 1; k <= count; ++k)
        if (ZelvoEngine::Input::GetKeyUp(managed::Int32::ToString(k)))
            Play(animations->get_Item(k - 1)->name);
}

void SpriteAnimator::Update()
{
    if (debugKeys && ZelvoEngine::Application::get_isEditor())
        HandleDebugKeys();
    if (current.IsNull())
        return;
    time += ZelvoEngine::Time::get_deltaTime();
    const int32_t count = current->frames->get_Count();
    if (time < current->frames->get_Item(frameIndex)->endTime)
        return;
    if (frameIndex < count - 1)
    {
        ++frameIndex;
        Show(frameIndex);
    }
    else if (!queued.IsNull())
    {
        PlayAnimation(queued);
    }
    else if (current->loop)
    {
        time = 0;
        frameIndex = 0;
        Show(0);
    }
}
}  // namespace Game
