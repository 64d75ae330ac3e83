#include "Platform/Media/AvcParameters.h"

#include "Platform/Media/MovieFile.h"

namespace media
{
namespace
{
// The bits of a NAL unit's payload, emulation prevention bytes left out; past the end every read
// gives 0 and Failed() is true.
class BitReader
{
public:
    explicit BitReader(const std::vector<uint8_t>& unit)
    {
        m_Bytes.reserve(unit.size());
        int zeros = 0;
        for (size_t i = 1; i < unit.size(); ++i)
        {
            if (zeros >= 2 && unit[i] == 3)
            {
                zeros = 0;
                continue;
            }
            zeros = unit[i] == 0 ? zeros + 1 : 0;
            m_Bytes.push_back(unit[i]);
        }
    }

    uint32_t Bits(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
        {
            if (m_Bit >= m_Bytes.size() * 8)
            {
                m_Failed = true;
                return 0;
            }
            value = value << 1 | ((m_Bytes[m_Bit / 8] >> (7 - m_Bit % 8)) & 1);
            ++m_Bit;
        }
        return value;
    }
    bool Flag() { return Bits(1) != 0; }
    uint32_t Unsigned()
    {
        int zeros = 0;
        while (!m_Failed && Bits(1) == 0)
            if (++zeros > 31)
                m_Failed = true;
        return m_Failed ? 0 : (uint32_t(1) << zeros) - 1 + Bits(zeros);
    }
    void Signed() { Unsigned(); }
    bool Failed() const { return m_Failed; }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_Bit = 0;
    bool m_Failed = false;
};

bool HasChromaFormat(uint32_t profile)
{
    for (uint32_t high : {100u, 110u, 122u, 244u, 44u, 83u, 86u, 118u, 128u, 138u, 139u, 134u, 135u})
        if (profile == high)
            return true;
    return false;
}

void SkipScalingLists(BitReader& bits, int count)
{
    for (int list = 0; list < count && !bits.Failed(); ++list)
    {
        if (!bits.Flag())
            continue;
        const int size = list < 6 ? 16 : 64;
        int last = 8, next = 8;
        for (int j = 0; j < size && !bits.Failed(); ++j)
        {
            if (next != 0)
            {
                // The delta's value only matters for whether the list goes on.
                const uint32_t code = bits.Unsigned();
                const int delta = code % 2 == 1 ? int((code + 1) / 2) : -int(code / 2);
                next = (last + delta + 256) % 256;
            }
            last = next == 0 ? last : next;
        }
    }
}

// Up to the frame size, past which the video usability information begins.
void SkipToUsability(BitReader& bits)
{
    const uint32_t profile = bits.Bits(8);
    bits.Bits(16);
    bits.Unsigned();
    if (HasChromaFormat(profile))
    {
        const uint32_t chroma = bits.Unsigned();
        if (chroma == 3)
            bits.Flag();
        bits.Unsigned();
        bits.Unsigned();
        bits.Flag();
        if (bits.Flag())
            SkipScalingLists(bits, chroma == 3 ? 12 : 8);
    }
    bits.Unsigned();
    const uint32_t order = bits.Unsigned();
    if (order == 0)
    {
        bits.Unsigned();
    }
    else if (order == 1)
    {
        bits.Flag();
        bits.Signed();
        bits.Signed();
        const uint32_t cycle = bits.Unsigned();
        for (uint32_t i = 0; i < cycle && i < 256 && !bits.Failed(); ++i)
            bits.Signed();
    }
    bits.Unsigned();
    bits.Flag();
    bits.Unsigned();
    bits.Unsigned();
    if (!bits.Flag())
        bits.Flag();
    bits.Flag();
    if (bits.Flag())
        for (int i = 0; i < 4; ++i)
            bits.Unsigned();
}

std::vector<std::vector<uint8_t>> ReadSets(FieldReader& fields, uint32_t count)
{
    std::vector<std::vector<uint8_t>> sets;
    for (uint32_t i = 0; i < count && !fields.Failed(); ++i)
    {
        std::vector<uint8_t> set = fields.ReadBytes(fields.Read16());
        if (!set.empty())
            sets.push_back(std::move(set));
    }
    return sets;
}
}  // namespace

bool ReadAvcConfiguration(const std::vector<uint8_t>& bytes, const IsoBox& box, VideoTrack& track, std::string& reason)
{
    FieldReader fields(bytes, box);
    const uint32_t version = fields.Read8();
    fields.Skip(3);
    const uint32_t lengthSize = (fields.Read8() & 3) + 1;
    track.sequenceParameters = ReadSets(fields, fields.Read8() & 31);
    track.pictureParameters = ReadSets(fields, fields.Read8());
    if (fields.Failed() || version != 1 || lengthSize == 3)
    {
        reason = "its H.264 configuration does not read";
        return false;
    }
    if (track.sequenceParameters.empty() || track.pictureParameters.empty())
    {
        reason = "its H.264 configuration has no parameter sets";
        return false;
    }
    track.nalLengthSize = int(lengthSize);
    track.colour = ReadVideoColour(track.sequenceParameters.front());
    return true;
}

VideoColour ReadVideoColour(const std::vector<uint8_t>& sequenceParameters)
{
    constexpr uint32_t kBt709Matrix = 1;
    VideoColour colour;
    BitReader bits(sequenceParameters);
    SkipToUsability(bits);
    if (bits.Failed() || !bits.Flag())
        return colour;
    if (bits.Flag() && bits.Bits(8) == 255)
        bits.Bits(32);
    if (bits.Flag())
        bits.Flag();
    if (!bits.Flag())
        return colour;
    bits.Bits(3);
    colour.fullRange = bits.Flag() && !bits.Failed();
    if (bits.Flag())
    {
        bits.Bits(16);
        const uint32_t matrix = bits.Bits(8);
        colour.bt709 = matrix == kBt709Matrix && !bits.Failed();
    }
    return colour;
}
}  // namespace media
