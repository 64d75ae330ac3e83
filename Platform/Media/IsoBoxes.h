#pragma once
// The boxes of an ISO base media file (MP4) held in memory: a box's type and the range of its
// payload, found by walking sizes that are checked against the bytes around them, and a reader of
// big-endian fields that fails instead of reading past its range.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace media
{
constexpr uint32_t BoxType(const char (&name)[5])
{
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
           uint8_t(name[3]);
}

struct IsoBox
{
    uint32_t type = 0;
    // The payload within the bytes walked.
    size_t begin = 0;
    size_t end = 0;
};

// Later times than this are no real file's; below it, times add up without overflow.
constexpr int64_t kLatestMediaTime = INT64_MAX / 4;

// More boxes than this at one level is no real file.
constexpr size_t kMaxBoxesPerLevel = 4096;

// What a box's header says: its type, its whole size and the header's own.
struct BoxHeader
{
    uint32_t type = 0;
    uint64_t size = 0;
    uint32_t headerSize = 8;
};
// The longest header (a 64-bit size).
constexpr size_t kLongestBoxHeader = 16;

// The header at the start of `head` (`available` bytes of it there) of a box that may run to
// `room` bytes from its start, the size 0 meaning all of them. False when the header is cut short
// or its size is smaller than itself; a size past `room` is left for the caller to judge.
bool ReadBoxHeader(const uint8_t* head, size_t available, uint64_t room, BoxHeader& header);

// The boxes of bytes[begin, end); false when one runs past the end or there are too many.
bool ReadChildBoxes(const std::vector<uint8_t>& bytes, size_t begin, size_t end, std::vector<IsoBox>& boxes);
// The first box of the type; null when there is none.
const IsoBox* FindBox(const std::vector<IsoBox>& boxes, uint32_t type);

// Big-endian fields in order from a range; once a read runs past the range, every read gives 0
// and Failed() is true.
class FieldReader
{
public:
    FieldReader(const std::vector<uint8_t>& bytes, size_t begin, size_t end) : m_Bytes(bytes), m_At(begin), m_End(end) {}
    explicit FieldReader(const std::vector<uint8_t>& bytes, const IsoBox& box) : FieldReader(bytes, box.begin, box.end) {}

    uint32_t Read8() { return uint32_t(ReadN(1)); }
    uint32_t Read16() { return uint32_t(ReadN(2)); }
    uint32_t Read32() { return uint32_t(ReadN(4)); }
    uint64_t Read64() { return ReadN(8); }
    void Skip(size_t count);
    // The next bytes as they are; empty (and failed) past the range.
    std::vector<uint8_t> ReadBytes(size_t count);
    size_t Remaining() const { return m_Failed ? 0 : m_End - m_At; }
    size_t Position() const { return m_At; }
    bool Failed() const { return m_Failed; }

private:
    uint64_t ReadN(size_t count);

    const std::vector<uint8_t>& m_Bytes;
    size_t m_At;
    size_t m_End;
    bool m_Failed = false;
};
}  // namespace media
