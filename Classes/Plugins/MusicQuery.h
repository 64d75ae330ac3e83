#pragma once
// Whether the system's music player plays (the media player layer's flag, off unless a
// test sets it). Logs "Music is on." or "Music is off.".

bool IsMusicPlaying();
