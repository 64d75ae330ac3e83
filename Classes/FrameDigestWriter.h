#pragma once
// Writes one line per presented frame, its number and a digest of its pixels, so that test runs can
// be compared frame for frame without writing every frame as an image.

#include <cstdint>
#include <cstdio>
#include <string>

// 128 bits over the RGBA8 bytes of a frame, top row first, and its width and height.
struct FrameDigest
{
    uint64_t high = 0;
    uint64_t low = 0;
    bool operator==(const FrameDigest&) const = default;
};

// Rows given bottom first are read in reverse order, so a frame digests the same either way.
FrameDigest DigestOfFrame(const uint8_t* rgba, int width, int height, bool bottomRowFirst);

// "<frame> <width>x<height> <32 hex digits>", without the line's end.
std::string FrameDigestLine(uint64_t frameNumber, int width, int height, const FrameDigest& digest);

class FrameDigestWriter
{
public:
    FrameDigestWriter() = default;
    FrameDigestWriter(const FrameDigestWriter&) = delete;
    FrameDigestWriter& operator=(const FrameDigestWriter&) = delete;
    ~FrameDigestWriter();

    // Makes or empties the file; false with the reason when it cannot be.
    bool Open(const std::string& path, std::string& error);
    // RGBA8, top row first unless bottomRowFirst; false with the reason when the line cannot be written.
    bool Write(uint64_t frameNumber, const uint8_t* rgba, int width, int height, bool bottomRowFirst,
               std::string& error);
    // False with the reason when the lines written could not all reach the file.
    bool Close(std::string& error);

private:
    std::FILE* m_File = nullptr;
    std::string m_Path;
};
