/*
 * Reads the flag once, so the logged line and the answer agree.
 */
#include "Classes/Plugins/MusicQuery.h"

#include "Platform/MediaPlayer/SystemMusicPlayer.h"
#include "Runtime/Core/Log.h"

bool IsMusicPlaying()
{
    const bool playing = mediaplayer::IsSystemMusicPlaying();
    LogString(playing ? "Music is on." : "Music is off.");
    return playing;
}
