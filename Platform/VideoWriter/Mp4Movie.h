#pragma once
// The header boxes of an MP4 file of one H.264 video track: the file type and the movie, laid from
// the track's sample tables. The in-memory writer (tools/Writers/Video/Mp4Writer.h) and the
// streaming one (Mp4FileWriter.h) both put their samples' bytes in media data boxes and describe
// them with this.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform/VideoWriter/Mp4Boxes.h"

namespace videowriter
{
// The media's time units a second: every common frame rate has a whole number of them a frame.
constexpr int kMediaTimescale = 90000;

// The standard tags of the movie's metadata item list, which common players show; empty ones are
// left out.
struct Mp4Tags
{
    std::string title;
    std::string comment;
};

struct Mp4Track
{
    int width = 0;
    int height = 0;
    // The stream's parameter sets, without start codes.
    std::vector<uint8_t> sequence;
    std::vector<uint8_t> picture;
    // Per sample: its bytes and its duration in kMediaTimescale units.
    std::vector<uint32_t> sizes;
    std::vector<uint32_t> durations;
    // The sync samples' numbers, counted from 1.
    std::vector<uint32_t> syncNumbers;
    // Samples are in chunks of this many, the last one shorter; where each chunk starts in the file.
    uint32_t framesPerChunk = 1;
    std::vector<uint64_t> chunkOffsets;
    // Per sample, in kMediaTimescale units; none when empty.
    std::vector<int32_t> compositionOffsets;
    // Key/value texts in the movie's user data.
    std::vector<std::pair<std::string, std::string>> metadata;
    Mp4Tags tags;
};

// The payload of the "ftyp" box.
BoxBytes FileType();
// The payload of the "moov" box; `wideOffsets` lays 64-bit chunk offsets. Its size does not depend
// on the offsets' values.
BoxBytes Movie(const Mp4Track& track, bool wideOffsets);
// False, with the reason, for metadata an MP4 file cannot hold.
bool CheckMetadata(const std::vector<std::pair<std::string, std::string>>& metadata, std::string& error);
bool CheckTags(const Mp4Tags& tags, std::string& error);
}  // namespace videowriter
