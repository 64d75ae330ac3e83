#pragma once
// The walk over an Animation's states in engine order. It keeps no list: every MoveNext reads the
// state count again.
#include "Platform/Managed/Enumerator.h"
#include "ScriptApi/Core/Animation.h"

namespace ZelvoEngine {

class AnimationStateEnumerator final : public managed::Object, public managed::Enumerator {
    MANAGED_CLASS(AnimationStateEnumerator, managed::Object)
public:
    AnimationStateEnumerator() = default;
    explicit AnimationStateEnumerator(managed::Ref<Animation> animation) : outer(std::move(animation)) {}

    managed::Ref<Animation> outer;
    int32_t currentIndex = -1;

    bool MoveNext() override;
    managed::Ref<managed::Object> get_Current() override;
    void Reset() override { currentIndex = -1; }
};

}  // namespace ZelvoEngine
