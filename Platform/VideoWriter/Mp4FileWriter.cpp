/*
 * Streams encoded frames into an MP4 file through an AtomicFile. Open starts the encoder and
 * writes the file type box; each AddFrame encodes one picture and appends it to the chunk in
 * memory, which WriteChunk flushes when full. The sample tables grow beside it, one size and one
 * duration a frame, and Finish turns them into the movie box before committing. m_Written follows
 * the file's length, because chunk offsets are taken from it. A failed file write discards
 * everything, after which AddFrame reports a writer that is not open.
 */
#include "Platform/VideoWriter/Mp4FileWriter.h"

#include <algorithm>
#include <cmath>

#include "Platform/Files/AtomicFile.h"
#include "Platform/VideoWriter/Mp4Movie.h"

namespace videowriter
{
Mp4FileWriter::Mp4FileWriter() = default;

Mp4FileWriter::~Mp4FileWriter() = default;

const std::string& Mp4FileWriter::GetTemporaryPath() const
{
    static const std::string none;
    return m_File != nullptr ? m_File->TemporaryPath() : none;
}

bool Mp4FileWriter::Open(const std::string& path, const Mp4FileSettings& settings, std::string& error)
{
    if (m_File != nullptr)
    {
        error = "the MP4 file writer was opened before";
        return false;
    }
    m_Encoder = std::make_unique<H264Encoder>();
    // Runs before m_File is made, so after refused settings Open can be called again.
    if (!m_Encoder->Start(settings.video, error))
        return false;
    m_Path = path;
    m_Width = settings.video.width;
    m_Height = settings.video.height;
    m_FrameTicks = uint32_t(std::lround(kMediaTimescale / settings.video.framesPerSecond));
    // By default the rate rounded to whole frames: 29.97 gives chunks of 30.
    m_FramesPerChunk = uint32_t(settings.framesPerChunk > 0 ? settings.framesPerChunk
                                                            : std::max(1, int(std::lround(settings.video.framesPerSecond))));
    m_File = std::make_unique<files::AtomicFile>();
    BoxBytes head;
    head.PutBox("ftyp", FileType());
    if (!m_File->Open(path) || !m_File->Write(head.Bytes().data(), head.Size()))
        return Fail(error);
    m_Written = head.Size();
    return true;
}

bool Mp4FileWriter::Fail(std::string& error)
{
    // The error text must be taken before Discard, which drops the file object that holds it.
    error = m_File->Error().Describe(m_Path);
    Discard();
    return false;
}

bool Mp4FileWriter::AddFrame(const uint8_t* bgra, size_t byteCount, std::string& error)
{
    if (m_File == nullptr || !m_File->IsOpen())
    {
        error = "the MP4 file writer is not open";
        return false;
    }
    EncodedFrame frame;
    return m_Encoder->Encode(bgra, byteCount, frame, error) && AddEncoded(frame, error);
}

bool Mp4FileWriter::AddFrame(const SourcePicture& picture, std::string& error)
{
    if (m_File == nullptr || !m_File->IsOpen())
    {
        error = "the MP4 file writer is not open";
        return false;
    }
    EncodedFrame frame;
    return m_Encoder->Encode(picture, frame, error) && AddEncoded(frame, error);
}

bool Mp4FileWriter::AddEncoded(const EncodedFrame& frame, std::string& error)
{
    const size_t before = m_Chunk.size();
    AppendLengthPrefixedUnits(frame, m_Chunk);
    // The size counts the 4-byte length before each unit: units of 10 and 20 bytes make a sample
    // of 38.
    m_Sizes.push_back(uint32_t(m_Chunk.size() - before));
    m_Durations.push_back(m_FrameTicks);
    m_MediaTicks += m_FrameTicks;
    // Sync samples are numbered from 1, so the size goes into its table first and the table's
    // length is the frame's number.
    if (frame.sync)
        m_SyncNumbers.push_back(uint32_t(m_Sizes.size()));
    if (++m_ChunkFrames == m_FramesPerChunk)
        return WriteChunk(error);
    return true;
}

void Mp4FileWriter::LengthenLastFrame(uint32_t ticks)
{
    if (m_Durations.empty())
        return;
    // The duration table and the running total change together, so the total stays the sum of the
    // durations.
    m_Durations.back() += ticks;
    m_MediaTicks += ticks;
}

// The open chunk as a media data box of its own.
bool Mp4FileWriter::WriteChunk(std::string& error)
{
    if (m_ChunkFrames == 0)
        return true;
    BoxBytes header;
    header.Put32(uint32_t(8 + m_Chunk.size()));
    header.PutCode("mdat");
    if (!m_File->Write(header.Bytes().data(), header.Size()) || !m_File->Write(m_Chunk.data(), m_Chunk.size()))
        return Fail(error);
    // The offset points past the 8-byte box header: with 1000 bytes in the file, the chunk's
    // samples begin at 1008.
    m_ChunkOffsets.push_back(m_Written + 8);
    m_Written += 8 + m_Chunk.size();
    m_Chunk.clear();
    m_ChunkFrames = 0;
    return true;
}

bool Mp4FileWriter::Finish(const std::vector<std::pair<std::string, std::string>>& metadata, const Mp4Tags& tags,
                           std::string& error)
{
    // At least one frame is required; the parameter sets and the last chunk offset read below
    // depend on it.
    if (m_File == nullptr || !m_File->IsOpen() || m_Sizes.empty())
    {
        error = m_File != nullptr && m_File->IsOpen() ? "nothing was recorded: an MP4 file needs at least one frame"
                                                      : "the MP4 file writer is not open";
        Discard();
        return false;
    }
    // The texts are checked before more is written. WriteChunk then flushes a partly filled last
    // chunk, which must happen before the offsets are moved into the track.
    if (!CheckMetadata(metadata, error) || !CheckTags(tags, error) || !WriteChunk(error))
    {
        Discard();
        return false;
    }
    Mp4Track track;
    track.width = m_Width;
    track.height = m_Height;
    track.sequence = m_Encoder->GetSequenceParameters();
    track.picture = m_Encoder->GetPictureParameters();
    track.sizes = std::move(m_Sizes);
    track.durations = std::move(m_Durations);
    track.syncNumbers = std::move(m_SyncNumbers);
    track.framesPerChunk = m_FramesPerChunk;
    track.chunkOffsets = std::move(m_ChunkOffsets);
    track.metadata = metadata;
    track.tags = tags;
    // Offsets only grow, so the last one tells whether they all fit in 32 bits.
    const bool wide = track.chunkOffsets.back() > 0xFFFFFFFFu;
    BoxBytes movie;
    movie.PutBox("moov", Movie(track, wide));
    // Commit comes last, so the path receives the file only once the movie box is written.
    if (!m_File->Write(movie.Bytes().data(), movie.Size()) || !m_File->Commit())
        return Fail(error);
    m_File.reset();
    m_Encoder.reset();
    return true;
}

void Mp4FileWriter::Discard()
{
    if (m_File != nullptr)
        m_File->Discard();
    m_File.reset();
    m_Encoder.reset();
    m_Chunk.clear();
    m_Sizes.clear();
    m_Durations.clear();
    m_SyncNumbers.clear();
    m_ChunkOffsets.clear();
    m_ChunkFrames = 0;
    m_MediaTicks = 0;
    m_Written = 0;
}
}  // namespace videowriter
