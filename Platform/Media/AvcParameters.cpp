/*
 * Reads and writes the H.264 configuration record of a movie file and parses sequence parameter
 * sets for format, size, reordering and colour. ReadAvcConfiguration fills the track and gets its
 * colour from the first set through ReadVideoColour, which relies on ReadStreamFormat. Most fields
 * have variable length, so even unused ones must be read in their order, or everything after them
 * is misread. ReadStreamFormat returns what it got so far on failure; its read and colourRead
 * flags tell how far that was.
 */
#include "Platform/Media/AvcParameters.h"

#include <algorithm>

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
        // Starts at 1 to leave out the NAL unit's header byte.
        for (size_t i = 1; i < unit.size(); ++i)
        {
            // A 3 after two zeros is stuffing: 00 00 03 01 becomes 00 00 01. Counting starts again
            // after it, so in 00 00 03 00 00 03 both are dropped.
            if (zeros >= 2 && unit[i] == 3)
            {
                zeros = 0;
                continue;
            }
            zeros = unit[i] == 0 ? zeros + 1 : 0;
            m_Bytes.push_back(unit[i]);
        }
    }

    // Takes the highest bit of each byte first. Counts above 32 are fine for skipping, as earlier
    // bits shift out of the value; a count of 0 gives 0 without failing, which Unsigned needs.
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
    // An Exp-Golomb code: n zeros, a one, then n more bits, worth 2^n - 1 plus those bits. 00101
    // has two zeros and ends in 01, so it gives 3 + 1 = 4.
    uint32_t Unsigned()
    {
        int zeros = 0;
        while (!m_Failed && Bits(1) == 0)
            if (++zeros > 31)
                m_Failed = true;
        return m_Failed ? 0 : (uint32_t(1) << zeros) - 1 + Bits(zeros);
    }
    // A signed code is as long as an unsigned one, and the callers only need to get past it.
    void Signed() { Unsigned(); }
    bool Failed() const { return m_Failed; }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_Bit = 0;
    bool m_Failed = false;
};

// Sets of these profiles carry chroma format, bit depths and scaling lists; the others go straight
// on. A wrong answer would shift every later field.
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
        // The first six lists are 4x4 with 16 entries, the rest 8x8 with 64.
        const int size = list < 6 ? 16 : 64;
        int last = 8, next = 8;
        for (int j = 0; j < size && !bits.Failed(); ++j)
        {
            // A next value of 0 ends the coded deltas, and the remaining entries take no bits.
            if (next != 0)
            {
                // The delta's value only matters for whether the list goes on.
                const uint32_t code = bits.Unsigned();
                // Odd codes are positive and even ones negative or zero: 1, 2, 3 give 1, -1, 2. A
                // first code of 16 gives -8, so next is 8 - 8 = 0 and the list stops there.
                const int delta = code % 2 == 1 ? int((code + 1) / 2) : -int(code / 2);
                next = (last + delta + 256) % 256;
            }
            last = next == 0 ? last : next;
        }
    }
}

void SkipHypotheticalDecoder(BitReader& bits)
{
    // The count is stored less one. The loop's limit of 32 keeps a damaged count from running on.
    const uint32_t schedules = bits.Unsigned() + 1;
    bits.Bits(8);
    for (uint32_t i = 0; i < schedules && i < 32 && !bits.Failed(); ++i)
    {
        bits.Unsigned();
        bits.Unsigned();
        bits.Flag();
    }
    bits.Bits(20);
}

