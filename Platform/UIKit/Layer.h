#pragma once
// The content of a view: what draws it on the screen. The presenter draws the
// view's background, then the layer's border, corner and contents picture; a
// view whose content is rendered by OpenGL ES gets a drawable layer from the
// GLES layer instead (View::GetLayerFactory).

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class View;

// A picture: BGRA bytes, rows top first, tightly packed (width * 4 a row), the colours
// premultiplied by alpha (an opaque picture is the same either way). Once set on a layer its
// bytes stay as they are: a new picture is a new object (the presenter may read it on the
// render thread, and uploads it again only when the contents version moves).
//
// A video's picture comes instead as its decoder's planes, which the presenter converts as it
// draws: luma decodedWidth x decodedHeight, then U and V of half that rounded up, one after another,
// rows top first and tight; turned clockwise by quarterTurns to be shown width x height.
struct LayerVideoPlanes
{
    int decodedWidth = 0;
    int decodedHeight = 0;
    std::vector<std::uint8_t> bytes;
    bool fullRange = false;
    bool bt709 = false;
    int quarterTurns = 0;
};

struct LayerImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra;
    // Empty but for a video's picture.
    LayerVideoPlanes video;
    // Set by whoever made the picture when every pixel's alpha is full (a video's always is), so
    // that nothing under it need be drawn.
    bool opaque = false;

    bool IsVideo() const { return !video.bytes.empty(); }
    bool IsOpaque() const { return opaque || IsVideo(); }
};

// How the contents picture fills the bounds: stretched, fitted inside keeping
// its shape, or filling them keeping its shape (cut at the bounds).
enum class ContentsGravity
{
    kResize,
    kResizeAspect,
    kResizeAspectFill,
};

class Layer
{
public:
    explicit Layer(View& view) : m_View(view) {}
    virtual ~Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    View& GetView() const { return m_View; }
    // The owning view's bounds size in points and its pixels per point.
    Size GetBoundsSize() const;
    double GetContentsScale() const;

    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    bool IsOpaque() const { return m_Opaque; }
    // Kept for the presenter that draws the tree.
    double GetCornerRadius() const { return m_CornerRadius; }
    void SetCornerRadius(double radius) { m_CornerRadius = radius; }
    double GetBorderWidth() const { return m_BorderWidth; }
    void SetBorderWidth(double width) { m_BorderWidth = width; }
    Color GetBorderColor() const { return m_BorderColor; }
    void SetBorderColor(Color color) { m_BorderColor = color; }

    // The picture shown over the background; null shows none. Every set
    // raises the version, so a presenter uploads a picture only when it changed.
    // Shared, so the presenter can keep the picture it holds while the next is made.
    void SetContents(std::shared_ptr<const LayerImage> image)
    {
        m_Contents = std::move(image);
        ++m_ContentsVersion;
    }
    const std::shared_ptr<const LayerImage>& GetContents() const { return m_Contents; }
    std::uint64_t GetContentsVersion() const { return m_ContentsVersion; }
    ContentsGravity GetContentsGravity() const { return m_ContentsGravity; }
    void SetContentsGravity(ContentsGravity gravity) { m_ContentsGravity = gravity; }
    // Called by the presenter just before it draws the layer: a layer whose
    // picture follows a clock or a model (a video, a page) brings it up to date here.
    virtual void UpdateContents() {}

private:
    View& m_View;
    bool m_Opaque = false;
    double m_CornerRadius = 0.0;
    double m_BorderWidth = 0.0;
    Color m_BorderColor = Color::Black();
    std::shared_ptr<const LayerImage> m_Contents;
    std::uint64_t m_ContentsVersion = 0;
    ContentsGravity m_ContentsGravity = ContentsGravity::kResize;
};

typedef std::unique_ptr<Layer> (*LayerFactory)(View& view);
}  // namespace uikit
