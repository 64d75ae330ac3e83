#pragma once
// The audio module's face to the player: the fixed-step and per-frame updates and the global pause
// go to the audio manager (without a manager the pause is still kept for the sources' clocks); clips
// are made from web requests and their downloaded data; the video textures are updated, paused and
// stopped.

#include "Runtime/Modules/IAudio.h"

class AudioModule : public IAudio
{
public:
    void SetPause(bool paused) override;
    void FixedUpdate() override;
    void Update() override;
    void StopVideoTextures() override;
    void UpdateVideoTextures() override;
    // A level load pauses every video texture.
    void OnLevelLoad() override;
    AudioClip* CreateAudioClipFromWebRequest(WWW& request, bool is3D, bool stream, bool compressed,
                                             int soundType) override;
    AudioClip* CreateAudioClipFromDownloadedData(WWW& request) override;
    bool IsFormatSupported(const char* extension) override;
    void AwakeAudioManager(int awakeMode) override;
};