// The video usability information from its colour description on.
void ReadUsability(BitReader& bits, AvcStreamFormat& format)
{
    // 255 means that the aspect ratio follows as two 16-bit numbers; other values stand for a
    // fixed ratio.
    if (bits.Flag() && bits.Bits(8) == 255)
        bits.Bits(32);
    if (bits.Flag())
        bits.Flag();
    if (bits.Flag())
    {
        bits.Bits(3);
        format.fullRange = bits.Flag();
        if (bits.Flag())
        {
            // The colour primaries and transfer function, which are not used.
            bits.Bits(16);
            format.matrix = int(bits.Bits(8));
        }
    }
    if (bits.Failed())
        return;
    // Set before the rest is read, so a damaged tail does not lose the colour. It is also set when
    // no colour description is there; range and matrix then keep their defaults.
    format.colourRead = true;
    if (bits.Flag())
    {
        bits.Unsigned();
        bits.Unsigned();
    }
    // The timing: two 32-bit numbers and a flag, skipped in one go.
    if (bits.Flag())
        bits.Bits(65);
    const bool networkDecoder = bits.Flag();
    if (networkDecoder)
        SkipHypotheticalDecoder(bits);
    const bool codedDecoder = bits.Flag();
    if (codedDecoder)
        SkipHypotheticalDecoder(bits);
    // This flag is present only when at least one of the two decoder descriptions is.
    if (networkDecoder || codedDecoder)
        bits.Flag();
    bits.Flag();
    if (!bits.Flag())
        return;
    bits.Flag();
    for (int i = 0; i < 4; ++i)
        bits.Unsigned();
    const uint32_t reorder = bits.Unsigned();
    const uint32_t buffering = bits.Unsigned();
    // Both numbers are stored only if both were read, so a cut-off set leaves the defaults in
    // place.
    if (bits.Failed())
        return;
    format.reorderFrames = int(std::min<uint32_t>(reorder, 16));
    format.bufferedFrames = int(std::min<uint32_t>(buffering, 16));
}

