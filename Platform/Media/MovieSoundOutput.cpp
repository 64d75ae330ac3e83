/*
 * Holds one process-wide function and calls it anew for each request, so nothing is cached; with
 * none installed, a request yields a null system.
 */
#include "Platform/Media/MovieSoundOutput.h"

namespace media
{
namespace
{
std::function<MovieSoundOutput()>& Installed()
{
    static auto* output = new std::function<MovieSoundOutput()>();
    return *output;
}
}  // namespace

void SetMovieSoundOutput(std::function<MovieSoundOutput()> output) { Installed() = std::move(output); }

bool HasMovieSoundOutput() { return bool(Installed()); }

MovieSoundOutput GetMovieSoundOutput() { return Installed() ? Installed()() : MovieSoundOutput(); }
}  // namespace media
