/*
 * Reads a track's edit list and applies it to the samples' times. ReadEditList reduces the table
 * to an empty time, a media start and a length; PlaceOnTimeline takes these, or null, converts the
 * movie's units to the track's and rewrites each sample. It must run once for a set of samples,
 * since it overwrites the composition times it starts from.
 */
#include "Platform/Media/EditList.h"

#include <algorithm>
#include <climits>

#include "Platform/Media/MovieFile.h"

namespace media
{
namespace
{
constexpr int32_t kNormalRate = 0x10000;

int64_t TrackTime(uint64_t movieTime, uint32_t movieTimescale, uint32_t trackTimescale)
{
    if (movieTimescale == 0)
        return 0;
    // The product of a 64-bit time and a 32-bit scale can need 96 bits. For example, 1500 at 600 a
    // second becomes 225000 at 90000 a second. The cap keeps later sums within int64_t.
    const __int128 time = __int128(movieTime) * trackTimescale / movieTimescale;
    return int64_t(std::min<__int128>(time, kLatestMediaTime));
}

// Sample indices by composition time, ties in decode order.
std::vector<uint32_t> ByCompositionTime(const VideoTrack& track)
{
    std::vector<uint32_t> order(track.samples.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = uint32_t(i);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return track.samples[a].presentationTime < track.samples[b].presentationTime;
    });
    return order;
}
}  // namespace

EditListResult ReadEditList(const std::vector<uint8_t>& bytes, const IsoBox* edits, EditList& list)
{
    std::vector<IsoBox> boxes;
    if (edits == nullptr)
        return EditListResult::kNone;
    const IsoBox* table = ReadChildBoxes(bytes, edits->begin, edits->end, boxes) ? FindBox(boxes, BoxType("elst")) : nullptr;
    if (table == nullptr)
        return EditListResult::kUnfollowable;
    FieldReader fields(bytes, *table);
    const uint32_t version = fields.Read8();
    fields.Skip(3);
    const uint32_t count = fields.Read32();
    const size_t entryBytes = version == 1 ? 20 : 12;
    // The count comes from the file, so it is held against the bytes left before the loop runs.
    // The product is taken in 64 bits so that it cannot wrap.
    if (fields.Failed() || version > 1 || uint64_t(count) * entryBytes > fields.Remaining())
        return EditListResult::kUnfollowable;
    if (count == 0)
        return EditListResult::kNone;
    list = EditList();
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint64_t length = version == 1 ? fields.Read64() : fields.Read32();
        // The 32-bit form is sign-extended, so that 0xFFFFFFFF reads as -1, the mark of an empty
        // edit, in both versions.
        const int64_t start = version == 1 ? int64_t(fields.Read64()) : int64_t(int32_t(fields.Read32()));
        const int32_t rate = int32_t(fields.Read32());
        const bool last = i + 1 == count;
        if (start == -1 && !last)
        {
            list.emptyTime += std::min<uint64_t>(length, uint64_t(kLatestMediaTime));
            continue;
        }
        // The one media edit has to be the last entry; a list that ends in an empty edit is
        // refused here too, its start being negative. By now the list may be partly filled, so its
        // values count only with kRead.
        if (start < 0 || start > kLatestMediaTime || rate != kNormalRate || !last)
            return EditListResult::kUnfollowable;
        list.mediaStart = start;
        list.shownTime = length;
    }
    return fields.Failed() ? EditListResult::kUnfollowable : EditListResult::kRead;
}

bool PlaceOnTimeline(const EditList* list, uint32_t movieTimescale, VideoTrack& track)
{
    track.shown.clear();
    track.endTime = 0;
    if (track.samples.empty())
        return true;
    const std::vector<uint32_t> order = ByCompositionTime(track);
    const int64_t mediaStart = list != nullptr ? list->mediaStart : track.samples[order.front()].presentationTime;
    const int64_t empty = list != nullptr ? TrackTime(list->emptyTime, movieTimescale, track.timescale) : 0;
    // The latest media time stands for no limit, and is tested for again when the end is worked
    // out.
    const int64_t shownTime = list != nullptr && list->shownTime > 0
                                  ? TrackTime(list->shownTime, movieTimescale, track.timescale)
                                  : kLatestMediaTime;
    // The frame on screen when the media starts is the last at or before it.
    size_t first = 0;
    // With frames at 0, 40 and 80 and a media start of 50, this stops at the frame at 40.
    while (first + 1 < order.size() && track.samples[order[first + 1]].presentationTime <= mediaStart)
        ++first;
    int64_t end = 0;
    for (size_t i = 0; i < order.size(); ++i)
    {
        VideoSample& sample = track.samples[order[i]];
        const int64_t sinceStart = sample.presentationTime - mediaStart;
        const bool shown = i >= first && sinceStart < shownTime;
        // That frame began 10 before the start, so it is moved up to 0, and the next one lands at
        // 30. Samples not shown are shifted as well but not clamped, so their times can be
        // negative.
        sample.presentationTime = (shown ? std::max<int64_t>(sinceStart, 0) : sinceStart) + empty;
        if (!shown)
            continue;
        track.shown.push_back(order[i]);
        end = std::max(end, sample.presentationTime + int64_t(sample.duration));
    }
    // A last frame that outlasts the edit is cut: placed at 30 for 40 units in an edit of 50, it
    // ends at 50, not 70.
    track.endTime = std::min(end, shownTime == kLatestMediaTime ? end : empty + shownTime);
    return !track.shown.empty();
}
}  // namespace media
