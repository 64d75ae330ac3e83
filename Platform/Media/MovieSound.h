#pragma once
// A movie's sound, played through the audio kit in step with its player: a user sound of the kit
// whose frames its stream thread asks for (decoded there, SoundTrackDecoder.h), on a channel in the
// program's group (MovieSoundOutput.h). It starts where the player's time is, pauses, moves and
// stops with the player; a check on the run loop's clock puts it back where the player's time is
// once it lies more than 40 ms from it (an output whose clock runs apart from the run loop's, or
// one that starved), and decodes again what was silent for bytes of a movie still arriving. With the kit's outputs that wait for their streams (a WAV file or no sound in
// fixed steps, the caller's own mixing) and a stepped run loop clock, it never drifts, so such runs
// repeat to the sample. A kit system brought up again is found and the sound made there anew.
// Main thread (the decoding is on the kit's stream thread).

#include <functional>
#include <memory>

#include "Platform/Audio/AudioKitTypes.h"
#include "Platform/UIKit/RunLoop.h"

namespace audiokit
{
class System;
}

namespace media
{
struct MovieFile;
class SoundTrackDecoder;

class MovieSound : private uikit::RunLoopTimer
{
public:
    // Farther than this from the player's time, the sound is put back there.
    static constexpr double kLargestDrift = 0.040;
    // How often, on the run loop's clock, the sound's place is checked while it plays.
    static constexpr double kCheckSeconds = 0.1;

    // Null when the movie's sound is not heard: it has no AAC track, or the program set no output;
    // logged once for the file when the output plays no sound, libavcodec is not there or the track
    // does not decode. `playerTime` gives the player's time, in seconds, for the checks.
    static std::unique_ptr<MovieSound> Open(std::shared_ptr<const MovieFile> movie, std::function<double()> playerTime);
    ~MovieSound() override;
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    // The player moves on from its time, or stands still.
    void Follow(bool playing, double seconds);
    // The player's time moved there, while playing or not.
    void MoveTo(double seconds);
    // The audio mix's volume of the track.
    void SetVolume(float volume);
    // The sound's end, in seconds on the movie's timeline.
    double LengthSeconds() const;

private:
    MovieSound(std::shared_ptr<const MovieFile> movie, std::unique_ptr<SoundTrackDecoder> decoder,
               std::function<double()> playerTime);

    double GetNextFireTime(double now) override;
    void Fire(double now) override;
    void RunLoopGone() override { m_Loop = nullptr; }

    // The system the sound is on, when it is the output's still; null otherwise (the handles
    // are forgotten then, never passed to another system).
    audiokit::System* System();
    // The sound on the system, its decoder a new one unless the one opened is still unused.
    bool MakeSound(audiokit::System& system);
    void ReleaseSound();
    // A live channel of the sound, paused unless the player moves; false when none can be made.
    bool MakeChannel();
    // The channel plays from the frame of the time (none past the sound's end).
    void Place(double seconds);
    // How far the channel lies from the time, in seconds; false without a channel.
    bool Drift(double seconds, double& drift);
    // Its decoder found a sample's bytes not arrived yet since this was asked last.
    bool MissedBytes();

    std::shared_ptr<const MovieFile> m_Movie;
    // The decoder the kit's stream thread reads the sound through; each sound made has its own.
    std::shared_ptr<SoundTrackDecoder> m_Decoder;
    int m_Rate = 0;
    int m_Channels = 0;
    // Frames on the timeline the sound lasts.
    uint64_t m_Length = 0;
    std::function<double()> m_PlayerTime;
    uikit::RunLoop* m_Loop = nullptr;
    audiokit::System* m_System = nullptr;
    audiokit::Sound m_Sound = 0;
    audiokit::Channel m_Channel = 0;
    float m_Volume = 1.0f;
    bool m_Playing = false;
    double m_NextCheck = 0.0;
};
}  // namespace media
