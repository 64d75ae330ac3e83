#pragma once
// FrameSequencePlayer: plays a looping cut-out animation: each frame shows or hides a set of
// objects, places the shown ones and lasts its time. Stopping takes effect at the end of the pass
// in progress.
#include "Game/Contraption/LevelObjects/FrameSequenceFrame.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class FrameSequencePlayer : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(FrameSequencePlayer, ZelvoEngine::MonoBehaviour)
public:
    // The longest frame that stored level data may ask for.
    static constexpr float kLongestFrame = 3600.0f;

    managed::Ref<managed::List<managed::Ref<FrameSequenceFrame>>> frames;
    bool playing = false;

    void Construct();
    void Start();
    void OnEnable();
    void OnDisable();
    void Play();
    void Stop();

private:
    managed::IEnumerator Sequence();
    void ShowFrame(const managed::Ref<FrameSequenceFrame>& frame);
};
}  // namespace Game
