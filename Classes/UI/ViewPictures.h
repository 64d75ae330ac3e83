#pragma once
// The pictures the presenter makes for views: their texts, their images and a
// layer's contents cut down to what a texture holds. Each is kept per view
// and slot and made again only when what it shows changed; pictures of views
// not drawn in a frame are let go at its end. Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Platform/UIKit/Image.h"
#include "Platform/UIKit/TextPicture.h"

namespace uikit
{
struct LayerImage;
class View;
}  // namespace uikit

// The largest picture side the presenter uploads; bigger ones are scaled down to it.
constexpr int kLargestViewPictureSide = 4096;

// A picture and the version of its pixels.
struct VersionedPicture
{
    std::shared_ptr<const uikit::LayerImage> picture;
    uint64_t version = 0;
};

class ViewPictures
{
public:
    // Starts a frame: what is not asked for until EndFrame is let go then.
    void BeginFrame() { ++m_Frame; }
    void EndFrame();

    // The view's text in a slot (a view may show several).
    VersionedPicture Text(const uikit::View& view, int slot, const uikit::TextDrawing& drawing);
    // An image as a picture: colours premultiplied, at most the largest side; disabled: greyed.
    VersionedPicture Image(const uikit::View& view, int slot, const uikit::ImagePtr& image, bool disabled);
    // The image tiled over width x height of its pixels from the top left, colours premultiplied
    // (at most the largest side each way).
    VersionedPicture Pattern(const uikit::View& view, int slot, const uikit::ImagePtr& image, int width, int height);
    // A layer's contents, checked and scaled down when too big; null when it is not a whole picture.
    VersionedPicture Contents(const uikit::View& view, const std::shared_ptr<const uikit::LayerImage>& contents,
                              uint64_t version);
    // A picture the caller draws, kept under a key that says what it shows.
    VersionedPicture Drawn(const uikit::View& view, int slot, const std::string& key,
                           const std::function<std::shared_ptr<const uikit::LayerImage>()>& draw);

    size_t GetKeptCount() const { return m_Entries.size(); }

private:
    struct Entry
    {
        std::string key;
        // What the picture was made from, held so that its address names it alone.
        std::shared_ptr<const void> source;
        uint64_t sourceVersion = 0;
        VersionedPicture picture;
        uint64_t frame = 0;
    };
    Entry& Find(const uikit::View& view, int slot);

    std::map<std::pair<const uikit::View*, int>, Entry> m_Entries;
    uint64_t m_Frame = 0;
    uint64_t m_NextVersion = 1;
};

// The picture scaled down (box filter) so that neither side exceeds the largest; the same when it fits.
std::shared_ptr<const uikit::LayerImage> FitPicture(const std::shared_ptr<const uikit::LayerImage>& picture,
                                                    int largestSide);
