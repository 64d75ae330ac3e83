#pragma once
// The H.264 decoder's configuration in an MP4 sample description ("avcC"): the length of the
// samples' NAL size fields and the parameter sets; and, from the first sequence parameter set's
// colour description, whether the samples use the full range of 0 to 255 and which colour matrix.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Media/IsoBoxes.h"
#include "Platform/Media/VideoColour.h"

namespace media
{
struct VideoTrack;

// False with the reason when the configuration does not read or lacks a parameter set.
bool ReadAvcConfiguration(const std::vector<uint8_t>& bytes, const IsoBox& box, VideoTrack& track, std::string& reason);
// The video range and BT.601 for a set that does not say, or does not read that far.
VideoColour ReadVideoColour(const std::vector<uint8_t>& sequenceParameters);
}  // namespace media
