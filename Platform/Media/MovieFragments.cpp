/*
 * Appends the samples of one movie fragment to a track, so that a movie written in pieces ends up
 * with one continuous sample list. Values a sample does not carry come from the track fragment's
 * header, and failing that from the movie-wide defaults, which ReadFragmentDefaults must have read
 * beforehand. Fragments have to be passed in file order, because a run without a decode time of
 * its own starts where the track's last sample ends. Of the media data only offsets and sizes are
 * worked out here; the bytes are not read.
 */
#include "Platform/Media/MovieFragments.h"

#include <algorithm>

#include "Platform/Media/MovieFile.h"

namespace media
{
namespace
{
// Track fragment header flags.
constexpr uint32_t kBaseDataOffset = 0x1;
constexpr uint32_t kDescriptionIndex = 0x2;
constexpr uint32_t kDefaultDuration = 0x8;
constexpr uint32_t kDefaultSize = 0x10;
constexpr uint32_t kDefaultFlags = 0x20;
constexpr uint32_t kBaseIsMovieFragment = 0x20000;
// Track run flags.
constexpr uint32_t kDataOffset = 0x1;
constexpr uint32_t kFirstSampleFlags = 0x4;
constexpr uint32_t kSampleDuration = 0x100;
constexpr uint32_t kSampleSize = 0x200;
constexpr uint32_t kSampleFlags = 0x400;
constexpr uint32_t kCompositionOffset = 0x800;
// Of a sample's flags.
constexpr uint32_t kNotSync = 0x10000;


// What the runs of one track fragment share. The defaults start as a copy of the movie's, and the
// fragment's header overwrites those it gives.
struct TrackFragment
{
    FragmentDefaults defaults;
    uint64_t base = 0;
    bool hasDecodeTime = false;
    uint64_t decodeTime = 0;
};

// The fragment's header for the track; false when it is another track's.
bool ReadFragmentHeader(const std::vector<uint8_t>& bytes, const IsoBox& box, uint32_t trackID, uint64_t base,
                        TrackFragment& fragment)
{
    FieldReader fields(bytes, box);
    const uint32_t flags = fields.Read32() & 0xFFFFFF;
    if (fields.Read32() != trackID)
        return false;
    // The optional fields follow one another in this order with no gaps for absent ones, so each
    // one present must be read or skipped, or the later ones would be taken from the wrong place.
    fragment.base = (flags & kBaseDataOffset) != 0 ? fields.Read64() : base;
    if ((flags & kDescriptionIndex) != 0)
        fields.Skip(4);
    if ((flags & kDefaultDuration) != 0)
        fragment.defaults.duration = fields.Read32();
    if ((flags & kDefaultSize) != 0)
        fragment.defaults.size = fields.Read32();
    if ((flags & kDefaultFlags) != 0)
        fragment.defaults.flags = fields.Read32();
    return !fields.Failed();
}

void ReadDecodeTime(const std::vector<uint8_t>& bytes, const IsoBox* box, TrackFragment& fragment)
{
    if (box == nullptr)
        return;
    FieldReader fields(bytes, *box);
    const bool wide = fields.Read8() == 1;
    fields.Skip(3);
    const uint64_t time = wide ? fields.Read64() : fields.Read32();
    // The bound makes the later cast to int64_t hold. A time beyond it counts as not given, and
    // the run then follows the samples before it.
    fragment.hasDecodeTime = !fields.Failed() && time <= uint64_t(kLatestMediaTime);
    fragment.decodeTime = time;
}

// Where the next sample starts when no time is given: a last sample at 9000 lasting 3000 gives
// 12000, an empty track 0.
int64_t TrackEnd(const VideoTrack& track)
{
    return track.samples.empty() ? 0 : track.samples.back().decodeTime + track.samples.back().duration;
}

// One run's samples, placed from `dataAt` on; `dataAt` ends past them.
bool ReadRun(const std::vector<uint8_t>& bytes, const IsoBox& box, const TrackFragment& fragment, uint64_t fileSize,
             uint64_t& dataAt, VideoTrack& track, std::string& reason)
{
    FieldReader fields(bytes, box);
    const uint32_t versionAndFlags = fields.Read32();
    // Version 0 has unsigned composition offsets, later ones signed: the raw value 0xFFFFFFFE is
    // 4294967294 in the first and -2 in the others.
    const bool signedOffsets = versionAndFlags >> 24 != 0;
    const uint32_t flags = versionAndFlags & 0xFFFFFF;
    const uint32_t count = fields.Read32();
    // The offset is signed and counts from the fragment's base. Without one, the run's data go on
    // where the previous run's ended.
    if ((flags & kDataOffset) != 0)
        dataAt = fragment.base + uint64_t(int64_t(int32_t(fields.Read32())));
    const bool firstFlagsGiven = (flags & kFirstSampleFlags) != 0;
    const uint32_t firstFlags = firstFlagsGiven ? fields.Read32() : 0;
    size_t entryBytes = 0;
    // The size of one sample's entry, 4 bytes for each field present: with duration and size given
    // it is 8, and 10 samples need 80 bytes.
    for (const uint32_t field : {kSampleDuration, kSampleSize, kSampleFlags, kCompositionOffset})
        entryBytes += (flags & field) != 0 ? 4 : 0;
    // Checked before anything is reserved. When entries take no bytes the box sets no limit, so
    // the second test allows no more samples in the track than the file has bytes: 900 samples in
    // a file of 1000 bytes leave room for 100.
    if (fields.Failed() || uint64_t(count) * entryBytes > fields.Remaining() ||
        count > fileSize - std::min<uint64_t>(fileSize, track.samples.size()))
    {
        reason = "a fragment's run claims " + std::to_string(count) + " samples, more than its box or the file holds";
        return false;
    }
    int64_t time = fragment.hasDecodeTime ? int64_t(fragment.decodeTime) : TrackEnd(track);
    track.samples.reserve(track.samples.size() + count);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Tested for each sample, as durations add up over the run even when its start was in
        // range.
        if (time > kLatestMediaTime)
        {
            reason = "a fragment's decode times run past any clock";
            return false;
        }
        VideoSample sample;
        sample.duration = (flags & kSampleDuration) != 0 ? fields.Read32() : fragment.defaults.duration;
        sample.size = (flags & kSampleSize) != 0 ? fields.Read32() : fragment.defaults.size;
        uint32_t sampleFlags = (flags & kSampleFlags) != 0 ? fields.Read32() : fragment.defaults.flags;
        // The flags for the first sample win over its own entry, which has still been read above
        // to keep the reader in step.
        if (i == 0 && firstFlagsGiven)
            sampleFlags = firstFlags;
        const uint32_t raw = (flags & kCompositionOffset) != 0 ? fields.Read32() : 0;
        const int64_t offset = signedOffsets ? int64_t(int32_t(raw)) : int64_t(raw);
        sample.offset = dataAt;
        sample.decodeTime = time;
        sample.presentationTime = time + offset;
        sample.sync = (sampleFlags & kNotSync) == 0;
        dataAt += sample.size;
        time += sample.duration;
        track.samples.push_back(sample);
    }
    return true;
}
}  // namespace

