/*
 * Describes the encoded fixture videos and reads what ffmpeg decoded from them, then computes the
 * same measures from a decoder's own planes. Videos of plain 8-bit 4:2:0 are compared by the
 * digests of EncodedVideoFrames and PlanesDigest. Converted ones go through ScaledLumaDifference,
 * which shrinks the luma and looks up the sample depth in the table of videos by name.
 */
#include "TestSupport/VideoFixtures/EncodedVideos.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace testsupport
{
const std::vector<EncodedVideo>& EncodedVideos()
{
    // The columns follow EncodedVideo's fields: name, width, height, frames, rate, rotation,
    // reordered, converted, profile, bits. The list is static, so references handed out by
    // EncodedVideoNamed stay valid. A video may be converted at 8 bits too, as "high444" is for
    // its 4:4:4 layout.
    static const std::vector<EncodedVideo> videos = {
        {"baseline", 192, 108, 40, 25.0, 0, false, false, "Constrained Baseline", 8},
        {"main", 192, 108, 40, 25.0, 0, false, false, "Main", 8},
        {"high-bframes", 192, 108, 40, 25.0, 0, true, false, "High", 8},
        {"high-intra", 192, 108, 40, 25.0, 0, false, false, "High", 8},
        {"size-334x186-60fps", 334, 186, 48, 60.0, 0, true, false, "High", 8},
        {"rotate-90", 192, 108, 40, 25.0, 90, true, false, "High", 8},
        {"fragmented", 192, 108, 40, 25.0, 0, true, false, "High", 8},
        {"sound-first", 192, 108, 40, 25.0, 0, true, false, "Main", 8},
        {"tone", 192, 108, 60, 25.0, 0, true, false, "Main", 8},
        {"main-long-group", 192, 108, 300, 25.0, 0, true, false, "Main", 8},
        {"fade", 192, 108, 40, 25.0, 0, true, false, "High", 8},
        {"level-6.2", 192, 108, 40, 25.0, 0, true, false, "High", 8},
        {"high10", 192, 108, 40, 25.0, 0, true, true, "High 10", 10},
        {"high444", 192, 108, 40, 25.0, 0, true, true, "High 4:4:4 Predictive", 8},
    };
    return videos;
}

const EncodedVideo& EncodedVideoNamed(const std::string& name)
{
    for (const EncodedVideo& video : EncodedVideos())
        if (name == video.name)
            return video;
    // The failure is not fatal: the test goes on with the first video, so callers need no null
    // check.
    ADD_FAILURE() << "no encoded video " << name;
    return EncodedVideos().front();
}

std::string EncodedVideoPath(const std::string& name) { return std::string(ENCODED_VIDEO_FOLDER) + "/" + name + ".mp4"; }

std::vector<FfmpegFrame> EncodedVideoFrames(const std::string& name)
{
    std::vector<FfmpegFrame> frames;
    std::ifstream file(std::string(ENCODED_VIDEO_FOLDER) + "/" + name + ".framemd5");
    // "#tb 0: 1/25": the times' unit.
    double tick = 0.0;
    std::string line;
    while (std::getline(file, line))
    {
        int numerator = 0, denominator = 0;
        // With a unit of 1/25 a tick is 0.04 s, and a frame with pts 3 is shown at 0.12 s. The
        // unit has to stand before the first frame line: while the tick is still zero, a frame
        // line makes the whole result empty.
        if (std::sscanf(line.c_str(), "#tb 0: %d/%d", &numerator, &denominator) == 2 && denominator > 0)
            tick = double(numerator) / denominator;
        if (line.empty() || line[0] == '#')
            continue;
        // "stream, dts, pts, duration, size, hash"
        long long stream = 0, dts = 0, pts = 0;
        const size_t comma = line.rfind(',');
        if (comma == std::string::npos || tick == 0.0 ||
            std::sscanf(line.c_str(), "%lld, %lld, %lld,", &stream, &dts, &pts) != 3)
            return {};
        std::string hash = line.substr(comma + 1);
        hash.erase(0, hash.find_first_not_of(' '));
        frames.push_back({double(pts) * tick, hash});
    }
    return frames;
}

std::string PlanesDigest(int width, int height, const uint8_t* const planes[3], const int strides[2])
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    // Odd sizes round up: a 334 x 186 picture has chroma planes of 167 x 93.
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    // Hashing row by row leaves the padding between width and stride out of the digest. Both
    // chroma planes share strides[1].
    for (int y = 0; y < height; ++y)
        EVP_DigestUpdate(context, planes[0] + size_t(y) * size_t(strides[0]), size_t(width));
    for (int plane = 1; plane < 3; ++plane)
        for (int y = 0; y < chromaHeight; ++y)
            EVP_DigestUpdate(context, planes[plane] + size_t(y) * size_t(strides[1]), size_t(chromaWidth));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    std::ostringstream hex;
    for (unsigned int i = 0; i < length; ++i)
        hex << "0123456789abcdef"[digest[i] >> 4] << "0123456789abcdef"[digest[i] & 15];
    return hex.str();
}
namespace
{
// The mean of the luma under the scaled pixel (x, y) of a picture scaled to width x height, each
// source pixel weighed by how much of it the scaled one covers.
double AreaMean(const uint8_t* luma, int stride, int sourceWidth, int sourceHeight, int width, int height, int x, int y)
{
    // The scaled pixel's edges in source pixels, which need not be whole. Scaling 334 columns to
    // 41 gives 8.146 source columns each, so pixel 0 takes columns 0 to 7 in full and column 8 by
    // 0.146.
    const double x0 = double(x) * sourceWidth / width, x1 = double(x + 1) * sourceWidth / width;
    const double y0 = double(y) * sourceHeight / height, y1 = double(y + 1) * sourceHeight / height;
    double sum = 0.0, area = 0.0;
    for (int sy = int(y0); sy < sourceHeight && sy < y1; ++sy)
        for (int sx = int(x0); sx < sourceWidth && sx < x1; ++sx)
        {
            // The overlap's width times its height: 1 for a source pixel wholly inside, less at
            // the edges.
            const double covered = (std::min(sx + 1.0, x1) - std::max(double(sx), x0)) *
                                   (std::min(sy + 1.0, y1) - std::max(double(sy), y0));
            sum += covered * luma[size_t(sy) * size_t(stride) + size_t(sx)];
            area += covered;
        }
    return area > 0.0 ? sum / area : 0.0;
}
}  // namespace

