#pragma once
// Reads the file a player run writes with --frame-digests: a line per presented frame, its number,
// size and pixel digest. Two runs showed the same frames when their lists are equal.

#include <string>
#include <vector>

namespace testsupport {

// digests[i] is frame i + 1's size and digest ("<width>x<height> <hex>"). False, with the reason,
// when the file does not read or its lines are not the frames 1, 2, ... in order.
bool ReadFrameDigests(const std::string& path, std::vector<std::string>& digests, std::string* error = nullptr);

// The two runs whose digest files these are showed the same first `frames` frames; the first frame
// that differs or is missing ends the check (a fatal failure), naming it.
void ExpectSameFrames(const std::string& firstDigests, const std::string& secondDigests, int frames);
// The same for the frames firstFrame to lastFrame alone.
void ExpectSameFrames(const std::string& firstDigests, const std::string& secondDigests, int firstFrame, int lastFrame);

}
