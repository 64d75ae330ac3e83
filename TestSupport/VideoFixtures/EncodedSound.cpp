/*
 * Reads a listing of decoded sound frames and digests float samples the same way, so that a test
 * can compare the two frame by frame. A sample passes through Pcm16, is stored as two bytes, and
 * the MD5 of the bytes is written as lower-case hex.
 */
#include "TestSupport/VideoFixtures/EncodedSound.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace testsupport
{
std::vector<SoundFrameDigest> EncodedSoundDigests(const std::string& name)
{
    std::vector<SoundFrameDigest> frames;
    std::ifstream file(std::string(ENCODED_VIDEO_FOLDER) + "/" + name + ".sound.framemd5");
    std::string line;
    while (std::getline(file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        // "stream, dts, pts, duration, size, hash"
        std::istringstream fields(line);
        std::string stream, dts, pts, duration, size, hash;
        // One line with too few fields empties the whole result, so a damaged listing is not taken
        // for a shorter one.
        if (!std::getline(fields, stream, ',') || !std::getline(fields, dts, ',') || !std::getline(fields, pts, ',') ||
            !std::getline(fields, duration, ',') || !std::getline(fields, size, ',') || !std::getline(fields, hash))
            return {};
        hash.erase(0, hash.find_first_not_of(' '));
        frames.push_back(SoundFrameDigest{std::stoll(pts), std::stoll(duration), hash});
    }
    return frames;
}

int16_t Pcm16(float sample)
{
    const float scaled = std::nearbyint(sample * 32768.0f);
    // 1.0 scales to 32768, one above the range, and becomes 32767; -1.0 gives -32768, which fits.
    return int16_t(std::clamp(scaled, -32768.0f, 32767.0f));
}

std::string Pcm16Digest(const float* samples, size_t count)
{
    std::vector<uint8_t> pcm(count * 2);
    for (size_t i = 0; i < count; ++i)
    {
        // The unsigned type keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
        const uint16_t value = uint16_t(Pcm16(samples[i]));
        pcm[2 * i] = uint8_t(value);
        pcm[2 * i + 1] = uint8_t(value >> 8);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(pcm.data(), pcm.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i)
    {
        hex += "0123456789abcdef"[digest[i] >> 4];
        hex += "0123456789abcdef"[digest[i] & 15];
    }
    return hex;
}
}  // namespace testsupport
