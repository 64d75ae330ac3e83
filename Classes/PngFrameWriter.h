#pragma once
// Writes presented frames as numbered PNG files into a folder.

#include <cstdint>
#include <string>

class PngFrameWriter
{
public:
    // The folder is made when missing; false with the reason when it cannot be.
    bool Open(const std::string& folder, std::string& error);
    // RGBA8, top row first unless bottomRowFirst; false with the reason when the file cannot be written.
    bool Write(uint64_t frameNumber, const uint8_t* rgba, int width, int height, bool bottomRowFirst,
               std::string& error);
    // "<folder>/frame-000012.png".
    std::string PathOf(uint64_t frameNumber) const;

private:
    std::string m_Folder;
};

// Writes one RGBA8 image as a PNG file, top row first; rows given bottom first are written in reverse
// order, without copying the image.
bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);
bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, bool bottomRowFirst,
                  std::string& error);
