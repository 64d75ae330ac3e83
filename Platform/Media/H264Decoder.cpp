/*
 * Puts one interface in front of two decoding libraries. Open picks the backend and keeps the
 * track's NAL length size; Decode uses that size to check a sample's units before the backend sees
 * them; Flush passes straight through. Before a successful Open, Decode and Flush return false.
 */
#include "Platform/Media/H264Decoder.h"

#include <cstdint>
#include <mutex>

#include "Platform/Media/AvCodecH264Decoder.h"
#include "Platform/Media/AvCodecLibrary.h"
#include "Platform/Media/AvcParameters.h"
#include "Platform/Media/MediaLog.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/NalUnits.h"
#include "Platform/Media/OpenH264Decoder.h"

namespace media
{
namespace
{
// One line when the first video opens, and again should another library take over.
void TellLibrary(const std::string& name)
{
    // Shared by all decoders in the program, which may open on different threads, hence the lock.
    static std::mutex mutex;
    static std::string told;
    std::lock_guard<std::mutex> lock(mutex);
    if (told == name)
        return;
    told = name;
    LogMediaNote("H.264 video decodes through " + name + ", on one thread");
}
}  // namespace

H264Decoder::H264Decoder() = default;

H264Decoder::~H264Decoder() = default;

bool H264Decoder::Takes(const VideoTrack& track, std::string& reason)
{
    // Without a sequence parameter set there is no format to judge, so the track passes here.
    if (track.sequenceParameters.empty())
        return true;
    const AvcStreamFormat format = ReadStreamFormat(track.sequenceParameters.front());
    // The choice has to match the one in Open, or the answer would concern a library that does not
    // decode the track.
    return AvCodec() != nullptr ? AvCodecH264Decoder::Takes(format, reason) : OpenH264Decoder::Takes(format, reason);
}

bool H264Decoder::Open(const VideoTrack& track, std::string& error)
{
    if (m_Backend != nullptr)
    {
        error = "the H.264 decoder is open already";
        return false;
    }
    if (const AvCodecCalls* calls = AvCodec())
    {
        m_Backend = std::make_unique<AvCodecH264Decoder>(*calls);
        m_LibraryName = AvCodecH264Decoder::LibraryName(*calls);
    }
    else
    {
        m_Backend = std::make_unique<OpenH264Decoder>();
        m_LibraryName = OpenH264Decoder::LibraryName();
    }
    m_LengthSize = track.nalLengthSize;
    if (!m_Backend->Open(track, error))
    {
        // Dropping the backend lets Open be tried again, since it refuses whenever one is present.
        m_Backend.reset();
        return false;
    }
    TellLibrary(m_LibraryName);
    return true;
}

bool H264Decoder::Decode(const uint8_t* sample, size_t size, uint32_t index, bool& shown, DecodedPicture& picture)
{
    // Cleared first, so that a sample refused below cannot leave an old true behind. The callback
    // does nothing, as only the walk's verdict on the unit sizes is wanted.
    shown = false;
    // Both decoders count a sample's bytes in an int.
    if (m_Backend == nullptr || size > size_t(INT32_MAX) ||
        !ForEachNalUnit(sample, size, m_LengthSize, [](const uint8_t*, size_t) {}))
        return false;
    return m_Backend->Decode(sample, size, index, shown, picture);
}

bool H264Decoder::Flush(bool& shown, DecodedPicture& picture)
{
    shown = false;
    return m_Backend != nullptr && m_Backend->Flush(shown, picture);
}
}  // namespace media
