#pragma once
// Writes an MP4 file of one H.264 video track while its frames come: each chunk of frames (a
// second's by default) goes to the file in a media data box of its own once it is encoded, and
// Finish puts the movie's header after them, so only the open chunk and the sample tables are held
// in memory. Frames last one frame each unless lengthened (a frame left out after one). The file
// is written to a temporary beside its path and put in place whole by Finish (Platform/Files): a
// kill, a failed write or a writer dropped without Finish leaves what was at the path before. Not
// thread-safe.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/VideoWriter/H264Encoder.h"
#include "Platform/VideoWriter/Mp4Movie.h"

namespace files
{
class AtomicFile;
}

namespace videowriter
{
struct Mp4FileSettings
{
    EncoderSettings video;
    // Frames a chunk; 0: one second's frames.
    int framesPerChunk = 0;
};

class Mp4FileWriter
{
public:
    Mp4FileWriter();
    ~Mp4FileWriter();
    Mp4FileWriter(const Mp4FileWriter&) = delete;
    Mp4FileWriter& operator=(const Mp4FileWriter&) = delete;

    // The folder of `path` must exist.
    bool Open(const std::string& path, const Mp4FileSettings& settings, std::string& error);
    // width x height x 4 bytes of BGRA, rows top first.
    bool AddFrame(const uint8_t* bgra, size_t byteCount, std::string& error);
    // A picture of the file's size, read in place.
    bool AddFrame(const SourcePicture& picture, std::string& error);
    // The last frame shows `ticks` (kMediaTimescale units) longer; nothing before the first frame.
    void LengthenLastFrame(uint32_t ticks);

    int GetFrameCount() const { return int(m_Sizes.size()); }
    // One frame's duration in kMediaTimescale units.
    uint32_t GetFrameTicks() const { return m_FrameTicks; }
    uint64_t GetMediaTicks() const { return m_MediaTicks; }
    // What the file holds so far, the open chunk's frames included.
    uint64_t GetByteCount() const { return m_Written + 8 + m_Chunk.size(); }
    const std::string& GetTemporaryPath() const;

    // Writes the header with the metadata (the project's key/value texts, and the standard tags)
    // and puts the file in place; false for a writer without frames or when a write fails (the
    // temporary is removed either way).
    bool Finish(const std::vector<std::pair<std::string, std::string>>& metadata, const Mp4Tags& tags, std::string& error);
    bool Finish(const std::vector<std::pair<std::string, std::string>>& metadata, std::string& error)
    {
        return Finish(metadata, Mp4Tags(), error);
    }
    void Discard();

private:
    bool AddEncoded(const EncodedFrame& frame, std::string& error);
    bool WriteChunk(std::string& error);
    bool Fail(std::string& error);

    std::string m_Path;
    std::unique_ptr<files::AtomicFile> m_File;
    std::unique_ptr<H264Encoder> m_Encoder;
    uint32_t m_FramesPerChunk = 1;
    uint32_t m_FrameTicks = 0;
    uint64_t m_MediaTicks = 0;
    // Bytes in the file so far.
    uint64_t m_Written = 0;
    std::vector<uint8_t> m_Chunk;
    uint32_t m_ChunkFrames = 0;
    std::vector<uint32_t> m_Sizes;
    std::vector<uint32_t> m_Durations;
    std::vector<uint32_t> m_SyncNumbers;
    std::vector<uint64_t> m_ChunkOffsets;
    int m_Width = 0;
    int m_Height = 0;
};
}  // namespace videowriter
