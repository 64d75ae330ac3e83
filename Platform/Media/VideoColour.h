#pragma once
// How a video's samples turn into colours: their range (the video range of 16 to 235, or all of
// 0 to 255) and the matrix from luma and colour differences to red, green and blue.

namespace media
{
struct VideoColour
{
    bool fullRange = false;
    // BT.709's matrix; else BT.601's, as for a stream that does not say.
    bool bt709 = false;
};
}  // namespace media
