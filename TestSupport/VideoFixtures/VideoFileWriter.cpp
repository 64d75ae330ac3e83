/*
 * Builds a small MP4 file in memory from a description and can save it to disk. Boxes are made
 * from the inside out, since each one starts with its own length: a payload is filled by the Put
 * functions, wrapped by Box and joined to its neighbours by Concat. The movie box is put together
 * after the tracks because its header needs their number.
 */
#include "TestSupport/VideoFixtures/VideoFileWriter.h"

#include <fstream>

namespace testsupport
{
namespace
{
using Bytes = std::vector<uint8_t>;

// The format is big-endian, so the highest byte goes first: 600 is written as 00 00 02 58.
void Put32(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void Put64(Bytes& out, uint64_t value)
{
    Put32(out, uint32_t(value >> 32));
    Put32(out, uint32_t(value));
}

void PutZeros(Bytes& out, size_t count) { out.insert(out.end(), count, 0); }

// A four-character code, byte by byte (a range insert from the text trips g++ 12's false
// overflow warnings in optimised builds).
void PutCode(Bytes& out, const char* code)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(code[i]));
}

Bytes Box(const char* type, const Bytes& payload)
{
    Bytes box;
    // The length counts the 8 bytes of length and type as well: 16 bytes of filler make a box of
    // 24.
    Put32(box, uint32_t(8 + payload.size()));
    PutCode(box, type);
    box.insert(box.end(), payload.begin(), payload.end());
    return box;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Version and flags, then the creation and modification times (zero).
void PutFullHeader(Bytes& out, bool longTimes)
{
    // The top byte is the version and the other three are flags, left at zero. Version 1 makes
    // each of the two times 8 bytes instead of 4.
    Put32(out, longTimes ? 0x01000000u : 0);
    PutZeros(out, longTimes ? 16 : 8);
}

void PutDuration(Bytes& out, uint64_t duration, bool longTimes)
{
    // Must get the same longTimes as the header's version, or a reader would look for the later
    // fields at the wrong offsets. The short form keeps only the low 32 bits.
    if (longTimes)
        Put64(out, duration);
    else
        Put32(out, uint32_t(duration));
}

// The identity matrix of the movie and track headers (16.16 and 2.30 fixed point).
void PutMatrix(Bytes& out)
{
    for (uint32_t value : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u})
        Put32(out, value);
}

Bytes MovieHeader(const VideoFileDescription& d, uint32_t tracks)
{
    Bytes body;
    PutFullHeader(body, d.longTimes);
    Put32(body, d.timescale);
    PutDuration(body, d.duration, d.longTimes);
    Put32(body, 0x00010000u);  // rate 1.0
    Put32(body, 0x01000000u);  // volume 1.0, reserved
    PutZeros(body, 8);
    PutMatrix(body);
    PutZeros(body, 24);
    // The next free track id: ids run from 1 to the number of tracks.
    Put32(body, tracks + 1);
    return Box("mvhd", body);
}

Bytes Track(const VideoFileDescription& d, uint32_t id, bool video)
{
    Bytes header;
    PutFullHeader(header, d.longTimes);
    Put32(header, id);
    Put32(header, 0);
    PutDuration(header, d.duration, d.longTimes);
    PutZeros(header, 8);
    Put32(header, video ? 0 : 0x01000000u);  // layer, group; volume
    Put32(header, 0);
    PutMatrix(header);
    // Sizes are 16.16 fixed point, so 320 is written as 0x01400000. An audio track has no size.
    Put32(header, video ? uint32_t(d.width) << 16 : 0);
    Put32(header, video ? uint32_t(d.height) << 16 : 0);
    Bytes handler;
    PutZeros(handler, 8);
    PutCode(handler, video ? "vide" : "soun");
    PutZeros(handler, 12);
    // An empty handler name, which is just its terminating zero.
    handler.push_back(0);
    return Box("trak", Concat({Box("tkhd", header), Box("mdia", Box("hdlr", handler))}));
}
}  // namespace

std::vector<uint8_t> WriteVideoFile(const VideoFileDescription& d)
{
    // A zero or negative size either way leaves the video track out, and the audio ids then start
    // at 1.
    const bool video = d.width > 0 && d.height > 0;
    Bytes fileType;
    PutCode(fileType, "isom");
    Put32(fileType, 0);
    PutCode(fileType, "isom");
    PutCode(fileType, "mp41");
    Bytes tracks;
    uint32_t id = 0;
    if (video)
        tracks = Concat({tracks, Track(d, ++id, true)});
    for (int i = 0; i < d.audioTracks; ++i)
        tracks = Concat({tracks, Track(d, ++id, false)});
    // By now id equals the number of tracks written.
    const Bytes movie = Box("moov", Concat({MovieHeader(d, id), tracks}));
    const Bytes data = Box("mdat", Bytes(16, 0));
    return d.movieLast ? Concat({Box("ftyp", fileType), data, movie}) : Concat({Box("ftyp", fileType), movie, data});
}

bool WriteVideoFile(const VideoFileDescription& description, const std::string& path)
{
    const std::vector<uint8_t> bytes = WriteVideoFile(description);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // When the path cannot be opened the stream has already failed, the write does nothing and the
    // result is false.
    return bool(file);
}
}  // namespace testsupport
