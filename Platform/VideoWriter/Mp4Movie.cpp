/*
 * Lays out the payloads of an MP4 file's type box and movie box from one track's sample tables.
 * The helpers fill a BoxBytes with a payload, and the parent's PutBox sets it under a four-letter
 * code, so the tree is built from the inside out. Movie joins the headers, the sample table and,
 * when there is some, the user data. Nothing is kept between calls: the Mp4Track is only read, and
 * its vectors must already agree with each other. CheckMetadata and CheckTags hold the size
 * limits, which the builders themselves do not test, so a caller runs them first.
 */
#include "Platform/VideoWriter/Mp4Movie.h"

namespace videowriter
{
namespace
{
// The movie and track headers count time in this unit, milliseconds; the media header and the
// sample durations use kMediaTimescale.
constexpr uint32_t kMovieTimescale = 1000;

uint64_t MediaTicks(const Mp4Track& track)
{
    uint64_t ticks = 0;
    for (uint32_t duration : track.durations)
        ticks += duration;
    return ticks;
}

uint32_t MovieDuration(const Mp4Track& track)
{
    // Half the divisor is added so that the division rounds to the nearest: 43200 ticks give
    // (43200000 + 45000) / 90000 = 480. The 64-bit sum keeps the product from overflowing 32 bits.
    return uint32_t((MediaTicks(track) * kMovieTimescale + kMediaTimescale / 2) / kMediaTimescale);
}

BoxBytes MovieHeader(const Mp4Track& track)
{
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.PutZeros(8);
    box.Put32(kMovieTimescale);
    box.Put32(MovieDuration(track));
    // Playback rate 1.0 in 16.16 fixed point, then volume 1.0 in 8.8.
    box.Put32(0x00010000);
    box.Put16(0x0100);
    box.PutZeros(10);
    box.PutMatrix();
    box.PutZeros(24);
    // The next free track number; TrackHeader gives the one track number 1.
    box.Put32(2);
    return box;
}

BoxBytes TrackHeader(const Mp4Track& track)
{
    BoxBytes box;
    // Flags 1 and 2 together: the track is enabled and takes part in the movie.
    box.PutFullHeader(0, 3);
    box.PutZeros(8);
    box.Put32(1);
    box.Put32(0);
    box.Put32(MovieDuration(track));
    box.PutZeros(8);
    box.Put32(0);
    box.Put32(0);
    box.PutMatrix();
    // Sizes are 16.16 fixed point here, so a width of 320 becomes 0x01400000; the sample entry
    // holds plain pixels.
    box.Put32(uint32_t(track.width) << 16);
    box.Put32(uint32_t(track.height) << 16);
    return box;
}

BoxBytes MediaHeader(const Mp4Track& track)
{
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.PutZeros(8);
    box.Put32(kMediaTimescale);
    box.Put32(uint32_t(MediaTicks(track)));
    // Each letter is stored less 0x60 in five bits: 21, 14 and 4 pack into 0x55C4.
    box.Put16(0x55C4);  // "und"
    box.Put16(0);
    return box;
}

BoxBytes Handler()
{
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.Put32(0);
    box.PutCode("vide");
    box.PutZeros(12);
    box.PutText("VideoHandler");
    box.Put8(0);
    return box;
}

BoxBytes SampleEntry(const Mp4Track& track)
{
    BoxBytes config;
    config.Put8(1);
    // Profile, compatibility flags and level repeat the three bytes after the parameter set's NAL
    // header byte, so the sequence must have at least four bytes.
    config.Put8(track.sequence[1]);
    config.Put8(track.sequence[2]);
    config.Put8(track.sequence[3]);
    config.Put8(0xFC | 3);  // 4-byte NAL lengths
    // The low five bits count the sequence parameter sets, the three above are reserved ones. The
    // count of picture sets further down is a whole byte.
    config.Put8(0xE0 | 1);
    config.Put16(uint32_t(track.sequence.size()));
    config.PutBytes(track.sequence);
    config.Put8(1);
    config.Put16(uint32_t(track.picture.size()));
    config.PutBytes(track.picture);

    BoxBytes entry;
    entry.PutZeros(6);
    // Data reference 1 is the single "url " entry that MediaInformation writes.
    entry.Put16(1);
    entry.PutZeros(16);
    entry.Put16(uint32_t(track.width));
    entry.Put16(uint32_t(track.height));
    entry.Put32(0x00480000);
    entry.Put32(0x00480000);
    entry.Put32(0);
    entry.Put16(1);
    entry.PutZeros(32);
    entry.Put16(0x0018);
    entry.Put16(0xFFFF);
    entry.PutBox("avcC", config);

    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.Put32(1);
    box.PutBox("avc1", entry);
    return box;
}

// Runs of equal values, as the time and composition tables hold them.
template <typename T>
std::vector<std::pair<uint32_t, T>> Runs(const std::vector<T>& values)
{
    // Durations 3600, 3600, 10800, 3600 become (2, 3600), (1, 10800), (1, 3600). Only neighbours
    // merge, because the order of the runs is the order of the samples.
    std::vector<std::pair<uint32_t, T>> runs;
    for (T value : values)
        if (!runs.empty() && runs.back().second == value)
            ++runs.back().first;
        else
            runs.push_back({1, value});
    return runs;
}

BoxBytes TimeToSample(const Mp4Track& track)
{
    const auto runs = Runs(track.durations);
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.Put32(uint32_t(runs.size()));
    for (const auto& [count, duration] : runs)
    {
        box.Put32(count);
        box.Put32(duration);
    }
    return box;
}

// Signed offsets (version 1).
BoxBytes CompositionOffsets(const std::vector<int32_t>& offsets)
{
    const auto runs = Runs(offsets);
    BoxBytes box;
    box.PutFullHeader(1, 0);
    box.Put32(uint32_t(runs.size()));
    for (const auto& [count, offset] : runs)
    {
        box.Put32(count);
        // The cast keeps the two's complement bits: -3600 is stored as 0xFFFFF1F0, which version 1
        // readers take as signed.
        box.Put32(uint32_t(offset));
    }
    return box;
}

BoxBytes SyncSamples(const Mp4Track& track)
{
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.Put32(uint32_t(track.syncNumbers.size()));
    for (uint32_t number : track.syncNumbers)
        box.Put32(number);
    return box;
}

// Whole chunks of framesPerChunk, then a shorter last one.
BoxBytes SampleToChunk(const Mp4Track& track)
{
    const uint32_t count = uint32_t(track.sizes.size());
    // Ten samples in chunks of four give whole 2 and rest 2, so the entries are (1, 4, 1) and (3,
    // 2, 1): first chunk, samples a chunk, sample description. An entry holds until the next one's
    // first chunk, so equal chunks share one. framesPerChunk must not be 0.
    const uint32_t whole = count / track.framesPerChunk, rest = count % track.framesPerChunk;
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.Put32((whole > 0 ? 1 : 0) + (rest > 0 ? 1 : 0));
    if (whole > 0)
    {
        box.Put32(1);
        box.Put32(track.framesPerChunk);
        box.Put32(1);
    }
    if (rest > 0)
    {
        box.Put32(whole + 1);
        box.Put32(rest);
        box.Put32(1);
    }
    return box;
}

BoxBytes SampleSizes(const Mp4Track& track)
{
    BoxBytes box;
    box.PutFullHeader(0, 0);
    // A common size of 0 tells readers that a size for each sample follows.
    box.Put32(0);
    box.Put32(uint32_t(track.sizes.size()));
    for (uint32_t size : track.sizes)
        box.Put32(size);
    return box;
}

BoxBytes ChunkOffsets(const Mp4Track& track, bool wide)
{
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.Put32(uint32_t(track.chunkOffsets.size()));
    for (uint64_t offset : track.chunkOffsets)
        if (wide)
            box.Put64(offset);
        else
            box.Put32(uint32_t(offset));
    return box;
}

BoxBytes SampleTable(const Mp4Track& track, bool wide)
{
    BoxBytes box;
    box.PutBox("stsd", SampleEntry(track));
    box.PutBox("stts", TimeToSample(track));
    if (!track.compositionOffsets.empty())
        box.PutBox("ctts", CompositionOffsets(track.compositionOffsets));
    box.PutBox("stss", SyncSamples(track));
    box.PutBox("stsc", SampleToChunk(track));
    box.PutBox("stsz", SampleSizes(track));
    // The code and the entry width must switch together, since a reader learns the width from the
    // code. Narrow entries keep the low 32 bits only, so offsets from 4 GiB up need the wide form.
    box.PutBox(wide ? "co64" : "stco", ChunkOffsets(track, wide));
    return box;
}

BoxBytes MediaInformation(const Mp4Track& track, bool wide)
{
    BoxBytes videoHeader;
    videoHeader.PutFullHeader(0, 1);
    videoHeader.PutZeros(8);
    BoxBytes location;
    location.PutFullHeader(0, 1);  // in this file
    BoxBytes references;
    references.PutFullHeader(0, 0);
    references.Put32(1);
    references.PutBox("url ", location);
    BoxBytes information;
    information.PutBox("dref", references);
    BoxBytes box;
    box.PutBox("vmhd", videoHeader);
    box.PutBox("dinf", information);
    box.PutBox("stbl", SampleTable(track, wide));
    return box;
}

constexpr size_t kMaxTagBytes = 64u << 20;

// An item of the metadata item list: its text in a data box, typed UTF-8 (1), no locale.
void PutTextItem(BoxBytes& list, const char* type, const std::string& text)
{
    if (text.empty())
        return;
    BoxBytes data;
    data.Put32(1);
    data.Put32(0);
    data.PutText(text);
    BoxBytes item;
    item.PutBox("data", data);
    list.PutBox(type, item);
}

// The metadata box as common tools read it: a handler of kind "mdir", then the item list.
BoxBytes MetadataItems(const Mp4Tags& tags)
{
    BoxBytes handler;
    handler.PutFullHeader(0, 0);
    handler.Put32(0);
    handler.PutCode("mdir");
    handler.PutCode("appl");
    handler.PutZeros(8);
    handler.Put8(0);
    BoxBytes list;
    PutTextItem(list, "\xA9" "nam", tags.title);
    // The literal is split because c is a hex digit and would otherwise be read as part of the
    // \xA9 escape.
    PutTextItem(list, "\xA9" "cmt", tags.comment);
    BoxBytes box;
    box.PutFullHeader(0, 0);
    box.PutBox("hdlr", handler);
    box.PutBox("ilst", list);
    return box;
}

// The project's own: one box a pair, the key's length (16 bits) and bytes, the value's length (32
// bits) and bytes. Then the standard tags.
BoxBytes UserData(const std::vector<std::pair<std::string, std::string>>& metadata, const Mp4Tags& tags)
{
    BoxBytes box;
    for (const auto& [key, value] : metadata)
    {
        BoxBytes pair;
        // A 16-bit key length is why CheckMetadata stops keys at 65535 bytes.
        pair.Put16(uint32_t(key.size()));
        pair.PutText(key);
        pair.Put32(uint32_t(value.size()));
        pair.PutText(value);
        box.PutBox("ktxt", pair);
    }
    if (!tags.title.empty() || !tags.comment.empty())
        box.PutBox("meta", MetadataItems(tags));
    return box;
}
}  // namespace

BoxBytes FileType()
{
    BoxBytes box;
    box.PutCode("isom");
    box.Put32(0x200);
    for (const char* brand : {"isom", "iso2", "avc1", "mp41"})
        box.PutCode(brand);
    return box;
}

// With the same table lengths and the same wideOffsets the size is the same, so a caller can
// measure the box first and fill in the real chunk offsets afterwards.
BoxBytes Movie(const Mp4Track& track, bool wideOffsets)
{
    BoxBytes media;
    media.PutBox("mdhd", MediaHeader(track));
    media.PutBox("hdlr", Handler());
    media.PutBox("minf", MediaInformation(track, wideOffsets));
    BoxBytes trak;
    trak.PutBox("tkhd", TrackHeader(track));
    trak.PutBox("mdia", media);
    BoxBytes movie;
    movie.PutBox("mvhd", MovieHeader(track));
    movie.PutBox("trak", trak);
    if (!track.metadata.empty() || !track.tags.title.empty() || !track.tags.comment.empty())
        movie.PutBox("udta", UserData(track.metadata, track.tags));
    return movie;
}

bool CheckMetadata(const std::vector<std::pair<std::string, std::string>>& metadata, std::string& error)
{
    for (const auto& [key, value] : metadata)
        if (key.size() > 0xFFFF || value.size() > (64u << 20))
        {
            error = "a video's metadata key is at most 65535 bytes and its value 64 MiB";
            return false;
        }
    return true;
}

bool CheckTags(const Mp4Tags& tags, std::string& error)
{
    if (tags.title.size() <= kMaxTagBytes && tags.comment.size() <= kMaxTagBytes)
        return true;
    error = "a video's title and comment are at most 64 MiB each";
    return false;
}
}  // namespace videowriter