std::vector<std::vector<uint8_t>> ReadSets(FieldReader& fields, uint32_t count)
{
    std::vector<std::vector<uint8_t>> sets;
    for (uint32_t i = 0; i < count && !fields.Failed(); ++i)
    {
        // The 16-bit length comes before the bytes. Empty sets are dropped, so callers may find
        // fewer than count.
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
    // Profile, constraints and level are skipped, as they are read from the sequence set itself.
    fields.Skip(3);
    // The low two bits hold the length less one: 0xFF gives 4. A length of 3 is refused below.
    const uint32_t lengthSize = (fields.Read8() & 3) + 1;
    track.sequenceParameters = ReadSets(fields, fields.Read8() & 31);
    track.pictureParameters = ReadSets(fields, fields.Read8());
    // One test after all reads is enough, since the reader remembers a failure. By now the track's
    // sets have been replaced, while its size length and colour are still the old ones.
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

// The reverse of ReadAvcConfiguration. The profile starts at first[1] because first[0] is the NAL
// header. With 4-byte size fields the fifth byte is 0xFC | 3 = 0xFF, which reads back as 4.
std::vector<uint8_t> WriteAvcConfiguration(const VideoTrack& track)
{
    static const std::vector<uint8_t> kNone;
    const std::vector<uint8_t>& first = track.sequenceParameters.empty() ? kNone : track.sequenceParameters.front();
    // Version 1, the first set's profile, constraints and level, the size fields' length.
    std::vector<uint8_t> record = {1, first.size() > 1 ? first[1] : uint8_t(0), first.size() > 2 ? first[2] : uint8_t(0),
                                   first.size() > 3 ? first[3] : uint8_t(0), uint8_t(0xFC | (track.nalLengthSize - 1))};
    const auto append = [&](const std::vector<std::vector<uint8_t>>& sets) {
        for (const std::vector<uint8_t>& set : sets)
        {
            // High byte first: a set of 300 bytes is preceded by 1 and 44.
            record.push_back(uint8_t(set.size() >> 8));
            record.push_back(uint8_t(set.size()));
            record.insert(record.end(), set.begin(), set.end());
        }
    };
    // The upper three bits are reserved as ones and five are left for the count, so one set gives
    // 0xE1.
    record.push_back(uint8_t(0xE0 | (track.sequenceParameters.size() & 31)));
    append(track.sequenceParameters);
    record.push_back(uint8_t(track.pictureParameters.size()));
    append(track.pictureParameters);
    return record;
}

AvcStreamFormat ReadStreamFormat(const std::vector<uint8_t>& sequenceParameters)
{
    AvcStreamFormat format;
    BitReader bits(sequenceParameters);
    format.profile = int(bits.Bits(8));
    format.constraints = int(bits.Bits(8));
    format.level = int(bits.Bits(8));
    bits.Unsigned();
    if (HasChromaFormat(uint32_t(format.profile)))
    {
        format.chromaFormat = int(bits.Unsigned());
        // Only 4:4:4 has the flag for separately coded colour planes.
        if (format.chromaFormat == 3)
            bits.Flag();
        // Stored less 8, so 2 means 10 bits. Clamping before the addition keeps a damaged value
        // within an int.
        format.lumaBits = int(std::min<uint32_t>(bits.Unsigned(), 16)) + 8;
        format.chromaBits = int(std::min<uint32_t>(bits.Unsigned(), 16)) + 8;
        bits.Flag();
        if (bits.Flag())
            SkipScalingLists(bits, format.chromaFormat == 3 ? 12 : 8);
    }
    bits.Unsigned();
    const uint32_t order = bits.Unsigned();
    // The picture order type decides what follows: one number for 0, offsets and a cycle of them
    // for 1, nothing for 2.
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
    format.referenceFrames = int(std::min<uint32_t>(bits.Unsigned(), 16));
    bits.Flag();
    const uint32_t widthInMacroblocks = bits.Unsigned() + 1;
    const uint32_t heightInMapUnits = bits.Unsigned() + 1;
    format.framesOnly = bits.Flag();
    // 1024 macroblocks are 16384 pixels. Larger sizes leave before the size and read are set.
    if (bits.Failed() || widthInMacroblocks > 1024 || heightInMapUnits > 1024)
        return format;
    format.widthInMacroblocks = int(widthInMacroblocks);
    // When fields are allowed, a map unit covers two macroblock rows: 34 units become 68 rows, or
    // 1088 lines.
    format.heightInMacroblocks = int(heightInMapUnits) * (format.framesOnly ? 1 : 2);
    if (!format.framesOnly)
        bits.Flag();
    bits.Flag();
    if (bits.Flag())
        for (int i = 0; i < 4; ++i)
            bits.Unsigned();
    // Decided before the usability information, so damage there does not make the size count as
    // unread.
    format.read = !bits.Failed();
    if (format.read && bits.Flag())
        ReadUsability(bits, format);
    return format;
}

std::string ProfileName(const AvcStreamFormat& format)
{
    // Constraint flag 3, which marks the intra-only variants of the profiles from High 10 up.
    const bool intra = (format.constraints & 0x10) != 0;
    switch (format.profile)
    {
    case 66:
        return (format.constraints & 0x40) != 0 ? "Constrained Baseline" : "Baseline";
    case 77:
        return "Main";
    case 88:
        return "Extended";
    case 100:
        return "High";
    case 110:
        return intra ? "High 10 Intra" : "High 10";
    case 122:
        return intra ? "High 4:2:2 Intra" : "High 4:2:2";
    case 244:
        return intra ? "High 4:4:4 Intra" : "High 4:4:4 Predictive";
    case 44:
        return "CAVLC 4:4:4 Intra";
    case 83:
        return "Scalable Baseline";
    case 86:
        return "Scalable High";
    case 118:
        return "Multiview High";
    case 128:
        return "Stereo High";
    default:
        return "of number " + std::to_string(format.profile);
    }
}

std::string LevelName(const AvcStreamFormat& format)
{
    // Level 1b has two spellings: the number 9, or 11 with constraint flag 3 in the older
    // profiles. Others are ten times the level, so 41 is 4.1.
    if (format.level == 9 || (format.level == 11 && (format.constraints & 0x10) != 0 && format.profile < 100))
        return "1b";
    return std::to_string(format.level / 10) + "." + std::to_string(format.level % 10);
}

VideoColour ReadVideoColour(const std::vector<uint8_t>& sequenceParameters)
{
    constexpr int kBt709Matrix = 1;
    const AvcStreamFormat format = ReadStreamFormat(sequenceParameters);
    VideoColour colour;
    // Without readable usability information the default colour stands. Otherwise a matrix code
    // other than 1 gives bt709 false.
    if (!format.colourRead)
        return colour;
    colour.fullRange = format.fullRange;
    colour.bt709 = format.matrix == kBt709Matrix;
    return colour;
}
}  // namespace media
