#pragma once
// The samples of a video track from its sample table box ("stbl"): the sample description
// (H.264, "avc1" with "avcC"), time to sample, composition offsets, sample sizes, sample to chunk,
// chunk offsets (32 and 64 bit) and sync samples. Each table's count is checked against its box
// and the sample count against the file's size before the samples are allocated.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Media/IsoBoxes.h"

namespace media
{
struct VideoSample;
struct VideoTrack;

enum class SampleTableResult
{
    kRead,
    // No samples (a header without media): nothing to decode, nothing wrong.
    kEmpty,
    // The reason says why the table cannot be played.
    kUnreadable,
};

// Fills the track's frame size, configuration and samples (their presentation times are the
// decode times plus the composition offsets, for the edit list to place).
SampleTableResult ReadSampleTable(const std::vector<uint8_t>& bytes, const IsoBox& table, uint64_t fileSize,
                                  VideoTrack& track, std::string& reason);

// The samples of a sample table's boxes (any track's: their sizes, times and places, and which are
// sync samples), in decode order, as ReadSampleTable reads a video's after its description.
SampleTableResult ReadSamples(const std::vector<uint8_t>& bytes, const std::vector<IsoBox>& table, uint64_t fileSize,
                              std::vector<VideoSample>& samples, std::string& reason);

// The first of the samples that is not all within the file; samples.size() when every one is.
size_t FirstMissingSample(const std::vector<VideoSample>& samples, uint64_t fileSize);
}  // namespace media
