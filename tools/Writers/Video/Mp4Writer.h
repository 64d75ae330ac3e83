#pragma once
// Writes an MP4 file of one H.264 video track: frames of BGRA pixels (rows top first) go through
// OpenH264's encoder, and Finish lays the movie's header before its media data, so the file plays
// while it is still arriving (the player's recorder streams its files with Mp4FileWriter instead). Key/value texts (the recorder's notes on a recording) go into the
// movie's user data, one box each, read back by media::ReadMovieFile. The encoded frames are kept
// in memory until Finish. Not thread-safe.
//
// Usage:
//   videofiles::Mp4Writer writer;
//   writer.Start(settings, error);
//   for (each frame) writer.AddFrame(bgra.data(), bgra.size(), error);
//   writer.FinishToFile("clip.mp4", error);

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/VideoWriter/H264Encoder.h"
#include "Platform/VideoWriter/Mp4Movie.h"

namespace videofiles
{
struct Mp4Settings
{
    videowriter::EncoderSettings video;
    std::vector<std::pair<std::string, std::string>> metadata;
    // Frames a chunk of the media data; 0: one second's frames.
    int framesPerChunk = 0;
    // For readers' tests: 64-bit chunk offsets in a small file, and per-frame composition offsets
    // in the media's time units (none when empty).
    bool longChunkOffsets = false;
    std::vector<int32_t> compositionOffsets;
};

class Mp4Writer
{
public:
    Mp4Writer();
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    bool Start(const Mp4Settings& settings, std::string& error);
    // width x height x 4 bytes of BGRA, rows top first.
    bool AddFrame(const uint8_t* bgra, size_t byteCount, std::string& error);
    int GetFrameCount() const { return int(m_Sizes.size()); }
    // The whole file; the writer is spent afterwards. False for a writer without frames.
    bool Finish(std::vector<uint8_t>& file, std::string& error);
    // Written whole or not at all (Platform/Files).
    bool FinishToFile(const std::string& path, std::string& error);

private:
    Mp4Settings m_Settings;
    std::unique_ptr<videowriter::H264Encoder> m_Encoder;
    uint32_t m_FrameTicks = 0;
    std::vector<uint8_t> m_Data;
    std::vector<uint32_t> m_Sizes;
    std::vector<uint32_t> m_SyncNumbers;
};
}  // namespace videofiles
