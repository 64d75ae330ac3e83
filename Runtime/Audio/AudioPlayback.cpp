/*
 * Holds the listener volume, the pause flag and an optional replacement clock as plain globals
 * without a lock.
 */
#include "Runtime/Audio/AudioPlayback.h"

#include "Runtime/Settings/TimeManager.h"

namespace audioplayback_detail
{
double (*g_Clock)() = nullptr;
float g_ListenerVolume = 1.0f;
bool g_ListenerPause = false;
}  // namespace audioplayback_detail

using namespace audioplayback_detail;

double GetAudioPlaybackTime()
{
    // An installed clock wins over the time manager, which is then not asked at all.
    if (g_Clock != nullptr)
        return g_Clock();
    const TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

void SetAudioPlaybackClock(double (*clock)()) { g_Clock = clock; }

float GetAudioListenerVolume() { return g_ListenerVolume; }
void SetAudioListenerVolume(float volume) { g_ListenerVolume = volume; }
bool GetAudioListenerPause() { return g_ListenerPause; }
void SetAudioListenerPause(bool paused) { g_ListenerPause = paused; }

// The replaced clock stays installed; only SetAudioPlaybackClock(nullptr) takes it out.
void ResetAudioPlayback()
{
    g_ListenerVolume = 1.0f;
    g_ListenerPause = false;
}
