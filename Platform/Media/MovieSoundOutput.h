#pragma once
// Where the sound of the movies that play goes: an audio kit system and the channel group it is mixed
// into (the program's: under the game's volume). The program installs it once; without it no movie
// is heard. Main thread.

#include <cstdint>
#include <functional>

namespace audiokit
{
class System;
}

namespace media
{
struct MovieSoundOutput
{
    // Null: no sound.
    audiokit::System* system = nullptr;
    // 0: the system's master group.
    uint64_t group = 0;
};

// Asked whenever a movie's sound needs its system, so one the program brought up again is found.
// Null removes it.
void SetMovieSoundOutput(std::function<MovieSoundOutput()> output);
bool HasMovieSoundOutput();
MovieSoundOutput GetMovieSoundOutput();
}  // namespace media
