#include "Platform/Media/MovieFile.h"

#include <cmath>

#include "Platform/Media/IsoBoxes.h"
#include "Platform/Media/MediaLog.h"
#include "Platform/Media/SampleTable.h"

namespace media
{
namespace
{
// A movie box larger than this is not taken for a header.
constexpr uint64_t kMaxMovieBoxBytes = 64u << 20;

// The movie box's payload, found among the file's top-level boxes by their headers alone; false
// with the reason when there is none whole.
bool ReadMovieBox(const MediaSource& source, std::vector<uint8_t>& movie, std::string& reason)
{
    const uint64_t length = source.Size();
    if (length == 0)
    {
        reason = "the file is empty";
        return false;
    }
    uint64_t at = 0;
    for (size_t boxes = 0; at < length && boxes < kMaxBoxesPerLevel; ++boxes)
    {
        uint8_t head[16];
        if (length - at < 8 || !source.Read(at, 8, head))
            break;
        uint64_t size = uint64_t(head[0]) << 24 | uint64_t(head[1]) << 16 | uint64_t(head[2]) << 8 | head[3];
        const uint32_t type = uint32_t(head[4]) << 24 | uint32_t(head[5]) << 16 | uint32_t(head[6]) << 8 | head[7];
        uint64_t header = 8;
        if (size == 1)
        {
            if (length - at < 16 || !source.Read(at + 8, 8, head + 8))
                break;
            size = 0;
            for (int i = 8; i < 16; ++i)
                size = size << 8 | head[i];
            header = 16;
        }
        else if (size == 0)
        {
            size = length - at;
        }
        if (size < header)
            break;
        if (type == BoxType("moov"))
        {
            if (size > length - at)
            {
                reason = "the file is cut short inside its movie header";
                return false;
            }
            if (size - header > kMaxMovieBoxBytes)
            {
                reason = "its movie header is over " + std::to_string(kMaxMovieBoxBytes >> 20) + " MiB";
                return false;
            }
            movie.resize(size_t(size - header));
            if (!source.Read(at + header, movie.size(), movie.data()))
            {
                reason = "its movie header cannot be read";
                return false;
            }
            return true;
        }
        if (size > length - at)
            break;
        at += size;
    }
    reason = "no movie header: not an MP4 file, or one cut short before it";
    return false;
}

// Seconds of a movie or media header (version 0 or 1), with its time scale.
double HeaderSeconds(const std::vector<uint8_t>& bytes, const IsoBox& box, uint32_t& timescale)
{
    FieldReader fields(bytes, box);
    const bool wide = fields.Read8() == 1;
    fields.Skip(3 + (wide ? 16 : 8));
    timescale = fields.Read32();
    const uint64_t duration = wide ? fields.Read64() : fields.Read32();
    return fields.Failed() || timescale == 0 ? -1.0 : double(duration) / timescale;
}

const IsoBox* Child(const std::vector<uint8_t>& bytes, const IsoBox* parent, const char (&type)[5], std::vector<IsoBox>& boxes)
{
    if (parent == nullptr || !ReadChildBoxes(bytes, parent->begin, parent->end, boxes))
        return nullptr;
    return FindBox(boxes, BoxType(type));
}

uint32_t HandlerOf(const std::vector<uint8_t>& bytes, const IsoBox& media)
{
    std::vector<IsoBox> boxes;
    const IsoBox* handler = Child(bytes, &media, "hdlr", boxes);
    if (handler == nullptr)
        return 0;
    FieldReader fields(bytes, *handler);
    fields.Skip(8);
    return fields.Read32();
}

// Presentation times that go backwards give way to the decode times; the end covers the last
// frame shown.
void MendTimes(const std::string& name, VideoTrack& track)
{
    int64_t previous = 0;
    for (const VideoSample& sample : track.samples)
    {
        if (sample.presentationTime < previous)
        {
            LogMediaFault(name, MediaFault::kTimesBackwards,
                          "its frames' presentation times go backwards; they are shown in decode order");
            for (VideoSample& each : track.samples)
                each.presentationTime = each.decodeTime;
            break;
        }
        previous = sample.presentationTime;
    }
    const VideoSample& last = track.samples.back();
    track.endTime = std::max(track.endTime, last.presentationTime + (track.endTime - last.decodeTime));
}

void FindMissingSamples(const MediaSource& source, VideoTrack& track)
{
    track.firstMissingSample = track.samples.size();
    for (size_t i = 0; i < track.samples.size(); ++i)
    {
        const VideoSample& sample = track.samples[i];
        if (sample.offset <= source.Size() && sample.size <= source.Size() - sample.offset)
            continue;
        track.firstMissingSample = i;
        LogMediaFault(source.Name(), MediaFault::kPastTheEnd,
                      "sample " + std::to_string(i) + " of " + std::to_string(track.samples.size()) +
                          " lies past the file's end; playback stops there");
        return;
    }
}

void ReadVideoTrack(const std::vector<uint8_t>& bytes, const IsoBox& track, const IsoBox& media, MovieFile& movie)
{
    movie.hasVideoTrack = true;
    std::vector<IsoBox> parts, mediaParts, information;
    if (const IsoBox* header = Child(bytes, &track, "tkhd", parts); header != nullptr && header->end - header->begin >= 8)
    {
        FieldReader size(bytes, header->end - 8, header->end);
        movie.trackWidth = int(size.Read32() >> 16);
        movie.trackHeight = int(size.Read32() >> 16);
    }
    uint32_t timescale = 0;
    const IsoBox* mediaHeader = Child(bytes, &media, "mdhd", mediaParts);
    if (mediaHeader != nullptr)
        HeaderSeconds(bytes, *mediaHeader, timescale);
    const IsoBox* table = Child(bytes, Child(bytes, &media, "minf", mediaParts), "stbl", information);
    if (table == nullptr)
        return;
    auto video = std::make_unique<VideoTrack>();
    std::string reason;
    const SampleTableResult result = ReadSampleTable(bytes, *table, movie.source->Size(), *video, reason);
    if (result == SampleTableResult::kUnreadable)
    {
        movie.unplayable = reason;
        return;
    }
    if (result == SampleTableResult::kEmpty)
        return;
    if (timescale == 0 || timescale > 0x7FFFFFFFu)
    {
        movie.unplayable = "its video's media header has no usable time scale";
        return;
    }
    video->timescale = timescale;
    MendTimes(movie.source->Name(), *video);
    FindMissingSamples(*movie.source, *video);
    movie.video = std::move(video);
}

void ReadUserData(const std::vector<uint8_t>& bytes, const IsoBox& data, MovieFile& movie)
{
    std::vector<IsoBox> boxes;
    if (!ReadChildBoxes(bytes, data.begin, data.end, boxes))
        return;
    for (const IsoBox& box : boxes)
    {
        if (box.type == BoxType("meta"))
            ReadMetadataItems(bytes, box, movie.tags);
        if (box.type != BoxType("ktxt"))
            continue;
        FieldReader fields(bytes, box);
        std::vector<uint8_t> key = fields.ReadBytes(fields.Read16());
        std::vector<uint8_t> value = fields.ReadBytes(fields.Read32());
        if (!fields.Failed())
            movie.metadata.emplace_back(std::string(key.begin(), key.end()), std::string(value.begin(), value.end()));
    }
}

// The samples' length wins over a header that disagrees by more than a frame.
void CheckDuration(MovieFile& movie)
{
    const VideoTrack* video = movie.video.get();
    if (video == nullptr || video->samples.empty())
        return;
    const double samples = video->Seconds(video->endTime);
    const double frame = samples / double(video->samples.size());
    if (movie.duration >= 0.0 && std::fabs(samples - movie.duration) <= frame + 1e-9)
        return;
    LogMediaFault(movie.source->Name(), MediaFault::kDuration,
                  "its header's duration of " + std::to_string(movie.duration) + " s disagrees with its samples' " +
                      std::to_string(samples) + " s; the samples' is played");
    movie.duration = samples;
}
}  // namespace

std::shared_ptr<const MovieFile> ReadMovieFile(std::shared_ptr<MediaSource> source)
{
    if (source == nullptr)
        return nullptr;
    std::vector<uint8_t> bytes;
    std::string reason;
    std::vector<IsoBox> boxes;
    if (!ReadMovieBox(*source, bytes, reason) || !ReadChildBoxes(bytes, 0, bytes.size(), boxes))
    {
        LogMediaFault(source->Name(), MediaFault::kNotAMovie, reason.empty() ? "its movie header does not read" : reason);
        return nullptr;
    }
    auto movie = std::make_shared<MovieFile>();
    movie->source = std::move(source);
    uint32_t timescale = 0;
    const IsoBox* header = FindBox(boxes, BoxType("mvhd"));
    movie->duration = header != nullptr ? HeaderSeconds(bytes, *header, timescale) : -1.0;
    for (const IsoBox& box : boxes)
    {
        std::vector<IsoBox> parts;
        const IsoBox* media = box.type == BoxType("trak") ? Child(bytes, &box, "mdia", parts) : nullptr;
        const uint32_t kind = media != nullptr ? HandlerOf(bytes, *media) : 0;
        if (kind == BoxType("soun"))
            ++movie->audioTrackCount;
        else if (kind == BoxType("vide") && !movie->hasVideoTrack)
            ReadVideoTrack(bytes, box, *media, *movie);
        else if (box.type == BoxType("udta"))
            ReadUserData(bytes, box, *movie);
    }
    if (!movie->unplayable.empty())
        LogMediaFault(movie->source->Name(), MediaFault::kUnreadableTracks, movie->unplayable);
    CheckDuration(*movie);
    if (!(movie->duration > 0.0))
    {
        LogMediaFault(movie->source->Name(), MediaFault::kNotAMovie, "its movie header gives no time scale or length");
        return nullptr;
    }
    return movie;
}

std::shared_ptr<const MovieFile> ReadMovieFile(const std::string& path)
{
    std::shared_ptr<MediaSource> source = OpenFileSource(path);
    return source != nullptr ? ReadMovieFile(std::move(source)) : nullptr;
}
}  // namespace media
