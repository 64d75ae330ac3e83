#pragma once
// The top-level boxes of a media file, by their headers alone: each header is read where it lies,
// so the media data between them is never read. The movie reader lists them all; a movie still
// arriving looks for its movie box among those that have come.

#include <cstdint>
#include <vector>

#include "Platform/Media/IsoBoxes.h"
#include "Platform/Media/MediaSource.h"

namespace media
{
// A box among the file's top-level ones: where its header starts, and its header's word.
struct FileBox
{
    uint64_t at = 0;
    BoxHeader header;
};

// The top-level boxes of the source's first `arrived` bytes, in order, up to the first whose header
// does not read there or that runs past them (kept, for the caller to judge), and to the first of
// the type `last` when one is given (0: none). A size of 0 runs to the source's size.
std::vector<FileBox> ReadFileBoxes(const MediaSource& source, uint64_t arrived, uint32_t last = 0);
}  // namespace media
