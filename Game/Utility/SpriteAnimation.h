#pragma once
// SpriteAnimation: a named flip-book animation: its frames in order, played once or looping.
#include "Game/Utility/SpriteFrame.h"
#include "Platform/Managed/List.h"

namespace Game
{
class SpriteAnimation final : public managed::Object
{
    MANAGED_CLASS(SpriteAnimation, managed::Object)
public:
    using FrameList = managed::List<managed::Ref<SpriteFrame>>;

    SpriteAnimation() = default;
    explicit SpriteAnimation(managed::Ref<managed::String> name_) : name(std::move(name_)) {}

    managed::Ref<managed::String> name = managed::String::New(u"");
    bool loop = false;
    managed::Ref<FrameList> frames = managed::New<FrameList>();
};
}  // namespace Game
