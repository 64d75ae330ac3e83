#pragma once
// The standard tags of a movie's metadata: the item list of a "meta" box in the movie's user data,
// each item's text in a "data" box, as common tools write and read them.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Media/IsoBoxes.h"

namespace media
{
struct MovieTags
{
    std::string title;
    std::string comment;
};

// Reads the tags of a "meta" box (with or without the version and flags before its boxes); tags
// it does not hold, or whose text is not UTF-8, are left as they were.
void ReadMetadataItems(const std::vector<uint8_t>& bytes, const IsoBox& meta, MovieTags& tags);
}  // namespace media
