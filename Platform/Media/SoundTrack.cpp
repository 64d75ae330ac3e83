#include "Platform/Media/SoundTrack.h"

#include "Platform/Media/EditList.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/SampleTable.h"

namespace media
{
namespace
{
// The object types of the AAC family in a decoder configuration: MPEG-4 audio, and MPEG-2 AAC's
// Main, LC and SSR profiles.
bool IsAacObjectType(uint32_t type) { return type == 0x40 || type == 0x66 || type == 0x67 || type == 0x68; }

// A descriptor's tag and the range of its body, which the reader is moved past.
struct Descriptor
{
    uint32_t tag = 0;
    size_t begin = 0;
    size_t end = 0;
};

// The next descriptor: a tag, a size in up to four bytes of seven bits, then the body. False when
// it does not fit what is left.
bool ReadDescriptor(FieldReader& fields, Descriptor& descriptor)
{
    descriptor.tag = fields.Read8();
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
    {
        const uint32_t byte = fields.Read8();
        size = size << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0)
            break;
    }
    if (fields.Failed() || size > fields.Remaining())
        return false;
    descriptor.begin = fields.Position();
    descriptor.end = descriptor.begin + size;
    fields.Skip(size);
    return true;
}

// The first descriptor of the tag among those of bytes[begin, end).
bool FindDescriptor(const std::vector<uint8_t>& bytes, size_t begin, size_t end, uint32_t tag, Descriptor& found)
{
    FieldReader fields(bytes, begin, end);
    while (fields.Remaining() > 0)
    {
        if (!ReadDescriptor(fields, found))
            return false;
        if (found.tag == tag)
            return true;
    }
    return false;
}

enum class Configuration
{
    kAac,
    kOtherCodec,
    kUnreadable,
};

// The elementary stream descriptor of an "esds": its decoder configuration's object type, and the
// decoder-specific information that follows it (AAC's AudioSpecificConfig).
Configuration ReadElementaryStream(const std::vector<uint8_t>& bytes, const IsoBox& box, std::vector<uint8_t>& config)
{
    constexpr uint32_t kStreamTag = 3, kDecoderConfigTag = 4, kDecoderSpecificTag = 5;
    constexpr uint32_t kDependsOnStream = 0x80, kHasURL = 0x40, kHasClockStream = 0x20;
    FieldReader fields(bytes, box);
    fields.Skip(4);
    Descriptor stream, decoder, specific;
    if (fields.Failed() || !FindDescriptor(bytes, fields.Position(), box.end, kStreamTag, stream))
        return Configuration::kUnreadable;
    FieldReader head(bytes, stream.begin, stream.end);
    head.Skip(2);
    const uint32_t flags = head.Read8();
    if ((flags & kDependsOnStream) != 0)
        head.Skip(2);
    if ((flags & kHasURL) != 0)
        head.Skip(head.Read8());
    if ((flags & kHasClockStream) != 0)
        head.Skip(2);
    if (head.Failed() || !FindDescriptor(bytes, head.Position(), stream.end, kDecoderConfigTag, decoder))
        return Configuration::kUnreadable;
    FieldReader settings(bytes, decoder.begin, decoder.end);
    const uint32_t objectType = settings.Read8();
    settings.Skip(12);
    if (settings.Failed())
        return Configuration::kUnreadable;
    if (!IsAacObjectType(objectType))
        return Configuration::kOtherCodec;
    if (!FindDescriptor(bytes, settings.Position(), decoder.end, kDecoderSpecificTag, specific) ||
        specific.end == specific.begin)
        return Configuration::kUnreadable;
    config.assign(bytes.begin() + std::ptrdiff_t(specific.begin), bytes.begin() + std::ptrdiff_t(specific.end));
    return Configuration::kAac;
}

// The first sample description: an "mp4a" entry (of the three sound description versions) whose
// "esds", directly or in a "wave" box, configures an AAC decoder.
Configuration ReadDescription(const std::vector<uint8_t>& bytes, const IsoBox& box, std::vector<uint8_t>& config)
{
    FieldReader fields(bytes, box);
    fields.Skip(8);
    std::vector<IsoBox> entries;
    if (fields.Failed() || !ReadChildBoxes(bytes, fields.Position(), box.end, entries) || entries.empty())
        return Configuration::kUnreadable;
    const IsoBox& entry = entries.front();
    if (entry.type != BoxType("mp4a"))
        return Configuration::kOtherCodec;
    // The entry's reserved bytes and data reference, then the version of the sound description
    // whose fields (20 bytes; a version 1 adds 16, a version 2 36) come before its boxes.
    FieldReader sound(bytes, entry);
    sound.Skip(8);
    const uint32_t version = sound.Read16();
    const size_t extra = version == 0 ? 0 : version == 1 ? 16 : version == 2 ? 36 : SIZE_MAX;
    if (extra == SIZE_MAX)
        return Configuration::kUnreadable;
    sound.Skip(18 + extra);
    std::vector<IsoBox> parts, wrapped;
    if (sound.Failed() || !ReadChildBoxes(bytes, sound.Position(), entry.end, parts))
        return Configuration::kUnreadable;
    const IsoBox* stream = FindBox(parts, BoxType("esds"));
    const IsoBox* wave = FindBox(parts, BoxType("wave"));
    if (stream == nullptr && wave != nullptr && ReadChildBoxes(bytes, wave->begin, wave->end, wrapped))
        stream = FindBox(wrapped, BoxType("esds"));
    return stream != nullptr ? ReadElementaryStream(bytes, *stream, config) : Configuration::kUnreadable;
}
}  // namespace

