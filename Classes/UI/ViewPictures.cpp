/*
 * Turns text, images, patterns and layer contents into premultiplied BGRA pictures and caches them
 * under a view's address and a slot number. A request marks its entry as used in the current
 * frame, compares the entry's key and source with what is asked for now, and rebuilds the picture
 * only on a mismatch. Rebuilt pictures take their version from one counter shared by the entries,
 * so a changed version tells the caller that the pixels are new. EndFrame drops entries not
 * requested since the last BeginFrame, so requests belong between the two calls.
 */
#include "Classes/UI/ViewPictures.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/Layer.h"

namespace viewpictures_detail
{
// Samples per side of each scaled-down pixel's block: bounded work however big the source is.
constexpr int kSamplesPerSide = 4;

// The sides are checked before the casts, since a negative one would become a huge size_t.
// Multiplying as size_t keeps a large picture from overflowing int.
bool IsWhole(const uikit::LayerImage& picture)
{
    return picture.width > 0 && picture.height > 0 &&
           picture.bgra.size() == static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
}

// Whatever changes the drawn text has to be part of this key, or Text would go on returning the
// old picture. Numbers are written with six decimals, so 0.5 becomes "0.500000" and smaller
// differences do not count. The text comes last because it may itself contain the separator.
std::string TextKey(const uikit::TextDrawing& drawing)
{
    std::string key = drawing.font.name;
    for (double value : {drawing.font.pointSize, drawing.color.red, drawing.color.green, drawing.color.blue,
                         drawing.color.alpha, drawing.box.width, drawing.box.height, drawing.scale, drawing.visible.x,
                         drawing.visible.y, drawing.visible.width, drawing.visible.height})
    {
        key += '|';
        key += std::to_string(value);
    }
    for (int value : {drawing.alignment, drawing.numberOfLines, drawing.lineBreakMode})
    {
        key += '|';
        key += std::to_string(value);
    }
    key += '|';
    return key + drawing.text;
}

// Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255 leaves the
// channel unchanged and alpha 0 clears it.
uint8_t Premultiplied(uint8_t channel, uint8_t alpha) { return static_cast<uint8_t>((channel * alpha + 127) / 255); }

std::shared_ptr<const uikit::LayerImage> PictureOfImage(const uikit::Image& image)
{
    auto picture = std::make_shared<uikit::LayerImage>();
    picture->width = image.GetPixelWidth();
    picture->height = image.GetPixelHeight();
    const std::vector<uint8_t>& rgba = image.GetPixels();
    picture->bgra.resize(rgba.size());
    // Red and blue trade places here, from RGBA to BGRA. An incomplete pixel at the end is not
    // read.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    {
        const uint8_t alpha = rgba[i + 3];
        picture->bgra[i] = Premultiplied(rgba[i + 2], alpha);
        picture->bgra[i + 1] = Premultiplied(rgba[i + 1], alpha);
        picture->bgra[i + 2] = Premultiplied(rgba[i], alpha);
        picture->bgra[i + 3] = alpha;
    }
    return picture;
}
std::shared_ptr<const uikit::LayerImage> TiledPicture(const uikit::Image& image, int width, int height)
{
    const std::shared_ptr<const uikit::LayerImage> tile = PictureOfImage(image);
    if (!IsWhole(*tile) || width <= 0 || height <= 0)
        return nullptr;
    auto tiled = std::make_shared<uikit::LayerImage>();
    tiled->width = std::min(width, kLargestViewPictureSide);
    tiled->height = std::min(height, kLargestViewPictureSide);
    tiled->bgra.resize(static_cast<size_t>(tiled->width) * tiled->height * 4);
    const size_t tileRow = static_cast<size_t>(tile->width) * 4;
    for (int y = 0; y < tiled->height; ++y)
    {
        // Rows start again at the tile's top once its height is used up.
        const uint8_t* source = &tile->bgra[(y % tile->height) * tileRow];
        uint8_t* target = &tiled->bgra[static_cast<size_t>(y) * tiled->width * 4];
        // The last copy in a row is cut short: a tile 3 pixels wide over 8 pixels copies 12, 12
        // and 8 bytes.
        for (size_t done = 0, row = static_cast<size_t>(tiled->width) * 4; done < row; done += tileRow)
            std::copy(source, source + std::min(tileRow, row - done), target + done);
    }
    return tiled;
}
}  // namespace viewpictures_detail

using namespace viewpictures_detail;

