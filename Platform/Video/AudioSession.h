#pragma once
// The application's audio session: made active by players, and the source of route-change
// notifications, which tests post (a headset plugged in or out). Main thread.

namespace video
{
// The audio route changed (a headset came or went); the object is the audio session.
extern const char* const kAudioSessionRouteChangeNotification;

class AudioSession
{
public:
    static AudioSession& Shared();
    void SetActive(bool active) { m_Active = active; }
    bool IsActive() const { return m_Active; }
    // Posts kAudioSessionRouteChangeNotification.
    void PostRouteChange();

private:
    bool m_Active = false;
};
}  // namespace video