bool PlaceSoundTrack(const std::vector<uint8_t>& bytes, const IsoBox& track, uint32_t movieTimescale, SoundTrack& sound)
{
    std::vector<IsoBox> parts;
    EditList list;
    const IsoBox* edits = ReadChildBoxes(bytes, track.begin, track.end, parts) ? FindBox(parts, BoxType("edts")) : nullptr;
    const EditListResult result = ReadEditList(bytes, edits, list);
    if (result == EditListResult::kUnfollowable || (result == EditListResult::kRead && movieTimescale == 0))
        return false;
    if (result == EditListResult::kNone)
    {
        sound.mediaStart = sound.samples.empty() ? 0 : sound.samples.front().decodeTime;
        return true;
    }
    sound.leadSeconds = double(list.emptyTime) / movieTimescale;
    sound.mediaStart = list.mediaStart;
    sound.shownSeconds = double(list.shownTime) / movieTimescale;
    return true;
}

SoundTrackResult ReadSoundTrack(const std::vector<uint8_t>& bytes, const SoundTrackBoxes& boxes, SoundTrack& sound,
                                std::string& reason)
{
    std::vector<IsoBox> table;
    const IsoBox* description = ReadChildBoxes(bytes, boxes.table.begin, boxes.table.end, table)
                                    ? FindBox(table, BoxType("stsd"))
                                    : nullptr;
    sound.trackID = boxes.trackID;
    sound.timescale = boxes.timescale;
    const Configuration configuration =
        description != nullptr ? ReadDescription(bytes, *description, sound.decoderConfig) : Configuration::kUnreadable;
    if (configuration == Configuration::kOtherCodec)
        return SoundTrackResult::kNotAac;
    if (configuration == Configuration::kUnreadable)
    {
        reason = "its sound's sample description does not read";
        return SoundTrackResult::kUnreadable;
    }
    if (sound.timescale == 0 || sound.timescale > 0x7FFFFFFFu)
    {
        reason = "its sound's media header has no usable time scale";
        return SoundTrackResult::kUnreadable;
    }
    if (ReadSamples(bytes, table, boxes.fileSize, sound.samples, reason) == SampleTableResult::kUnreadable)
    {
        reason = "its sound: " + reason;
        return SoundTrackResult::kUnreadable;
    }
    return SoundTrackResult::kRead;
}
}  // namespace media
