/*
 * Hashes a frame's pixels to 128 bits and writes the result as a line of text to an open file.
 * Write checks its input, DigestOfFrame mixes the size, the rows and the byte count into one
 * state, and FrameDigestLine formats the two halves. Open must have succeeded before Write. The
 * destructor closes the file as well, but drops the error, so a caller who needs to know calls
 * Close.
 */
#include "Classes/FrameDigestWriter.h"

#include <bit>
#include <cerrno>
#include <cstring>

namespace
{
// The 128-bit block mixing of the x64 MurmurHash3, streamed over the rows in top-first order. The
// project's 64-bit hash reads byte by byte and needs its whole input at once; a frame is 2.4 MB
// every frame of a sanitized run, so this reads a word at a time, 16 bytes a step.
struct DigestState
{
    uint64_t h1;
    uint64_t h2;
};

constexpr uint64_t kC1 = 0x87c37b91114253d5ull;
constexpr uint64_t kC2 = 0x4cf5ad432745937full;

// Copied with memcpy because a row need not be aligned for 64-bit reads. The word takes the
// machine's byte order.
uint64_t Word(const uint8_t* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The order matters: h1 takes in the old h2, then h2 takes in the new h1, so each half depends on
// both words.
void MixBlock(DigestState& state, uint64_t k1, uint64_t k2)
{
    k1 *= kC1;
    k1 = std::rotl(k1, 31);
    k1 *= kC2;
    state.h1 ^= k1;
    state.h1 = std::rotl(state.h1, 27) + state.h2;
    state.h1 = state.h1 * 5 + 0x52dce729;
    k2 *= kC2;
    k2 = std::rotl(k2, 33);
    k2 *= kC1;
    state.h2 ^= k2;
    state.h2 = std::rotl(state.h2, 31) + state.h1;
    state.h2 = state.h2 * 5 + 0x38495ab5;
}

// Each step can be undone, so two different inputs never give the same output.
uint64_t FinalMix(uint64_t k)
{
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return k;
}

// A row whose length is not a whole number of blocks ends in one padded with zeros: every row of a
// frame has the same length, which the digest holds.
void MixRow(DigestState& state, const uint8_t* row, size_t length)
{
    size_t offset = 0;
    // A row 6 pixels wide has 24 bytes: one full block, then a tail of 8 bytes.
    for (; offset + 16 <= length; offset += 16)
        MixBlock(state, Word(row + offset), Word(row + offset + 8));
    if (offset < length)
    {
        uint8_t tail[16] = {};
        std::memcpy(tail, row + offset, length - offset);
        MixBlock(state, Word(tail), Word(tail + 8));
    }
}
}  // namespace

FrameDigest DigestOfFrame(const uint8_t* rgba, int width, int height, bool bottomRowFirst)
{
    DigestState state{0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full};
    // The size goes in first, so the same bytes shaped 4x2 and 2x4 start from different states.
    MixBlock(state, static_cast<uint64_t>(static_cast<uint32_t>(width)), static_cast<uint64_t>(static_cast<uint32_t>(height)));
    uint64_t length = 0;
    if (rgba != nullptr && width > 0 && height > 0)
    {
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
        {
            // With 3 rows given bottom first, y = 0, 1, 2 reads rows 2, 1, 0.
            const int source = bottomRowFirst ? height - 1 - y : y;
            MixRow(state, rgba + static_cast<size_t>(source) * rowBytes, rowBytes);
        }
        length = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(height);
    }
    state.h1 ^= length;
    state.h2 ^= length;
    state.h1 += state.h2;
    state.h2 += state.h1;
    state.h1 = FinalMix(state.h1);
    state.h2 = FinalMix(state.h2);
    state.h1 += state.h2;
    state.h2 += state.h1;
    return {state.h1, state.h2};
}

std::string FrameDigestLine(uint64_t frameNumber, int width, int height, const FrameDigest& digest)
{
    // The longest line has 77 characters: 20 for the frame number, 11 for each size, 32 hex digits
    // and 3 separators.
    char line[96];
    std::snprintf(line, sizeof line, "%llu %dx%d %016llx%016llx", static_cast<unsigned long long>(frameNumber), width,
                  height, static_cast<unsigned long long>(digest.high), static_cast<unsigned long long>(digest.low));
    return line;
}

FrameDigestWriter::~FrameDigestWriter()
{
    std::string ignored;
    Close(ignored);
}

bool FrameDigestWriter::Open(const std::string& path, std::string& error)
{
    std::string ignored;
    Close(ignored);
    m_File = std::fopen(path.c_str(), "w");
    if (m_File == nullptr)
    {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    m_Path = path;
    return true;
}

bool FrameDigestWriter::Write(uint64_t frameNumber, const uint8_t* rgba, int width, int height, bool bottomRowFirst,
                              std::string& error)
{
    if (m_File == nullptr)
    {
        error = "no frame digest file open";
        return false;
    }
    // DigestOfFrame would give a digest of the size alone here; refusing keeps a missing image
    // from passing as a frame.
    if (rgba == nullptr || width <= 0 || height <= 0)
    {
        error = "no image to digest for frame " + std::to_string(frameNumber);
        return false;
    }
    const std::string line = FrameDigestLine(frameNumber, width, height, DigestOfFrame(rgba, width, height, bottomRowFirst)) + "\n";
    if (std::fputs(line.c_str(), m_File) < 0)
    {
        error = "cannot write " + m_Path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool FrameDigestWriter::Close(std::string& error)
{
    if (m_File == nullptr)
        return true;
    // Read before fclose, after which the stream may no longer be touched. fclose flushes the
    // buffer, so a full disk may show only there.
    const bool failed = std::ferror(m_File) != 0;
    const bool closed = std::fclose(m_File) == 0;
    // Cleared on failure too: fclose ends the stream either way, and a second Close must not reach
    // it.
    m_File = nullptr;
    if (failed || !closed)
    {
        error = "cannot write " + m_Path;
        return false;
    }
    return true;
}
