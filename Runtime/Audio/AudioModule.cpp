/*
 * Passes the player's calls on to whichever audio manager exists at that moment; without one the
 * updates and the awake call do nothing, while the pause falls back to the flag kept in
 * AudioPlayback. Clips from downloads are built in two steps, an empty reset clip and then its
 * data, and the caller gets either a filled clip or null.
 */
#include "Runtime/Audio/AudioModule.h"

#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioPlayback.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Video/VideoTextures.h"
#include "Runtime/WebRequest/WWW.h"

namespace
{
AudioClip* NewClip()
{
    auto* clip = static_cast<AudioClip*>(
        Object::CreateByClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (clip != nullptr)
        clip->Reset();
    return clip;
}
}  // namespace

void AudioModule::SetPause(bool paused)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(paused);
    else
        SetAudioListenerPause(paused);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->Update();
}

// The leading :: in the body picks the free function; without it the method would call itself
// without end. UpdateVideoTextures below needs it for the same reason.
void AudioModule::StopVideoTextures()
{
    ::StopVideoTextures();
}

void AudioModule::UpdateVideoTextures()
{
    ::UpdateVideoTextures();
}

void AudioModule::OnLevelLoad()
{
    PauseVideoTextures();
}

AudioClip* AudioModule::CreateAudioClipFromWebRequest(WWW& request, bool is3D, bool stream, bool compressed,
                                                      int soundType)
{
    AudioClip* clip = NewClip();
    if (clip == nullptr)
        return nullptr;
    clip->Set3D(is3D);
    if (clip->InitFromWebRequest(request, is3D, stream, compressed, soundType))
        return clip;
    // The caller only receives null, so the unfilled clip has to be destroyed here or nothing
    // would be left to free it.
    DestroySingleObject(clip);
    return nullptr;
}

AudioClip* AudioModule::CreateAudioClipFromDownloadedData(WWW& request)
{
    AudioClip* clip = NewClip();
    if (clip == nullptr)
        return nullptr;
    const std::string url = request.GetUrl();
    // The name is what follows the last slash: "music/theme.ogg" gives "theme.ogg". Without a
    // slash rfind returns npos, npos + 1 wraps to 0 and the whole text is kept; a trailing slash
    // gives an empty name.
    clip->SetName(url.substr(url.rfind('/') + 1).c_str());
    if (clip->InitFromMemory(request.GetData(), request.GetSize(), false, false, AudioClip::kCompressedInMemory, false,
                             audiokit::kSoundTypeOggVorbis, audiokit::kFormatPCM16))
        return clip;
    DestroySingleObject(clip);
    return nullptr;
}

bool AudioModule::IsFormatSupported(const char* extension)
{
    return extension != nullptr && AudioClip::IsFormatSupported(extension);
}

void AudioModule::AwakeAudioManager(int awakeMode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AwakeFromLoad(static_cast<AwakeFromLoadMode>(awakeMode));
}
