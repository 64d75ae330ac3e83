#include "Classes/FrameDigestWriter.h"

#include "Runtime/Core/Hash.h"

#include <cerrno>
#include <cstring>

namespace
{
// Two chains of the 64-bit hash, each row's value the seed of the next row's: the rows need not be
// contiguous in top-first order, and two independent halves make accidental equality of two
// different frames out of the question.
constexpr uint64_t kHighSeed = 0x9e3779b97f4a7c15ull;
constexpr uint64_t kLowSeed = 0xc2b2ae3d27d4eb4full;
}  // namespace

FrameDigest DigestOfFrame(const uint8_t* rgba, int width, int height, bool bottomRowFirst)
{
    const uint64_t size = (static_cast<uint64_t>(static_cast<uint32_t>(width)) << 32) | static_cast<uint32_t>(height);
    FrameDigest digest{MurmurHash64A(&size, sizeof size, kHighSeed), MurmurHash64A(&size, sizeof size, kLowSeed)};
    if (rgba == nullptr || width <= 0 || height <= 0)
        return digest;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
    {
        const int source = bottomRowFirst ? height - 1 - y : y;
        const uint8_t* row = rgba + static_cast<size_t>(source) * rowBytes;
        digest.high = MurmurHash64A(row, rowBytes, digest.high);
        digest.low = MurmurHash64A(row, rowBytes, digest.low);
    }
    return digest;
}

std::string FrameDigestLine(uint64_t frameNumber, int width, int height, const FrameDigest& digest)
{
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
    const bool failed = std::ferror(m_File) != 0;
    const bool closed = std::fclose(m_File) == 0;
    m_File = nullptr;
    if (failed || !closed)
    {
        error = "cannot write " + m_Path;
        return false;
    }
    return true;
}
