#include "tools/Writers/Video/Mp4Writer.h"

#include <cmath>

#include "Platform/Files/AtomicFile.h"
#include "tools/Writers/Video/Mp4Boxes.h"

namespace videowriter
{
namespace
{
constexpr uint32_t kMovieTimescale = 1000;

struct Track
{
    const Mp4Settings& settings;
    const std::vector<uint8_t>& sequence;
    const std::vector<uint8_t>& picture;
    const std::vector<uint32_t>& sizes;
    const std::vector<uint32_t>& syncNumbers;
    uint32_t frameTicks;
    uint32_t framesPerChunk;

    uint64_t MediaTicks() const { return uint64_t(sizes.size()) * frameTicks; }
    uint32_t MovieDuration() const { return uint32_t((MediaTicks() * kMovieTimescale + kMediaTimescale / 2) / kMediaTimescale); }
};

BoxBytes MovieHeader(const Track& track)
{
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.PutZeros(8);
    box.Put32(kMovieTimescale);
    box.Put32(track.MovieDuration());
    box.Put32(0x00010000);
    box.Put16(0x0100);
    box.PutZeros(10);
    box.PutMatrix();
    box.PutZeros(24);
    box.Put32(2);
    return box;
}

BoxBytes TrackHeader(const Track& track)
{
    BoxBytes box;
    box.PutFullHeader(0, 3);
    box.PutZeros(8);
    box.Put32(1);
    box.Put32(0);
    box.Put32(track.MovieDuration());
    box.PutZeros(8);
    box.Put32(0);
    box.Put32(0);
    box.PutMatrix();
    box.Put32(uint32_t(track.settings.video.width) << 16);
    box.Put32(uint32_t(track.settings.video.height) << 16);
    return box;
}

BoxBytes MediaHeader(const Track& track)
{
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.PutZeros(8);
    box.Put32(kMediaTimescale);
    box.Put32(uint32_t(track.MediaTicks()));
    box.Put16(0x55C4);  // "und"
    box.Put16(0);
    return box;
}

BoxBytes Handler()
{
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.Put32(0);
    box.PutCode("vide");
    box.PutZeros(12);
    box.PutText("VideoHandler");
    box.Put8(0);
    return box;
}

BoxBytes SampleEntry(const Track& track)
{
    BoxBytes config;
    config.Put8(1);
    config.Put8(track.sequence[1]);
    config.Put8(track.sequence[2]);
    config.Put8(track.sequence[3]);
    config.Put8(0xFC | 3);  // 4-byte NAL lengths
    config.Put8(0xE0 | 1);
    config.Put16(uint32_t(track.sequence.size()));
    config.PutBytes(track.sequence);
    config.Put8(1);
    config.Put16(uint32_t(track.picture.size()));
    config.PutBytes(track.picture);

    BoxBytes entry;
    entry.PutZeros(6);
    entry.Put16(1);
    entry.PutZeros(16);
    entry.Put16(uint32_t(track.settings.video.width));
    entry.Put16(uint32_t(track.settings.video.height));
    entry.Put32(0x00480000);
    entry.Put32(0x00480000);
    entry.Put32(0);
    entry.Put16(1);
    entry.PutZeros(32);
    entry.Put16(0x0018);
    entry.Put16(0xFFFF);
    entry.PutBox("avcC", config);

    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.Put32(1);
    box.PutBox("avc1", entry);
    return box;
}

BoxBytes TimeToSample(const Track& track)
{
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.Put32(1);
    box.Put32(uint32_t(track.sizes.size()));
    box.Put32(track.frameTicks);
    return box;
}

// Runs of equal offsets; signed (version 1).
BoxBytes CompositionOffsets(const std::vector<int32_t>& offsets)
{
    std::vector<std::pair<uint32_t, int32_t>> runs;
    for (int32_t offset : offsets)
        if (!runs.empty() && runs.back().second == offset)
            ++runs.back().first;
        else
            runs.push_back({1, offset});
    BoxBytes box;
    box.PutFullHeader(1, 0);
    box.Put32(uint32_t(runs.size()));
    for (const auto& [count, offset] : runs)
    {
        box.Put32(count);
        box.Put32(uint32_t(offset));
    }
    return box;
}

BoxBytes SyncSamples(const Track& track)
{
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.Put32(uint32_t(track.syncNumbers.size()));
    for (uint32_t number : track.syncNumbers)
        box.Put32(number);
    return box;
}

// Whole chunks of framesPerChunk, then a shorter last one.
BoxBytes SampleToChunk(const Track& track)
{
    const uint32_t count = uint32_t(track.sizes.size());
    const uint32_t whole = count / track.framesPerChunk, rest = count % track.framesPerChunk;
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.Put32((whole > 0 ? 1 : 0) + (rest > 0 ? 1 : 0));
    if (whole > 0)
    {
        box.Put32(1);
        box.Put32(track.framesPerChunk);
        box.Put32(1);
    }
    if (rest > 0)
    {
        box.Put32(whole + 1);
        box.Put32(rest);
        box.Put32(1);
    }
    return box;
}

BoxBytes SampleSizes(const Track& track)
{
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.Put32(0);
    box.Put32(uint32_t(track.sizes.size()));
    for (uint32_t size : track.sizes)
        box.Put32(size);
    return box;
}

BoxBytes ChunkOffsets(const Track& track, uint64_t dataStart, bool wide)
{
    std::vector<uint64_t> offsets;
    uint64_t at = dataStart;
    for (size_t i = 0; i < track.sizes.size(); ++i)
    {
        if (i % track.framesPerChunk == 0)
            offsets.push_back(at);
        at += track.sizes[i];
    }
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.Put32(uint32_t(offsets.size()));
    for (uint64_t offset : offsets)
        if (wide)
            box.Put64(offset);
        else
            box.Put32(uint32_t(offset));
    return box;
}

BoxBytes SampleTable(const Track& track, uint64_t dataStart, bool wide)
{
    BoxBytes box;
    BoxBytes description = SampleEntry(track);
    box.PutBox("stsd", description);
    box.PutBox("stts", TimeToSample(track));
    if (!track.settings.compositionOffsets.empty())
        box.PutBox("ctts", CompositionOffsets(track.settings.compositionOffsets));
    box.PutBox("stss", SyncSamples(track));
    box.PutBox("stsc", SampleToChunk(track));
    box.PutBox("stsz", SampleSizes(track));
    box.PutBox(wide ? "co64" : "stco", ChunkOffsets(track, dataStart, wide));
    return box;
}

BoxBytes MediaInformation(const Track& track, uint64_t dataStart, bool wide)
{
    BoxBytes videoHeader;
    videoHeader.PutFullHeader(0, 1);
    videoHeader.PutZeros(8);
    BoxBytes location;
    location.PutFullHeader(0, 1);  // in this file
    BoxBytes references;
    references.PutFullHeader(0, 0);
    references.Put32(1);
    references.PutBox("url ", location);
    BoxBytes information;
    information.PutBox("dref", references);
    BoxBytes box;
    box.PutBox("vmhd", videoHeader);
    box.PutBox("dinf", information);
    box.PutBox("stbl", SampleTable(track, dataStart, wide));
    return box;
}

// One box a pair: the key's length (16 bits) and bytes, the value's length (32 bits) and bytes.
BoxBytes UserData(const std::vector<std::pair<std::string, std::string>>& metadata)
{
    BoxBytes box;
    for (const auto& [key, value] : metadata)
    {
        BoxBytes pair;
        pair.Put16(uint32_t(key.size()));
        pair.PutText(key);
        pair.Put32(uint32_t(value.size()));
        pair.PutText(value);
        box.PutBox("ktxt", pair);
    }
    return box;
}

BoxBytes Movie(const Track& track, uint64_t dataStart, bool wide)
{
    BoxBytes media;
    media.PutBox("mdhd", MediaHeader(track));
    media.PutBox("hdlr", Handler());
    media.PutBox("minf", MediaInformation(track, dataStart, wide));
    BoxBytes trak;
    trak.PutBox("tkhd", TrackHeader(track));
    trak.PutBox("mdia", media);
    BoxBytes movie;
    movie.PutBox("mvhd", MovieHeader(track));
    movie.PutBox("trak", trak);
    if (!track.settings.metadata.empty())
        movie.PutBox("udta", UserData(track.settings.metadata));
    return movie;
}

BoxBytes FileType()
{
    BoxBytes box;
    box.PutCode("isom");
    box.Put32(0x200);
    for (const char* brand : {"isom", "iso2", "avc1", "mp41"})
        box.PutCode(brand);
    return box;
}
}  // namespace

Mp4Writer::Mp4Writer() = default;

Mp4Writer::~Mp4Writer() = default;

bool Mp4Writer::Start(const Mp4Settings& settings, std::string& error)
{
    if (m_Encoder != nullptr)
    {
        error = "the MP4 writer was started before";
        return false;
    }
    m_Encoder = std::make_unique<H264Encoder>();
    if (!m_Encoder->Start(settings.video, error))
        return false;
    for (const auto& [key, value] : settings.metadata)
        if (key.size() > 0xFFFF || value.size() > (64u << 20))
        {
            error = "a video's metadata key is at most 65535 bytes and its value 64 MiB";
            return false;
        }
    m_Settings = settings;
    m_FrameTicks = uint32_t(std::lround(kMediaTimescale / settings.video.framesPerSecond));
    if (m_Settings.framesPerChunk <= 0)
        m_Settings.framesPerChunk = std::max(1, int(std::lround(settings.video.framesPerSecond)));
    return true;
}

bool Mp4Writer::AddFrame(const uint8_t* bgra, size_t byteCount, std::string& error)
{
    if (m_Encoder == nullptr)
    {
        error = "the MP4 writer was not started";
        return false;
    }
    EncodedFrame frame;
    if (!m_Encoder->Encode(bgra, byteCount, frame, error))
        return false;
    const size_t before = m_Data.size();
    for (const std::vector<uint8_t>& unit : frame.units)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_Data.push_back(uint8_t(unit.size() >> shift));
        m_Data.insert(m_Data.end(), unit.begin(), unit.end());
    }
    m_Sizes.push_back(uint32_t(m_Data.size() - before));
    if (frame.sync)
        m_SyncNumbers.push_back(uint32_t(m_Sizes.size()));
    return true;
}

