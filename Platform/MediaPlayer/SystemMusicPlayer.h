#pragma once
// The device's own music player, as far as a program can ask: whether it is playing. No such
// player exists here, so it plays only when a test (or a run's setting) says so. Main thread.

namespace mediaplayer
{
bool IsSystemMusicPlaying();
void SetSystemMusicPlaying(bool playing);
}  // namespace mediaplayer
