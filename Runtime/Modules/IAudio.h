#pragma once
// What the core asks of the audio module. The module publishes its
// implementation when the module list is built; an empty slot means audio is
// not linked, and every caller then skips the call.

class AudioClip;
class WWW;

class IAudio
{
public:
    virtual void SetPause(bool paused) = 0;
    // Once per fixed step.
    virtual void FixedUpdate() = 0;
    // Once per frame, after LateUpdate.
    virtual void Update() = 0;
    // At quit.
    virtual void StopVideoTextures() = 0;
    // Once per frame while the graphics device is valid.
    virtual void UpdateVideoTextures() = 0;
    // After a single (non-additive) level load.
    virtual void OnLevelLoad() = 0;
    // A new clip played while (stream) or after the request downloads; null when its type is
    // unknown or cannot be played so (the reason is logged).
    virtual AudioClip* CreateAudioClipFromWebRequest(WWW& request, bool is3D, bool stream, bool compressed,
                                                     int soundType) = 0;
    // A new clip of the request's downloaded bytes, named after the URL's last part; null when
    // they do not decode.
    virtual AudioClip* CreateAudioClipFromDownloadedData(WWW& request) = 0;
    // Whether a clip can be made from a file with this extension.
    virtual bool IsFormatSupported(const char* extension) = 0;
    // Awakes the audio manager (brings the audio kit up); `awakeMode` is an AwakeFromLoadMode.
    virtual void AwakeAudioManager(int awakeMode) = 0;

protected:
    // The slot never owns the module.
    ~IAudio() = default;
};