bool Mp4Writer::Finish(std::vector<uint8_t>& file, std::string& error)
{
    if (m_Encoder == nullptr || m_Sizes.empty())
    {
        error = "an MP4 file needs at least one frame";
        return false;
    }
    const Track track{m_Settings, m_Encoder->GetSequenceParameters(), m_Encoder->GetPictureParameters(), m_Sizes,
                      m_SyncNumbers, m_FrameTicks, uint32_t(m_Settings.framesPerChunk)};
    BoxBytes head;
    head.PutBox("ftyp", FileType());
    const bool largeData = m_Data.size() + 8 > 0xFFFFFFFFu;
    const uint64_t dataHeader = largeData ? 16 : 8;
    // The movie's size does not depend on where the data starts: lay it once to learn it.
    const size_t movieSize = 8 + Movie(track, 0, true).Size();
    const bool wide = m_Settings.longChunkOffsets || head.Size() + movieSize + dataHeader + m_Data.size() > 0xFFFFFFFFu;
    head.PutBox("moov", Movie(track, head.Size() + (8 + Movie(track, 0, wide).Size()) + dataHeader, wide));
    if (largeData)
    {
        head.Put32(1);
        head.PutCode("mdat");
        head.Put64(dataHeader + m_Data.size());
    }
    else
    {
        head.Put32(uint32_t(dataHeader + m_Data.size()));
        head.PutCode("mdat");
    }
    file = std::move(head.Bytes());
    file.insert(file.end(), m_Data.begin(), m_Data.end());
    m_Encoder.reset();
    m_Data = std::vector<uint8_t>();
    m_Sizes.clear();
    m_SyncNumbers.clear();
    return true;
}

bool Mp4Writer::FinishToFile(const std::string& path, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!Finish(bytes, error))
        return false;
    files::AtomicFile file;
    if (!file.Open(path) || !file.Write(bytes.data(), bytes.size()) || !file.Commit())
    {
        error = file.Error().Describe(path);
        return false;
    }
    return true;
}
}  // namespace videowriter
