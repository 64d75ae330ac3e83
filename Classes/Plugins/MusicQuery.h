#pragma once
// Whether the system's music player plays: no such player exists here, so the
// answer is always no. Logs "Music is off.".

bool IsMusicPlaying();