double ScaledLumaDifference(const std::string& name, int frame, int width, int height, const uint8_t* luma, int stride)
{
    constexpr double kNoMatch = 1e9;
    // The division drops the remainder: 192 x 108 becomes 24 x 13, so each scaled row covers about
    // 8.3 source rows.
    const int scaledWidth = width / 8, scaledHeight = height / 8;
    std::ifstream file(std::string(ENCODED_VIDEO_FOLDER) + "/" + name + ".thumbs", std::ios::binary);
    const std::vector<uint8_t> all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Samples of more than 8 bits take two bytes, least significant first.
    const int bits = EncodedVideoNamed(name).bits;
    const size_t sampleBytes = bits > 8 ? 2 : 1;
    // How many steps of the video's own depth make one 8-bit level: 4 for 10 bits, 1 for 8. The
    // shift needs a depth of at least 8 bits.
    const double levels = double(1 << (bits - 8));
    const size_t frameBytes = size_t(scaledWidth) * size_t(scaledHeight) * sampleBytes;
    // Covers a picture smaller than 8 pixels either way, a file that did not open and a frame past
    // the end. For "high10" at 192 x 108 a frame takes 24 * 13 * 2 = 624 bytes, so frame 2 needs a
    // file of at least 1872.
    if (frameBytes == 0 || frame < 0 || all.size() < (size_t(frame) + 1) * frameBytes)
        return kNoMatch;
    const uint8_t* theirs = all.data() + size_t(frame) * frameBytes;
    double largest = 0.0;
    for (int y = 0; y < scaledHeight; ++y)
        for (int x = 0; x < scaledWidth; ++x)
        {
            const size_t at = (size_t(y) * size_t(scaledWidth) + size_t(x)) * sampleBytes;
            // Bytes AC 03 make 0x3AC = 940, which is level 235 once divided by 4.
            const int sample = sampleBytes == 2 ? theirs[at] | theirs[at + 1] << 8 : theirs[at];
            const double ours = AreaMean(luma, stride, width, height, scaledWidth, scaledHeight, x, y);
            // The maximum is kept rather than a mean, so that one wrong spot is not averaged away
            // by a picture that otherwise matches.
            largest = std::max(largest, std::fabs(ours - sample / levels));
        }
    return largest;
}
}  // namespace testsupport