// False when the movie's "mvex" box has no readable "trex" entry for the track. The skips pass the
// version and flags, then the sample description index.
bool ReadFragmentDefaults(const std::vector<uint8_t>& movie, const IsoBox& extends, uint32_t trackID,
                          FragmentDefaults& defaults)
{
    std::vector<IsoBox> boxes;
    if (!ReadChildBoxes(movie, extends.begin, extends.end, boxes))
        return false;
    for (const IsoBox& box : boxes)
    {
        if (box.type != BoxType("trex"))
            continue;
        FieldReader fields(movie, box);
        fields.Skip(4);
        if (fields.Read32() != trackID)
            continue;
        fields.Skip(4);
        defaults.duration = fields.Read32();
        defaults.size = fields.Read32();
        defaults.flags = fields.Read32();
        return !fields.Failed();
    }
    return false;
}

// bytes is the payload of a "moof" box, and fileOffset is where that box itself starts in the
// file, header included, since offsets may count from there. On false, reason is set, and samples
// appended before the fault remain in the track.
bool ReadMovieFragment(const std::vector<uint8_t>& bytes, uint64_t fileOffset, uint64_t fileSize,
                       const FragmentDefaults& defaults, VideoTrack& track, std::string& reason)
{
    std::vector<IsoBox> fragments;
    if (!ReadChildBoxes(bytes, 0, bytes.size(), fragments))
    {
        reason = "a movie fragment does not read";
        return false;
    }
    // Without a base of its own, a track fragment's data follow the one before, the first's the
    // fragment's start.
    uint64_t dataEnd = fileOffset;
    for (const IsoBox& box : fragments)
    {
        std::vector<IsoBox> parts;
        if (box.type != BoxType("traf"))
            continue;
        if (!ReadChildBoxes(bytes, box.begin, box.end, parts))
        {
            reason = "a track fragment does not read";
            return false;
        }
        const IsoBox* header = FindBox(parts, BoxType("tfhd"));
        TrackFragment fragment;
        fragment.defaults = defaults;
        if (header == nullptr)
            continue;
        FieldReader flags(bytes, *header);
        // The flag is read ahead with a reader of its own, because the base to fall back on must
        // be known before the header is read. A base given in the header wins over both.
        const bool baseIsFragment = (flags.Read32() & kBaseIsMovieFragment) != 0;
        if (!ReadFragmentHeader(bytes, *header, track.trackID, baseIsFragment ? fileOffset : dataEnd, fragment))
            continue;
        ReadDecodeTime(bytes, FindBox(parts, BoxType("tfdt")), fragment);
        // Shared by the fragment's runs: ReadRun moves it past the data of each, so the next can
        // go on from there.
        uint64_t dataAt = fragment.base;
        for (const IsoBox& part : parts)
        {
            if (part.type != BoxType("trun"))
                continue;
            if (!ReadRun(bytes, part, fragment, fileSize, dataAt, track, reason))
                return false;
            // A later run's times follow this one's.
            fragment.hasDecodeTime = false;
        }
        dataEnd = dataAt;
    }
    return true;
}
}  // namespace media
