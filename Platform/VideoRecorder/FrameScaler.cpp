/*
 * Picks an even-sided recording size and resamples presented RGBA frames to it as opaque BGRA with
 * the top row first. Scaling averages boxes: precomputed column and row spans say which source
 * pixels each output pixel covers, and their channel sums are divided by the pixel count. Frames
 * already at the right size are only reordered.
 */
#include "Platform/VideoRecorder/FrameScaler.h"

#include <algorithm>
#include <cmath>

namespace videorecorder
{
namespace
{
constexpr int kSmallestSide = 16;
constexpr int kLargestSide = 4096;

// Rounds to the nearest even number, so 101 becomes 102. Both limits are even, so clamping keeps
// the result even.
int EvenSide(double side) { return std::clamp(int(std::lround(side / 2.0)) * 2, kSmallestSide, kLargestSide); }

// The source columns (or rows) each picture column covers: from spans[i] to ends[i], never none.
struct Spans
{
    std::vector<int> begins;
    std::vector<int> ends;
};

// Shrinking 5 to 2 gives the spans 0-2 and 2-5, without gap or overlap. Enlarging 2 to 4 repeats
// each source index twice, because an end is at least one past its begin. The 64-bit product
// avoids overflow.
Spans SpansOf(int source, int picture)
{
    Spans spans;
    for (int i = 0; i < picture; ++i)
    {
        const int begin = std::min(int(int64_t(i) * source / picture), source - 1);
        spans.begins.push_back(begin);
        spans.ends.push_back(std::max(begin + 1, int(int64_t(i + 1) * source / picture)));
    }
    return spans;
}

const uint8_t* SourceRow(const PresentedFrame& frame, int row)
{
    const int stored = frame.bottomRowFirst ? frame.height - 1 - row : row;
    return frame.rgba + size_t(stored) * size_t(frame.width) * 4;
}

// The same size: the channels in the picture's order, the rows top first.
void CopyRows(const PresentedFrame& frame, uint8_t* out)
{
    for (int y = 0; y < frame.height; ++y)
    {
        const uint8_t* in = SourceRow(frame, y);
        for (int x = 0; x < frame.width; ++x, in += 4, out += 4)
        {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
}
}  // namespace

PictureSize RecordingSizeOf(int width, int height, PictureSize largest, bool halved)
{
    // Without a usable frame size the largest size is taken, and halving is not applied.
    if (width <= 0 || height <= 0)
        return {EvenSide(largest.width), EvenSide(largest.height)};
    // The 1.0 stops the scale from enlarging. A 1920 x 1080 frame within 1280 x 720 scales by 2/3
    // to 1280 x 720, or to 640 x 360 when halved.
    double scale = std::min({1.0, double(largest.width) / width, double(largest.height) / height});
    if (halved)
        scale *= 0.5;
    return {EvenSide(width * scale), EvenSide(height * scale)};
}

void ScaleToPicture(const PresentedFrame& frame, PictureSize size, std::vector<uint8_t>& out)
{
    out.resize(size_t(size.width) * size_t(size.height) * 4);
    if (frame.width == size.width && frame.height == size.height)
    {
        CopyRows(frame, out.data());
        return;
    }
    const Spans columns = SpansOf(frame.width, size.width);
    const Spans rows = SpansOf(frame.height, size.height);
    // One red, green and blue total for each output column, cleared for every output row.
    std::vector<uint32_t> sums(size_t(size.width) * 3);
    uint8_t* at = out.data();
    for (int y = 0; y < size.height; ++y)
    {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int row = rows.begins[size_t(y)]; row < rows.ends[size_t(y)]; ++row)
        {
            const uint8_t* in = SourceRow(frame, row);
            for (int x = 0; x < size.width; ++x)
                for (int column = columns.begins[size_t(x)]; column < columns.ends[size_t(x)]; ++column)
                {
                    const uint8_t* pixel = in + size_t(column) * 4;
                    sums[size_t(x) * 3] += pixel[0];
                    sums[size_t(x) * 3 + 1] += pixel[1];
                    sums[size_t(x) * 3 + 2] += pixel[2];
                }
        }
        const int rowCount = rows.ends[size_t(y)] - rows.begins[size_t(y)];
        for (int x = 0; x < size.width; ++x, at += 4)
        {
            // At least 1, since no span is empty. Adding half the count rounds to nearest: a sum
            // of 5 over 2 pixels gives 3.
            const uint32_t count = uint32_t(rowCount * (columns.ends[size_t(x)] - columns.begins[size_t(x)]));
            at[0] = uint8_t((sums[size_t(x) * 3 + 2] + count / 2) / count);
            at[1] = uint8_t((sums[size_t(x) * 3 + 1] + count / 2) / count);
            at[2] = uint8_t((sums[size_t(x) * 3] + count / 2) / count);
            at[3] = 255;
        }
    }
}
}  // namespace videorecorder
