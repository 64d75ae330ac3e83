#pragma once
// HintStep: one step of a hint's demonstration, driving the hint's hand: a move along a path over a
// duration, a wait, a press, a release or hiding the hand. A step starts, is updated every frame
// and reports when it is done; the press, release and hide steps are done as they start.
#include <initializer_list>

#include "Game/Menus/HintPointer.h"
#include "Platform/Managed/List.h"

namespace Game
{
class HintStep : public managed::Object
{
    MANAGED_CLASS(HintStep, managed::Object)
public:
    managed::Ref<HintPointer> pointer;
    bool done = false;

    virtual void Start();
    virtual void Update();
    virtual bool IsDone();
};

class HintMoveStep final : public HintStep
{
    MANAGED_CLASS(HintMoveStep, HintStep)
public:
    using Path = managed::List<ZelvoEngine::Vector3>;

    float duration = 0;
    float elapsed = 0;
    managed::Ref<Path> path;

    HintMoveStep() = default;
    HintMoveStep(managed::Ref<Path> points, float seconds) : duration(seconds), path(std::move(points)) {}
    // The path of the given points.
    static managed::Ref<HintMoveStep> Along(std::initializer_list<ZelvoEngine::Vector3> points, float seconds);

    void Start() override;
    // Done on the first frame that reaches the duration; the hand moves on the mean of the eased
    // and the linear progress.
    void Update() override;
};

class HintWaitStep final : public HintStep
{
    MANAGED_CLASS(HintWaitStep, HintStep)
public:
    float duration = 0;
    float elapsed = 0;

    HintWaitStep() = default;
    explicit HintWaitStep(float seconds) : duration(seconds) {}

    void Start() override;
    // Done on the first frame past the duration, never at exactly it.
    void Update() override;
};

class HintPressStep final : public HintStep
{
    MANAGED_CLASS(HintPressStep, HintStep)
public:
    void Start() override;
};

class HintReleaseStep final : public HintStep
{
    MANAGED_CLASS(HintReleaseStep, HintStep)
public:
    void Start() override;
};

class HintHideStep final : public HintStep
{
    MANAGED_CLASS(HintHideStep, HintStep)
public:
    void Start() override;
};
}  // namespace Game
