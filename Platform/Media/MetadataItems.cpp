#include "Platform/Media/MetadataItems.h"

namespace media
{
namespace
{
constexpr uint32_t kTitle = 0xA96E616D;    // "\xA9nam"
constexpr uint32_t kComment = 0xA9636D74;  // "\xA9cmt"
constexpr uint32_t kUtf8 = 1;

// The text of an item's first data box typed UTF-8; false when it has none.
bool ReadText(const std::vector<uint8_t>& bytes, const IsoBox& item, std::string& text)
{
    std::vector<IsoBox> boxes;
    if (!ReadChildBoxes(bytes, item.begin, item.end, boxes))
        return false;
    const IsoBox* data = FindBox(boxes, BoxType("data"));
    if (data == nullptr)
        return false;
    FieldReader fields(bytes, *data);
    const uint32_t type = fields.Read32() & 0xFFFFFF;
    fields.Skip(4);
    const std::vector<uint8_t> value = fields.ReadBytes(fields.Remaining());
    if (fields.Failed() || type != kUtf8)
        return false;
    text.assign(value.begin(), value.end());
    return true;
}
}  // namespace

void ReadMetadataItems(const std::vector<uint8_t>& bytes, const IsoBox& meta, MovieTags& tags)
{
    // A full box in MP4 files; some writers leave the version and flags out, so the handler's
    // type comes straight after the box's first size.
    size_t begin = meta.begin;
    if (meta.end - meta.begin >= 8)
    {
        FieldReader first(bytes, meta.begin + 4, meta.begin + 8);
        if (first.Read32() != BoxType("hdlr"))
            begin += 4;
    }
    std::vector<IsoBox> boxes;
    if (begin > meta.end || !ReadChildBoxes(bytes, begin, meta.end, boxes))
        return;
    const IsoBox* list = FindBox(boxes, BoxType("ilst"));
    std::vector<IsoBox> items;
    if (list == nullptr || !ReadChildBoxes(bytes, list->begin, list->end, items))
        return;
    for (const IsoBox& item : items)
    {
        if (item.type == kTitle)
            ReadText(bytes, item, tags.title);
        else if (item.type == kComment)
            ReadText(bytes, item, tags.comment);
    }
}
}  // namespace media
