/*
 * Captures movie sound by mixing it on demand and compares it with a decoded reference. The
 * constructor installs its audio system as the movies' output; each Mix() then appends frames to
 * the left and right recordings and a Piece that ties their start to the player's time. The checks
 * turn a piece's player time into an expected reference frame and let FindInReference() search
 * around it. SoundOffset() reports the distance found, while ExpectFfmpegsSoundInStep() also
 * compares digests of the frames.
 */
#include "TestSupport/SoundCapture/MovieSoundCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Media/MovieFile.h"
#include "Platform/Media/MovieSoundOutput.h"
#include "Platform/Media/SoundTrackDecoder.h"
#include "TestSupport/VideoFixtures/EncodedSound.h"

namespace testsupport
{
namespace
{
// Scales to 16-bit steps without clamping: 0.5 gives 16384 and 1.0 gives 32768.
int Level(float sample) { return int(std::nearbyint(sample * 32768.0f)); }
}  // namespace

MovieSoundCapture::MovieSoundCapture(int rate) : m_Rate(rate), m_System(audiokit::CreateSoftwareSystem())
{
    EXPECT_EQ(m_System->setOutput(audiokit::kOutputManual), audiokit::kOk);
    EXPECT_EQ(m_System->setSoftwareFormat(rate, audiokit::kFormatPCMFloat, 2), audiokit::kOk);
    EXPECT_EQ(m_System->init(32, audiokit::kInitNormal, nullptr), audiokit::kOk);
    audiokit::ChannelGroup master = 0;
    EXPECT_EQ(m_System->getMasterChannelGroup(&master), audiokit::kOk);
    EXPECT_EQ(m_System->createChannelGroup("movies", &m_Group), audiokit::kOk);
    EXPECT_EQ(m_System->groupAddGroup(master, m_Group), audiokit::kOk);
    audiokit::System* system = m_System.get();
    const audiokit::ChannelGroup group = m_Group;
    media::SetMovieSoundOutput([system, group]() { return media::MovieSoundOutput{system, group}; });
}

MovieSoundCapture::~MovieSoundCapture()
{
    // The installed function holds a raw pointer to the system, so it is withdrawn before the
    // system is closed and released.
    media::SetMovieSoundOutput(nullptr);
    m_System->close();
    m_System->release();
}

void MovieSoundCapture::Mix(double seconds, double playerTime)
{
    // Whole frames, none lost to rounding over many calls.
    m_Owed += seconds * m_Rate;
    // At 44100 Hz, 1/24 s is 1837.5 frames: the first call mixes 1837 and carries 0.5, the next
    // mixes 1838. The small addend keeps a sum just under a whole number from losing a frame.
    const auto frames = unsigned(std::floor(m_Owed + 1e-6));
    m_Owed -= frames;
    std::vector<float> block(size_t(frames) * 2);
    EXPECT_EQ(m_System->mix(block.data(), frames), audiokit::kOk);
    // Noted before the samples are appended, while m_Left.size() is still the index of this
    // piece's first frame.
    m_Pieces.push_back(Piece{m_Left.size(), frames, playerTime});
    for (unsigned i = 0; i < frames; ++i)
    {
        m_Left.push_back(block[2 * size_t(i)]);
        m_Right.push_back(block[2 * size_t(i) + 1]);
    }
}

std::vector<float> DecodedSound(const std::string& path)
{
    std::unique_ptr<media::SoundTrackDecoder> decoder = media::SoundTrackDecoder::Open(media::ReadMovieFile(path));
    if (decoder == nullptr)
        return {};
    // Holds Channels() values per frame, whereas FindInReference() counts one value per frame, so
    // a mono sound is what fits as its reference.
    std::vector<float> frames(size_t(decoder->LengthFrames()) * size_t(decoder->Channels()));
    decoder->Read(frames.data(), size_t(decoder->LengthFrames()));
    return frames;
}

namespace
{
// The reference's frame of the piece's first mixed frame; -1 when the frames do not lie in it.
int64_t ReferenceFrameOf(const MovieSoundCapture& capture, size_t piece, size_t count, const std::vector<float>& reference)
{
    if (piece >= capture.Pieces().size())
        return -1;
    const MovieSoundCapture::Piece& from = capture.Pieces()[piece];
    // A player time of 1.5 s at 48000 Hz expects frame 72000, searched 4800 frames (a tenth of a
    // second) to either side.
    const int64_t expected = std::llround(from.playerTime * capture.Rate());
    return FindInReference(capture.Left(), from.firstFrame, count, reference, expected, capture.Rate() / 10);
}
}  // namespace

double SoundOffset(const MovieSoundCapture& capture, size_t piece, size_t count, const std::vector<float>& reference)
{
    const int64_t found = ReferenceFrameOf(capture, piece, count, reference);
    // Positive when the sound is ahead of the player: frame 72480 at 48000 Hz is 1.51 s, which
    // against 1.5 s gives 0.01.
    return found < 0 ? std::nan("") : double(found) / capture.Rate() - capture.Pieces()[piece].playerTime;
}

void ExpectFfmpegsSoundInStep(const MovieSoundCapture& capture, size_t piece, size_t count,
                              const std::vector<float>& reference, const std::string& fixture, int leastFrames)
{
    SCOPED_TRACE("the sound mixed from piece " + std::to_string(piece));
    const int64_t first = ReferenceFrameOf(capture, piece, count, reference);
    // A fatal assertion leaves the function here, so the lines below can rely on a valid piece and
    // a frame that was found.
    ASSERT_GE(first, 0) << "not in the reference near the player's time";
    EXPECT_LE(std::fabs(double(first) / capture.Rate() - capture.Pieces()[piece].playerTime), 0.040);
    const float* mixed = capture.Left().data() + capture.Pieces()[piece].firstFrame;
    int whole = 0;
    for (const SoundFrameDigest& digest : EncodedSoundDigests(fixture))
    {
        // Digests cover whole frames only, so one cut by either end cannot be compared. With first
        // 1000 and count 3000, a frame of 1024 at 1024 is checked, but one at 3072 ends at 4096,
        // past 4000, and is skipped.
        if (digest.start < first || digest.start + digest.length > first + int64_t(count))
            continue;
        ++whole;
        EXPECT_EQ(Pcm16Digest(mixed + (digest.start - first), size_t(digest.length)), digest.md5)
            << "ffmpeg's frame at " << digest.start;
    }
    // Without this minimum, a range holding no whole frame would pass with nothing compared.
    EXPECT_GE(whole, leastFrames);
}

bool MixedSilence(const MovieSoundCapture& capture, size_t fromPiece, size_t toPiece)
{
    const std::vector<MovieSoundCapture::Piece>& pieces = capture.Pieces();
    const std::vector<float>& left = capture.Left();
    const size_t from = fromPiece < pieces.size() ? pieces[fromPiece].firstFrame : left.size();
    const size_t to = toPiece < pieces.size() ? pieces[toPiece].firstFrame : left.size();
    // An empty or reversed range counts as silence. Only the left side is examined.
    return std::all_of(left.begin() + std::ptrdiff_t(from), left.begin() + std::ptrdiff_t(std::max(from, to)),
                       [](float sample) { return sample == 0.0f; });
}

int64_t FindInReference(const std::vector<float>& mixed, size_t from, size_t count, const std::vector<float>& reference,
                        int64_t expected, int64_t window)
{
    if (from + count > mixed.size())
        return -1;
    int64_t found = -1;
    // Offsets before the reference's start are left out; once the frames would run past its end,
    // larger offsets cannot fit either.
    for (int64_t offset = std::max<int64_t>(0, expected - window); offset <= expected + window; ++offset)
    {
        if (size_t(offset) + count > reference.size())
            break;
        bool same = true;
        for (size_t i = 0; i < count && same; ++i)
            same = std::abs(Level(mixed[from + i]) - Level(reference[size_t(offset) + i])) <= 1;
        if (!same)
            continue;
        // A second match makes the place ambiguous, as with silence or a repeating tone, so no
        // place is reported.
        if (found >= 0)
            return -1;
        found = offset;
    }
    return found;
}
}  // namespace testsupport
