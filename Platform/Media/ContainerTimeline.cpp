#include "Platform/Media/ContainerTimeline.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace media
{
namespace
{
// The movie box is read whole; a larger one is not taken for a header. A real file has a handful of
// boxes at each level; more than this many is not a header either.
constexpr uint64_t kMaxMovieBoxBytes = 16u << 20;
constexpr size_t kMaxBoxesPerLevel = 1024;

uint32_t Big32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

uint64_t Big64(const uint8_t* bytes) { return uint64_t(Big32(bytes)) << 32 | Big32(bytes + 4); }

struct Box
{
    uint32_t type = 0;
    // The payload within the enclosing bytes.
    size_t begin = 0;
    size_t end = 0;
};

constexpr uint32_t Type(const char (&name)[5])
{
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 | uint8_t(name[3]);
}

// The boxes of bytes[begin, end); false when one runs past the end.
bool Children(const std::vector<uint8_t>& bytes, size_t begin, size_t end, std::vector<Box>& boxes)
{
    size_t at = begin;
    while (at < end)
    {
        if (end - at < 8)
            return false;
        uint64_t size = Big32(&bytes[at]);
        const uint32_t type = Big32(&bytes[at + 4]);
        size_t header = 8;
        if (size == 1)
        {
            if (end - at < 16)
                return false;
            size = Big64(&bytes[at + 8]);
            header = 16;
        }
        else if (size == 0)
            size = end - at;
        if (size < header || size > end - at)
            return false;
        if (boxes.size() == kMaxBoxesPerLevel)
            return false;
        boxes.push_back(Box{type, at + header, at + size});
        at += size;
    }
    return true;
}

const Box* Find(const std::vector<Box>& boxes, uint32_t type)
{
    for (const Box& box : boxes)
        if (box.type == type)
            return &box;
    return nullptr;
}

// The movie box's payload, found among the file's top-level boxes by their headers alone.
bool ReadMovieBox(std::ifstream& file, std::vector<uint8_t>& movie)
{
    file.seekg(0, std::ios::end);
    const uint64_t length = uint64_t(file.tellg());
    uint64_t at = 0;
    for (size_t boxes = 0; at + 8 <= length && boxes < kMaxBoxesPerLevel; ++boxes)
    {
        uint8_t head[16];
        file.seekg(std::streamoff(at));
        if (!file.read(reinterpret_cast<char*>(head), 8))
            return false;
        uint64_t size = Big32(head);
        uint64_t header = 8;
        if (size == 1)
        {
            if (!file.read(reinterpret_cast<char*>(head + 8), 8))
                return false;
            size = Big64(head + 8);
            header = 16;
        }
        else if (size == 0)
            size = length - at;
        if (size < header || size > length - at)
            return false;
        if (Big32(head + 4) == Type("moov"))
        {
            if (size - header > kMaxMovieBoxBytes)
                return false;
            movie.resize(size_t(size - header));
            file.seekg(std::streamoff(at + header));
            return bool(file.read(reinterpret_cast<char*>(movie.data()), std::streamsize(movie.size())));
        }
        at += size;
    }
    return false;
}

// Seconds of the movie header (version 0 or 1); below 0 when it does not read.
double MovieSeconds(const std::vector<uint8_t>& bytes, const Box& header)
{
    const size_t length = header.end - header.begin;
    if (length < 4)
        return -1;
    const uint8_t* body = &bytes[header.begin];
    uint32_t scale = 0;
    uint64_t duration = 0;
    if (body[0] == 1 && length >= 32)
    {
        scale = Big32(body + 20);
        duration = Big64(body + 24);
    }
    else if (body[0] == 0 && length >= 20)
    {
        scale = Big32(body + 12);
        duration = Big32(body + 16);
    }
    return scale == 0 ? -1 : double(duration) / scale;
}

// A track: its handler's kind and, for video, the frame size at the end of its track header
// (16.16 fixed point).
void AddTrack(const std::vector<uint8_t>& bytes, const Box& track, Timeline& timeline)
{
    std::vector<Box> parts, media;
    if (!Children(bytes, track.begin, track.end, parts))
        return;
    const Box* mediaBox = Find(parts, Type("mdia"));
    if (mediaBox == nullptr || !Children(bytes, mediaBox->begin, mediaBox->end, media))
        return;
    const Box* handler = Find(media, Type("hdlr"));
    if (handler == nullptr || handler->end - handler->begin < 12)
        return;
    const uint32_t kind = Big32(&bytes[handler->begin + 8]);
    if (kind == Type("soun"))
        ++timeline.audioTrackCount;
    const Box* header = Find(parts, Type("tkhd"));
    if (kind != Type("vide") || timeline.hasVideoTrack || header == nullptr || header->end - header->begin < 8)
        return;
    timeline.hasVideoTrack = true;
    timeline.naturalWidth = int(Big32(&bytes[header->end - 8]) >> 16);
    timeline.naturalHeight = int(Big32(&bytes[header->end - 4]) >> 16);
}
}  // namespace

std::string LocalMediaPath(const std::string& url)
{
    const std::string scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) == 0)
        return url.substr(scheme.size());
    return !url.empty() && url[0] == '/' ? url : std::string();
}

std::optional<Timeline> ReadContainerTimeline(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> movie;
    if (!file || !ReadMovieBox(file, movie))
        return std::nullopt;
    std::vector<Box> boxes;
    if (!Children(movie, 0, movie.size(), boxes))
        return std::nullopt;
    const Box* header = Find(boxes, Type("mvhd"));
    const double seconds = header != nullptr ? MovieSeconds(movie, *header) : -1;
    if (seconds <= 0)
        return std::nullopt;
    Timeline timeline;
    timeline.duration = seconds;
    timeline.hasVideoTrack = false;
    for (const Box& box : boxes)
        if (box.type == Type("trak"))
            AddTrack(movie, box, timeline);
    return timeline;
}
}  // namespace media
