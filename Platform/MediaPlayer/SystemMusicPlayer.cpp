/*
 * Holds one process-wide flag that starts false and changes only through the setter.
 */
#include "Platform/MediaPlayer/SystemMusicPlayer.h"

namespace mediaplayer
{
namespace
{
bool s_SystemMusicPlaying = false;
}

bool IsSystemMusicPlaying() { return s_SystemMusicPlaying; }
void SetSystemMusicPlaying(bool playing) { s_SystemMusicPlaying = playing; }
}  // namespace mediaplayer
