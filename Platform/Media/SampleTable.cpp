/*
 * Turns the boxes of a track's sample table into one VideoSample per sample. ReadSampleTable reads
 * the video description first and leaves the rest to ReadSamples, which also serves tracks without
 * one. The order of the readers matters: the sizes create the vector, chunk placement adds up
 * those sizes, and presentation times start from the decode times. Sizes, times and chunks must
 * cover every sample or the table is refused with a reason, while composition offsets and sync
 * samples are optional and used as far as they go. Whether samples lie within the file is left to
 * FirstMissingSample.
 */
#include "Platform/Media/SampleTable.h"

#include "Platform/Media/AvcParameters.h"
#include "Platform/Media/H264Decoder.h"
#include "Platform/Media/MovieFile.h"

namespace media
{
namespace
{
constexpr int kMaxFrameSide = 8192;

// A table's entry count, when its entries fit the rest of the box.
bool EntryCount(FieldReader& fields, size_t entryBytes, uint32_t& count)
{
    // The product is taken in 64 bits: 0x20000000 entries of 8 bytes would wrap to 0 in 32 bits
    // and pass the check.
    fields.Skip(4);
    count = fields.Read32();
    return !fields.Failed() && uint64_t(count) * entryBytes <= fields.Remaining();
}

bool ReadDescription(const std::vector<uint8_t>& bytes, const IsoBox& box, VideoTrack& track, std::string& reason)
{
    FieldReader fields(bytes, box);
    // Passes over the version, flags and entry count; the entries are found by walking the child
    // boxes instead. Only the first one is used, for all samples.
    fields.Skip(8);
    std::vector<IsoBox> entries;
    if (fields.Failed() || !ReadChildBoxes(bytes, fields.Position(), box.end, entries) || entries.empty())
    {
        reason = "its sample description does not read";
        return false;
    }
    const IsoBox& entry = entries.front();
    if (entry.type != BoxType("avc1") && entry.type != BoxType("avc3"))
    {
        reason = "its video is not H.264";
        return false;
    }
    FieldReader visual(bytes, entry);
    // The fixed fields of a visual sample entry take 24 + 4 + 50 = 78 bytes, with width and height
    // after the first 24. The child boxes, avcC among them, start right behind, so a wrong skip
    // would make them unreadable.
    visual.Skip(24);
    track.width = int(visual.Read16());
    track.height = int(visual.Read16());
    visual.Skip(50);
    std::vector<IsoBox> parts;
    if (visual.Failed() || !ReadChildBoxes(bytes, visual.Position(), entry.end, parts))
    {
        reason = "its sample description does not read";
        return false;
    }
    if (track.width < 1 || track.height < 1 || track.width > kMaxFrameSide || track.height > kMaxFrameSide)
    {
        reason = "its frame size " + std::to_string(track.width) + " x " + std::to_string(track.height) +
                 " is outside 1 to " + std::to_string(kMaxFrameSide) + " a side";
        return false;
    }
    const IsoBox* config = FindBox(parts, BoxType("avcC"));
    if (config == nullptr)
    {
        reason = "its H.264 sample description has no configuration";
        return false;
    }
    // A stream the decoder cannot play is refused now, not at its first frame.
    return ReadAvcConfiguration(bytes, *config, track, reason) && H264Decoder::Takes(track, reason);
}

// The sample count and sizes; the count is bounded by the file (every sample but an empty one
// takes a byte of it) before the samples are made.
bool ReadSizes(const std::vector<uint8_t>& bytes, const IsoBox& box, uint64_t fileSize, std::vector<VideoSample>& samples,
               std::string& reason)
{
    FieldReader fields(bytes, box);
    fields.Skip(4);
    const uint32_t constant = fields.Read32();
    const uint32_t count = fields.Read32();
    // A nonzero constant size means no table of sizes follows, so only the file size bounds the
    // count. Otherwise 1000 samples need 4000 bytes left in the box.
    const bool fits = constant != 0 || uint64_t(count) * 4 <= fields.Remaining();
    if (fields.Failed() || !fits || count > fileSize)
    {
        reason = "its sample table claims " + std::to_string(count) + " samples, more than the file holds";
        return false;
    }
    samples.resize(count);
    for (VideoSample& sample : samples)
        sample.size = constant != 0 ? constant : fields.Read32();
    return true;
}

bool ReadTimes(const std::vector<uint8_t>& bytes, const IsoBox& box, std::vector<VideoSample>& samples, std::string& reason)
{
    FieldReader fields(bytes, box);
    uint32_t entries = 0;
    if (!EntryCount(fields, 8, entries))
    {
        reason = "its time-to-sample table does not fit its box";
        return false;
    }
    size_t next = 0;
    int64_t time = 0;
    // Each entry is a run of samples with the same duration. Runs of 2 x 100 and 1 x 50 give
    // decode times 0, 100, 200 and durations 100, 100, 50. Entries beyond the last sample are
    // ignored, so a huge run count cannot write past the vector; too few are an error below.
    for (uint32_t e = 0; e < entries && next < samples.size(); ++e)
    {
        const uint32_t count = fields.Read32(), delta = fields.Read32();
        for (uint32_t i = 0; i < count && next < samples.size(); ++i, time += delta)
        {
            samples[next].decodeTime = time;
            samples[next++].duration = delta;
        }
    }
    if (next < samples.size())
    {
        reason = "its time-to-sample table gives times to " + std::to_string(next) + " of " +
                 std::to_string(samples.size()) + " samples";
        return false;
    }
    return true;
}

void ReadCompositionOffsets(const std::vector<uint8_t>& bytes, const IsoBox* box, std::vector<VideoSample>& samples)
{
    // Set for all samples first, so those the offsets do not reach are presented at their decode
    // time.
    for (VideoSample& sample : samples)
        sample.presentationTime = sample.decodeTime;
    if (box == nullptr)
        return;
    FieldReader fields(bytes, *box);
    // The version byte decides the sign: raw 0xFFFFFF9C is -100 in version 1 but 4294967196
    // otherwise.
    const bool signedOffsets = fields.Read8() == 1;
    fields.Skip(3);
    const uint32_t entries = fields.Read32();
    size_t next = 0;
    // The entry count is not checked up front; the loop stops once less than a whole 8-byte entry
    // is left.
    for (uint32_t e = 0; e < entries && next < samples.size() && fields.Remaining() >= 8; ++e)
    {
        const uint32_t count = fields.Read32(), raw = fields.Read32();
        const int64_t offset = signedOffsets ? int64_t(int32_t(raw)) : int64_t(raw);
        for (uint32_t i = 0; i < count && next < samples.size(); ++i, ++next)
            samples[next].presentationTime = samples[next].decodeTime + offset;
    }
}

bool ReadChunks(const std::vector<uint8_t>& bytes, const IsoBox& toChunk, const IsoBox& offsets, bool wide,
                std::vector<VideoSample>& samples, std::string& reason)
{
    FieldReader chunks(bytes, offsets), runs(bytes, toChunk);
    uint32_t chunkCount = 0, runCount = 0;
    if (!EntryCount(chunks, wide ? 8 : 4, chunkCount) || !EntryCount(runs, 12, runCount))
    {
        reason = "its chunk tables do not fit their boxes";
        return false;
    }
    std::vector<uint32_t> firstChunk(runCount), perChunk(runCount);
    for (uint32_t r = 0; r < runCount; ++r)
    {
        firstChunk[r] = runs.Read32();
        perChunk[r] = runs.Read32();
        // Skips the sample description index, since only the first description is read.
        runs.Skip(4);
    }
    size_t next = 0, run = 0;
    for (uint32_t chunk = 1; chunk <= chunkCount && next < samples.size(); ++chunk)
    {
        uint64_t at = wide ? chunks.Read64() : chunks.Read32();
        // A run holds until the next run's first chunk, and chunks are numbered from 1. With runs
        // (first 1, 3 samples) and (first 4, 2 samples), chunks 1 to 3 hold 3 samples each and
        // chunks from 4 on hold 2. Chunks before the first run's start get none.
        while (run + 1 < runCount && firstChunk[run + 1] <= chunk)
            ++run;
        const uint32_t count = runCount > 0 && firstChunk[run] <= chunk ? perChunk[run] : 0;
        for (uint32_t i = 0; i < count && next < samples.size(); ++i)
        {
            // Samples lie back to back in their chunk: a chunk at 1000 with sizes 200 and 150 puts
            // them at 1000 and 1200. The sizes must therefore be read already.
            samples[next].offset = at;
            at += samples[next++].size;
        }
    }
    if (next < samples.size())
    {
        reason = "its chunk tables place " + std::to_string(next) + " of " + std::to_string(samples.size()) +
                 " samples";
        return false;
    }
    return true;
}

void ReadSyncSamples(const std::vector<uint8_t>& bytes, const IsoBox* box, std::vector<VideoSample>& samples)
{
    // Without the table every sample is a sync sample.
    for (VideoSample& sample : samples)
        sample.sync = box == nullptr;
    if (box == nullptr)
        return;
    FieldReader fields(bytes, *box);
    uint32_t entries = 0;
    // A count too large for the box is cut to the whole entries left rather than refused: 10 bytes
    // give 2 entries.
    if (!EntryCount(fields, 4, entries))
        entries = uint32_t(fields.Remaining() / 4);
    for (uint32_t e = 0; e < entries; ++e)
    {
        const uint32_t number = fields.Read32();
        // Sample numbers start at 1, so 0 would index before the vector; it and numbers past the
        // end are passed over.
        if (number >= 1 && number <= samples.size())
            samples[number - 1].sync = true;
    }
    // Decoding starts at the first sample whatever the table says.
    if (!samples.empty())
        samples.front().sync = true;
}
}  // namespace

SampleTableResult ReadSamples(const std::vector<uint8_t>& bytes, const std::vector<IsoBox>& table, uint64_t fileSize,
                              std::vector<VideoSample>& samples, std::string& reason)
{
    const IsoBox* sizes = FindBox(table, BoxType("stsz"));
    const IsoBox* times = FindBox(table, BoxType("stts"));
    const IsoBox* toChunk = FindBox(table, BoxType("stsc"));
    const IsoBox* offsets = FindBox(table, BoxType("stco"));
    const IsoBox* wideOffsets = FindBox(table, BoxType("co64"));
    if (sizes == nullptr || !ReadSizes(bytes, *sizes, fileSize, samples, reason))
    {
        // An empty reason is how a missing box is told from a failed ReadSizes, which writes its
        // own, so callers must pass the reason in empty.
        if (reason.empty())
            reason = "it has no sample sizes";
        return SampleTableResult::kUnreadable;
    }
    // With a count of 0 the other tables are not looked at, and their absence is no error.
    if (samples.empty())
        return SampleTableResult::kEmpty;
    if (times == nullptr || toChunk == nullptr || (offsets == nullptr && wideOffsets == nullptr))
    {
        reason = "its sample table lacks times or chunks";
        return SampleTableResult::kUnreadable;
    }
    // The 32-bit offsets win when both boxes exist. The wide flag must match the box passed, as it
    // sets whether entries are read as 4 or 8 bytes.
    if (!ReadTimes(bytes, *times, samples, reason) ||
        !ReadChunks(bytes, *toChunk, offsets != nullptr ? *offsets : *wideOffsets, offsets == nullptr, samples, reason))
        return SampleTableResult::kUnreadable;
    ReadCompositionOffsets(bytes, FindBox(table, BoxType("ctts")), samples);
    ReadSyncSamples(bytes, FindBox(table, BoxType("stss")), samples);
    return SampleTableResult::kRead;
}

SampleTableResult ReadSampleTable(const std::vector<uint8_t>& bytes, const IsoBox& table, uint64_t fileSize,
                                  VideoTrack& track, std::string& reason)
{
    std::vector<IsoBox> boxes;
    if (!ReadChildBoxes(bytes, table.begin, table.end, boxes))
    {
        reason = "its sample table does not read";
        return SampleTableResult::kUnreadable;
    }
    const IsoBox* description = FindBox(boxes, BoxType("stsd"));
    // Empty only when the sizes are missing too; sizes without a description make the table
    // unreadable.
    if (description == nullptr && FindBox(boxes, BoxType("stsz")) == nullptr)
        return SampleTableResult::kEmpty;
    if (description == nullptr || !ReadDescription(bytes, *description, track, reason))
    {
        if (reason.empty())
            reason = "it has samples but no sample description";
        return SampleTableResult::kUnreadable;
    }
    // On failure the track may be left partly filled, with its frame size and some samples set, so
    // only a kRead result makes it usable.
    return ReadSamples(bytes, boxes, fileSize, track.samples, reason);
}

size_t FirstMissingSample(const std::vector<VideoSample>& samples, uint64_t fileSize)
{
    // Subtracting avoids the wrap that offset + size could have, and the first test keeps the
    // subtraction from going below 0. In a file of 1000 bytes, a sample at 900 fits with size 100
    // but not 101. The result is the first in decode order, not the one with the lowest offset.
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i].offset > fileSize || samples[i].size > fileSize - samples[i].offset)
            return i;
    return samples.size();
}
}  // namespace media
