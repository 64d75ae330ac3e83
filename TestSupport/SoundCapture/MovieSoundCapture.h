#pragma once
// The sound movies play, as the mixer gives it: an audio kit with the manual output (the caller
// mixes it), installed as where movies' sound goes, at a rate of the test's (a movie's own rate
// mixes its frames unchanged). Each Mix notes the player's time when it begins, so a test can tell
// where its frames lie against the media clock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Audio/System.h"

namespace testsupport
{
class MovieSoundCapture
{
public:
    explicit MovieSoundCapture(int rate = 48000);
    // The movies' sound goes nowhere again.
    ~MovieSoundCapture();
    MovieSoundCapture(const MovieSoundCapture&) = delete;
    MovieSoundCapture& operator=(const MovieSoundCapture&) = delete;

    audiokit::System& System() { return *m_System; }
    int Rate() const { return m_Rate; }
    // The group movies' sound goes into (under the master), whose volume a test may set.
    audiokit::ChannelGroup Group() const { return m_Group; }

    // Mixes `seconds` of output; `playerTime` is the player's time as it begins.
    void Mix(double seconds, double playerTime);

    struct Piece
    {
        size_t firstFrame = 0;
        size_t frames = 0;
        double playerTime = 0.0;
    };
    // The left side of everything mixed (both sides are the same for a mono sound), and the
    // pieces each Mix gave.
    const std::vector<float>& Left() const { return m_Left; }
    const std::vector<float>& Right() const { return m_Right; }
    const std::vector<Piece>& Pieces() const { return m_Pieces; }

private:
    int m_Rate;
    std::unique_ptr<audiokit::System> m_System;
    audiokit::ChannelGroup m_Group = 0;
    std::vector<float> m_Left;
    std::vector<float> m_Right;
    std::vector<Piece> m_Pieces;
    double m_Owed = 0.0;
};

// The whole sound of the movie file on its timeline, as the media layer decodes it (ffmpeg's decode,
// as its own tests show); empty when it has none.
std::vector<float> DecodedSound(const std::string& path);

// Where the sound mixed from the piece on (`count` frames of it) lies against the player's time as
// the piece began: the reference's time of its first frame less the player's, in seconds. NaN when
// those frames do not lie in the reference within a tenth of a second of the player's time.
double SoundOffset(const MovieSoundCapture& capture, size_t piece, size_t count, const std::vector<float>& reference);

// The mixer gave the fixture's sound as ffmpeg decodes it (VideoFixtures/EncodedSound.h), in step:
// the `count` frames mixed from the piece on lie in the reference within 40 ms of the player's time
// as the piece began, and each of ffmpeg's decoded frames that lies whole among them (at least
// `leastFrames` of them) is theirs to the bit (the MD5 of its 16-bit PCM).
void ExpectFfmpegsSoundInStep(const MovieSoundCapture& capture, size_t piece, size_t count,
                              const std::vector<float>& reference, const std::string& fixture, int leastFrames);

// Whether everything mixed from one piece up to another (to the end when it is past the last) is
// silence.
bool MixedSilence(const MovieSoundCapture& capture, size_t fromPiece, size_t toPiece);

// Where `count` frames of `mixed` from `from` lie in `reference`: the one offset within `window`
// frames of `expected` at which each of them is the reference's within a level of 16-bit PCM. -1
// when no offset, or more than one, is.
int64_t FindInReference(const std::vector<float>& mixed, size_t from, size_t count, const std::vector<float>& reference,
                        int64_t expected, int64_t window);
}  // namespace testsupport
