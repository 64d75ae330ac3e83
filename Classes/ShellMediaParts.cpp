/*
 * Joins the video, media, camera and movie layers to the shell by giving them functions to call
 * back. Log sinks forward their lines to the engine's log, while the sound, rendering interface
 * and orientation are asked for through functions, so the answers follow later changes. The
 * texture-cache flag is instead taken from the shell state during installation, so that state must
 * be computed first. Two shared shell slots receive the movie's stop and present steps.
 */
#include "Classes/ShellMediaParts.h"

#include "Classes/EngineEntryPoints.h"
#include "Classes/ShellPartHooks.h"
#include "Classes/ShellState.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/FullScreenMovie.h"
#include "Classes/Zelvo/MovieDrawingGLES.h"
#include "Platform/Camera/CameraCapture.h"
#include "Platform/Media/MediaLog.h"
#include "Platform/Media/MovieSoundOutput.h"
#include "Platform/MediaPlayer/MovieMedia.h"
#include "Platform/Video/CVTextureCache.h"
#include "Platform/Video/VideoLog.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Log.h"

namespace
{
// Videos are heard in the game's mix, under its volume but none of the listener's effects.
media::MovieSoundOutput GameSoundOutput()
{
    AudioManager* audio = GetAudioManagerPtr();
    // With no audio manager, or one that is not running, the result is a default MovieSoundOutput
    // and the sound system is not touched.
    if (audio == nullptr || !audio->IsAudioRunning())
        return media::MovieSoundOutput();
    return media::MovieSoundOutput{audio->GetSystem(), audio->GetNoFXUseVolumeGroup()};
}

void LogVideoLine(int level, const char* line)
{
    // Only the error level reaches ErrorString. Other lines are passed as an argument and not as
    // the format, so a percent sign in them prints as it stands.
    if (level == video::kVideoLogError)
        ErrorString(line);
    else
        ConsolePrintf("%s\n", line);
}

void LogMediaLine(const char* line) { ErrorString(line); }

void PrintMediaNote(const char* line) { ConsolePrintf("%s\n", line); }
}  // namespace

void InstallShellMediaParts()
{
    video::SetVideoLogSink(&LogVideoLine);
    media::SetMediaLogSink(&LogMediaLine);
    media::SetMediaNoteSink(&PrintMediaNote);
    // The channel's videos play from the cloud service's addresses.
    mediaplayer::SetNetworkMoviesEnabled(true);
    // The function is installed rather than its present result, so audio that starts later is
    // found when the output is next asked for.
    media::SetMovieSoundOutput(&GameSoundOutput);
    video::SetTextureCacheSupported(GetShellState().videoTextureCacheAvailable);
    video::SetRenderingAPIQuery(&ZelvoSelectedRenderingAPI);
    camera::SetOrientationQuery(&ZelvoCurrentOrientation);
    ShellPartHooks& parts = GetShellPartHooks();
    parts.stopFullScreenMovie = &StopFullScreenMovieIfPlaying;
    parts.presentFullScreenMovie = [] { PresentFullScreenMovieFrame(); };
}