// Returns null for a missing or incomplete picture, and the same shared object, not a copy, when
// it already fits. The largest side must be positive, as it divides below.
std::shared_ptr<const uikit::LayerImage> FitPicture(const std::shared_ptr<const uikit::LayerImage>& picture,
                                                    int largestSide)
{
    if (picture == nullptr || !IsWhole(*picture))
        return nullptr;
    const int side = std::max(picture->width, picture->height);
    if (side <= largestSide)
        return picture;
    const double step = static_cast<double>(side) / largestSide;
    auto fitted = std::make_shared<uikit::LayerImage>();
    // Both sides shrink by the same step. At least one pixel is kept: 10000 x 1 cut to 4096 has a
    // step of about 2.44, and its height would otherwise round to 0.
    fitted->width = std::max(1, static_cast<int>(std::lround(picture->width / step)));
    fitted->height = std::max(1, static_cast<int>(std::lround(picture->height / step)));
    fitted->bgra.resize(static_cast<size_t>(fitted->width) * fitted->height * 4);
    // With a step of 2 the two samples per side hit each source pixel of the block once. With a
    // step of 16 the four samples land on pixels 2, 6, 10 and 14 of the block.
    const int samples = std::clamp(static_cast<int>(std::ceil(step)), 1, kSamplesPerSide);
    for (int y = 0; y < fitted->height; ++y)
        for (int x = 0; x < fitted->width; ++x)
        {
            unsigned sums[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx)
                {
                    // A side that was rounded up, or held at one pixel, can put samples past the
                    // source's edge; they are pulled back to its last pixel.
                    const int px = std::min(picture->width - 1, static_cast<int>((x + (sx + 0.5) / samples) * step));
                    const int py = std::min(picture->height - 1, static_cast<int>((y + (sy + 0.5) / samples) * step));
                    const uint8_t* source = &picture->bgra[(static_cast<size_t>(py) * picture->width + px) * 4];
                    for (int c = 0; c < 4; ++c)
                        sums[c] += source[c];
                }
            uint8_t* target = &fitted->bgra[(static_cast<size_t>(y) * fitted->width + x) * 4];
            // Half the sample count is added so that the average rounds to nearest. Averaging
            // premultiplied colours keeps transparent pixels from tinting their neighbours.
            for (int c = 0; c < 4; ++c)
                target[c] = static_cast<uint8_t>((sums[c] + samples * samples / 2) / (samples * samples));
        }
    return fitted;
}

void ViewPictures::EndFrame()
{
    // Erasing returns the next entry, so the loop advances either way without using an erased
    // iterator.
    for (auto entry = m_Entries.begin(); entry != m_Entries.end();)
        entry = entry->second.frame == m_Frame ? std::next(entry) : m_Entries.erase(entry);
}

// A missing entry is created with version 0, which the callers read as "not made yet", since the
// counter starts at 1. The view serves only as an address here. The reference stays valid while
// other entries are added, as map nodes do not move.
ViewPictures::Entry& ViewPictures::Find(const uikit::View& view, int slot)
{
    Entry& entry = m_Entries[{&view, slot}];
    entry.frame = m_Frame;
    return entry;
}

VersionedPicture ViewPictures::Text(const uikit::View& view, int slot, const uikit::TextDrawing& drawing)
{
    Entry& entry = Find(view, slot);
    std::string key = TextKey(drawing);
    // A source that is set means the slot last held an image, a pattern or contents, so the
    // picture is made again.
    if (entry.picture.version == 0 || entry.key != key || entry.source != nullptr)
    {
        entry.key = std::move(key);
        entry.source = nullptr;
        entry.picture = VersionedPicture{uikit::DrawTextPicture(drawing), m_NextVersion++};
    }
    return entry.picture;
}

VersionedPicture ViewPictures::Image(const uikit::View& view, int slot, const uikit::ImagePtr& image, bool disabled)
{
    Entry& entry = Find(view, slot);
    const std::string key = disabled ? "image disabled" : "image";
    // Images are compared by identity, so new pixels inside the same image object would go
    // unnoticed. The key separates the greyed picture from the normal one, and both from a pattern
    // in the same slot.
    if (entry.picture.version == 0 || entry.source != image || entry.key != key)
    {
        entry.key = key;
        entry.source = image;
        std::shared_ptr<const uikit::LayerImage> picture;
        if (image != nullptr)
            picture = FitPicture(PictureOfImage(disabled ? *image->TintedCopy(uikit::Color::Grey()) : *image),
                                 kLargestViewPictureSide);
        // A null image is stored too, with a version of its own, so it is not handled again on the
        // next request.
        entry.picture = VersionedPicture{picture, m_NextVersion++};
    }
    return entry.picture;
}

VersionedPicture ViewPictures::Pattern(const uikit::View& view, int slot, const uikit::ImagePtr& image, int width,
                                       int height)
{
    Entry& entry = Find(view, slot);
    // The key holds the size asked for, before it is limited to the largest side.
    const std::string key = "pattern " + std::to_string(width) + " x " + std::to_string(height);
    if (entry.picture.version == 0 || entry.source != image || entry.key != key)
    {
        entry.key = key;
        entry.source = image;
        entry.picture = VersionedPicture{image != nullptr ? TiledPicture(*image, width, height) : nullptr, m_NextVersion++};
    }
    return entry.picture;
}

VersionedPicture ViewPictures::Contents(const uikit::View& view,
                                        const std::shared_ptr<const uikit::LayerImage>& contents, uint64_t version)
{
    // Slot -1 is used for the layer's contents, so the other requests for a view should use
    // different slots.
    Entry& entry = Find(view, -1);
    // The layer's version is compared as well as the pointer, because the same object may come
    // back with a new version.
    if (entry.picture.version == 0 || entry.source != contents || entry.sourceVersion != version)
    {
        entry.key.clear();
        entry.source = contents;
        entry.sourceVersion = version;
        std::shared_ptr<const uikit::LayerImage> fitted = FitPicture(contents, kLargestViewPictureSide);
        // A picture that fits is drawn as it is; its version follows the layer's.
        entry.picture = VersionedPicture{fitted, m_NextVersion++};
    }
    return entry.picture;
}

// The callback runs only when the key differs or the slot held something else, so the key must
// name everything the drawing depends on. A null result is kept like any other picture until then.
VersionedPicture ViewPictures::Drawn(const uikit::View& view, int slot, const std::string& key,
                                     const std::function<std::shared_ptr<const uikit::LayerImage>()>& draw)
{
    Entry& entry = Find(view, slot);
    if (entry.picture.version == 0 || entry.key != key || entry.source != nullptr)
    {
        entry.key = key;
        entry.source = nullptr;
        entry.picture = VersionedPicture{draw(), m_NextVersion++};
    }
    return entry.picture;
}
