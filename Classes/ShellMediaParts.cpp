#include "Classes/ShellMediaParts.h"

#include "Classes/EngineEntryPoints.h"
#include "Classes/ShellPartHooks.h"
#include "Classes/ShellState.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/FullScreenMovie.h"
#include "Classes/Zelvo/MovieDrawingGLES.h"
#include "Platform/Camera/CameraCapture.h"
#include "Platform/Media/MediaLog.h"
#include "Platform/MediaPlayer/MovieMedia.h"
#include "Platform/Video/CVTextureCache.h"
#include "Platform/Video/VideoLog.h"
#include "Runtime/Core/Log.h"

namespace
{
void LogVideoLine(int level, const char* line)
{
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
    video::SetTextureCacheSupported(GetShellState().videoTextureCacheAvailable);
    video::SetRenderingAPIQuery(&ZelvoSelectedRenderingAPI);
    camera::SetOrientationQuery(&ZelvoCurrentOrientation);
    ShellPartHooks& parts = GetShellPartHooks();
    parts.stopFullScreenMovie = &StopFullScreenMovieIfPlaying;
    parts.presentFullScreenMovie = [] { PresentFullScreenMovieFrame(); };
}
