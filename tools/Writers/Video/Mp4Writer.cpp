/*
 * Collects encoded frames in memory and lays them out as one MP4. Start creates the encoder, whose
 * presence marks the writer as started; AddFrame appends each frame's bytes to m_Data, its size to
 * m_Sizes and, for a sync frame, its number to m_SyncNumbers. Finish builds the movie's tables
 * from these, writes file type, movie and media data in that order, and empties the writer.
 */
#include "tools/Writers/Video/Mp4Writer.h"

#include <cmath>

#include "Platform/Files/AtomicFile.h"

namespace videofiles
{
namespace
{
// Where each chunk of the data that starts at `dataStart` begins.
std::vector<uint64_t> ChunkStarts(const std::vector<uint32_t>& sizes, uint32_t framesPerChunk, uint64_t dataStart)
{
    // With 2 frames a chunk, sizes 100, 50 and 70 and data from 1000, the chunks begin at 1000 and
    // 1150.
    std::vector<uint64_t> offsets;
    uint64_t at = dataStart;
    for (size_t i = 0; i < sizes.size(); ++i)
    {
        if (i % framesPerChunk == 0)
            offsets.push_back(at);
        at += sizes[i];
    }
    return offsets;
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
    m_Encoder = std::make_unique<videowriter::H264Encoder>();
    if (!m_Encoder->Start(settings.video, error) || !videowriter::CheckMetadata(settings.metadata, error))
        return false;
    m_Settings = settings;
    m_FrameTicks = uint32_t(std::lround(videowriter::kMediaTimescale / settings.video.framesPerSecond));
    // At least 1, because ChunkStarts divides by it.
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
    videowriter::EncodedFrame frame;
    if (!m_Encoder->Encode(bgra, byteCount, frame, error))
        return false;
    const size_t before = m_Data.size();
    videowriter::AppendLengthPrefixedUnits(frame, m_Data);
    m_Sizes.push_back(uint32_t(m_Data.size() - before));
    // The frame's size is already stored, so the numbers kept here count from 1.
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
    videowriter::Mp4Track track;
    track.width = m_Settings.video.width;
    track.height = m_Settings.video.height;
    track.sequence = m_Encoder->GetSequenceParameters();
    track.picture = m_Encoder->GetPictureParameters();
    track.sizes = m_Sizes;
    track.durations.assign(m_Sizes.size(), m_FrameTicks);
    track.syncNumbers = m_SyncNumbers;
    track.framesPerChunk = uint32_t(m_Settings.framesPerChunk);
    track.chunkOffsets = ChunkStarts(m_Sizes, track.framesPerChunk, 0);
    track.compositionOffsets = m_Settings.compositionOffsets;
    track.metadata = m_Settings.metadata;

    videowriter::BoxBytes head;
    head.PutBox("ftyp", videowriter::FileType());
    // A box's 32-bit size counts its own 8-byte header too; larger data needs the 16-byte header
    // with a 64-bit size.
    const bool largeData = m_Data.size() + 8 > 0xFFFFFFFFu;
    const uint64_t dataHeader = largeData ? 16 : 8;
    // The movie's size does not depend on where the data starts: lay it once to learn it.
    const size_t movieSize = 8 + videowriter::Movie(track, true).Size();
    // movieSize was measured with 64-bit offsets, the larger form, so a file found to fit in 32
    // bits also fits with the shorter table.
    const bool wide = m_Settings.longChunkOffsets || head.Size() + movieSize + dataHeader + m_Data.size() > 0xFFFFFFFFu;
    // Measured again with the chosen offset width, since the width of the table's entries changes
    // the movie's length and so the place of the data.
    const uint64_t dataStart = head.Size() + (8 + videowriter::Movie(track, wide).Size()) + dataHeader;
    track.chunkOffsets = ChunkStarts(m_Sizes, track.framesPerChunk, dataStart);
    head.PutBox("moov", videowriter::Movie(track, wide));
    if (largeData)
    {
        // A size of 1 says that the real size follows the type as 64 bits.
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
    // Without an encoder, later AddFrame and Finish calls fail. Assigning a new vector gives the
    // memory back, which clear would not.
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
}  // namespace videofiles
