#include "Platform/Media/FileBoxes.h"

#include <algorithm>

namespace media
{
namespace
{
// More top-level boxes than this is no real file (a fragment a frame for an hour has fewer); before
// the movie box, no more than at any other level.
constexpr size_t kMaxTopLevelBoxes = 1u << 18;
}  // namespace

std::vector<FileBox> ReadFileBoxes(const MediaSource& source, uint64_t arrived, uint32_t last)
{
    std::vector<FileBox> boxes;
    const uint64_t length = source.Size();
    arrived = std::min(arrived, length);
    bool movieSeen = false;
    for (uint64_t at = 0; at < arrived && boxes.size() < (movieSeen ? kMaxTopLevelBoxes : kMaxBoxesPerLevel);)
    {
        uint8_t head[kLongestBoxHeader];
        const size_t available = size_t(std::min<uint64_t>(sizeof(head), arrived - at));
        FileBox box{at, BoxHeader()};
        if (!source.Read(at, available, head) || !ReadBoxHeader(head, available, length - at, box.header))
            break;
        boxes.push_back(box);
        movieSeen = movieSeen || box.header.type == BoxType("moov");
        if (box.header.size > arrived - at || (last != 0 && box.header.type == last))
            break;
        at += box.header.size;
    }
    return boxes;
}
}  // namespace media
