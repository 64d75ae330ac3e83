/*
 * Loops over a list of frames in a coroutine, showing or hiding each frame's objects and then
 * waiting out its duration. Start and OnEnable both lead to Play, which starts Sequence only while
 * playing is false. Stop clears that flag, and Sequence reads it again once a pass is over.
 */
#include "Game/Contraption/LevelObjects/FrameSequencePlayer.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SettingCheck.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/YieldInstructions.h"

MANAGED_REGISTER(Game::FrameSequencePlayer, Game::kGameImage, "", "FrameSequencePlayer")
{
    MANAGED_FIELD(frames);
    MANAGED_FIELD(playing).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Play);
    MANAGED_METHOD(Stop);
    MANAGED_METHOD(Sequence).Private();
}

namespace Game
{
using managed::Ref;

void FrameSequencePlayer::Construct()
{
    MonoBehaviour::Construct();
    frames = managed::New<managed::List<Ref<FrameSequenceFrame>>>();
}

void FrameSequencePlayer::Start() { Play(); }

void FrameSequencePlayer::OnEnable() { Play(); }

void FrameSequencePlayer::OnDisable() { Stop(); }

void FrameSequencePlayer::Play()
{
    if (!playing)
        StartCoroutine(Sequence());
}

void FrameSequencePlayer::Stop() { playing = false; }

// Null entries and entries without a target are skipped. A hidden object is not moved, and a shown
// one keeps its own z, because just x and y are taken from the entry.
void FrameSequencePlayer::ShowFrame(const Ref<FrameSequenceFrame>& frame)
{
    for (int32_t i = 0; frame->entries && i < frame->entries->get_Count(); ++i)
    {
        Ref<FrameSequenceEntry> entry = frame->entries->get_Item(i);
        if (!entry || !entry->target)
            continue;
        Ref<ZelvoEngine::GameObject> object = entry->target->get_gameObject();
        if (!entry->visible)
        {
            object->SetActive(false);
            continue;
        }
        object->SetActive(true);
        const float z = entry->target->get_localPosition().z;
        entry->target->set_localPosition(ZelvoEngine::Vector3(entry->x, entry->y, z));
    }
}

managed::IEnumerator FrameSequencePlayer::Sequence()
{
    playing = true;
    while (playing)
    {
        // The count taken here keeps frames added during a pass out until the next one, while the
        // loop's own test against the live list ends the pass early if frames are removed during a
        // wait.
        const int32_t count = frames ? frames->get_Count() : 0;
        // A pass over no frames waits a frame, so that the loop never spins within one.
        if (count == 0)
        {
            co_yield Ref<managed::Object>();
            continue;
        }
        for (int32_t i = 0; i < count && frames && i < frames->get_Count(); ++i)
        {
            Ref<FrameSequenceFrame> frame = frames->get_Item(i);
            if (!frame)
            {
                co_yield Ref<managed::Object>();
                continue;
            }
            ShowFrame(frame);
            // The checked duration is written back, so the wait uses the stored value.
            frame->duration = CheckSetting(frame->duration, 0.0f, kLongestFrame, 0.0f, "frame duration", this);
            co_yield managed::New<ZelvoEngine::WaitForSeconds>(frame->duration);
        }
    }
}
}  // namespace Game
