#pragma once
// The H.264 decoder's configuration in an MP4 sample description ("avcC"): the length of the
// samples' NAL size fields and the parameter sets; and what the first sequence parameter set says
// of the stream: its profile, level, chroma layout and bit depth, picture size and reordering, and
// from its colour description whether the samples use the full range of 0 to 255 and which matrix.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Media/IsoBoxes.h"
#include "Platform/Media/VideoColour.h"

namespace media
{
struct VideoTrack;

// As far as the sequence parameter set reads; a field it does not reach keeps its default.
struct AvcStreamFormat
{
    int profile = 0;
    // The constraint flags, set 0 the highest bit.
    int constraints = 0;
    int level = 0;
    // 0 monochrome, 1 4:2:0, 2 4:2:2, 3 4:4:4.
    int chromaFormat = 1;
    int lumaBits = 8;
    int chromaBits = 8;
    // Whether every picture is a frame (no fields), and the frame's size in macroblocks: read is
    // true once these are.
    bool framesOnly = true;
    int widthInMacroblocks = 0;
    int heightInMacroblocks = 0;
    bool read = false;
    int referenceFrames = 0;
    // The bitstream restriction's reordering and frame buffer, -1 when the stream does not say.
    int reorderFrames = -1;
    int bufferedFrames = -1;
    // The colour description, when the set has one that reads.
    bool colourRead = false;
    bool fullRange = false;
    // The matrix coefficients' code: 0 for pictures in green, blue and red, 2 for one not given.
    int matrix = 2;
};

// False with the reason when the configuration does not read or lacks a parameter set.
bool ReadAvcConfiguration(const std::vector<uint8_t>& bytes, const IsoBox& box, VideoTrack& track, std::string& reason);
// The track's configuration as a sample description holds it (its "avcC" payload), as decoders take it.
std::vector<uint8_t> WriteAvcConfiguration(const VideoTrack& track);
AvcStreamFormat ReadStreamFormat(const std::vector<uint8_t>& sequenceParameters);
// The profile's and the level's names as the standard gives them ("High 10", "6.2").
std::string ProfileName(const AvcStreamFormat& format);
std::string LevelName(const AvcStreamFormat& format);
// The video range and BT.601 for a set that does not say, or does not read that far.
VideoColour ReadVideoColour(const std::vector<uint8_t>& sequenceParameters);
}  // namespace media
