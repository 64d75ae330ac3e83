/*
 * Counts the pixels in which a frame differs from its golden frame, given as decoded images or as
 * PNG files. The file form can first create the golden frame, then decodes both files and passes
 * them to the image form, so one rule decides in both. A negative result means that nothing was
 * compared, so a caller must not read it as a small difference.
 */
#include "TestSupport/Pixels/GoldenFrame.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

int PixelsOffGolden(const DecodedPNG& image, const DecodedPNG& golden, int tolerance,
                    const std::function<bool(int, int)>& leftOut)
{
    const size_t size = static_cast<size_t>(image.width) * image.height * 4;
    // The byte counts are checked too, so the pointers below stay inside both buffers: a 2x2 image
    // needs 16 bytes.
    if (image.width != golden.width || image.height != golden.height || image.rgba.size() < size || golden.rgba.size() < size)
        return -1;
    int off = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            if (leftOut && leftOut(x, y))
                continue;
            const uint8_t* a = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
            const uint8_t* b = golden.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
            // A pixel counts once however many channels are off, and alpha is not compared. With
            // tolerance 1, red 10 against 11 passes and 10 against 12 counts.
            off += std::abs(a[0] - b[0]) > tolerance || std::abs(a[1] - b[1]) > tolerance || std::abs(a[2] - b[2]) > tolerance;
        }
    return off;
}

int FileOffGolden(const std::string& frameFile, const std::string& goldenFile, int tolerance,
                  const std::function<bool(int, int)>& leftOut)
{
    // This comes before the decoding, which then finds the copy; an existing golden frame is never
    // overwritten.
    if (std::getenv("DEMO_WRITE_GOLDENS") != nullptr && !std::filesystem::exists(goldenFile))
        std::filesystem::copy_file(frameFile, goldenFile);
    DecodedPNG image, golden;
    if (!DecodePNGFile(frameFile, image) || !DecodePNGFile(goldenFile, golden))
        return -1;
    return PixelsOffGolden(image, golden, tolerance, leftOut);
}

}
