#include "Classes/UI/SceneWriter.h"

#include <algorithm>
#include <cmath>

namespace scenewriter_detail
{
float Channel(double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); }

bool IsFinite(const uikit::Rect& rect)
{
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
}
}  // namespace scenewriter_detail

using namespace scenewriter_detail;

uikit::Rect IntersectRects(uikit::Rect a, uikit::Rect b)
{
    const double left = std::max(a.x, b.x);
    const double top = std::max(a.y, b.y);
    const double right = std::min(a.x + a.width, b.x + b.width);
    const double bottom = std::min(a.y + a.height, b.y + b.height);
    if (!(right > left && bottom > top))
        return uikit::Rect{left, top, 0.0, 0.0};
    return uikit::Rect{left, top, right - left, bottom - top};
}

ViewPlacement ClippedToRect(const ViewPlacement& placement, uikit::Rect rect)
{
    ViewPlacement inner = placement;
    const uikit::Rect own{placement.origin.x + rect.x, placement.origin.y + rect.y, std::max(0.0, rect.width),
                          std::max(0.0, rect.height)};
    inner.clip = placement.clipped ? IntersectRects(placement.clip, own) : own;
    inner.clipped = true;
    return inner;
}

SceneWriter::SceneWriter(ViewScene& scene, uikit::Size windowSize)
    : m_Scene(scene), m_ScaleX(windowSize.width > 0.0 ? scene.width / windowSize.width : 1.0),
      m_ScaleY(windowSize.height > 0.0 ? scene.height / windowSize.height : 1.0)
{
}

SceneRect SceneWriter::ToPixels(uikit::Rect rect) const
{
    return SceneRect{static_cast<float>(rect.x * m_ScaleX), static_cast<float>(rect.y * m_ScaleY),
                     static_cast<float>(rect.width * m_ScaleX), static_cast<float>(rect.height * m_ScaleY)};
}

uikit::Rect SceneWriter::VisiblePart(uikit::Rect rect) const
{
    const uikit::Point origin = m_Placement.origin;
    uikit::Rect inWindow{rect.x + origin.x, rect.y + origin.y, rect.width, rect.height};
    inWindow = IntersectRects(inWindow, uikit::Rect{0.0, 0.0, m_Scene.width / m_ScaleX, m_Scene.height / m_ScaleY});
    if (m_Placement.clipped)
        inWindow = IntersectRects(inWindow, m_Placement.clip);
    return uikit::Rect{inWindow.x - origin.x, inWindow.y - origin.y, inWindow.width, inWindow.height};
}

uikit::Rect SceneWriter::SnappedToPixels(uikit::Rect rect) const
{
    const uikit::Point origin = m_Placement.origin;
    const double left = std::floor((rect.x + origin.x) * m_ScaleX);
    const double top = std::floor((rect.y + origin.y) * m_ScaleY);
    const double right = std::ceil((rect.x + rect.width + origin.x) * m_ScaleX);
    const double bottom = std::ceil((rect.y + rect.height + origin.y) * m_ScaleY);
    return uikit::Rect{left / m_ScaleX - origin.x, top / m_ScaleY - origin.y, (right - left) / m_ScaleX,
                       (bottom - top) / m_ScaleY};
}

bool SceneWriter::Place(SceneQuad& quad) const
{
    uikit::Rect window{0.0, 0.0, m_Scene.width / m_ScaleX, m_Scene.height / m_ScaleY};
    if (m_Placement.clipped)
    {
        window = IntersectRects(window, m_Placement.clip);
        quad.clipped = true;
        quad.clip = ToPixels(window);
    }
    if (m_Placement.roundClipped)
    {
        quad.roundClipped = true;
        quad.roundClip = ToPixels(m_Placement.roundClip);
        quad.roundClipRadius = static_cast<float>(m_Placement.roundClipRadius * m_ScaleY);
    }
    const SceneRect& shape = quad.shape;
    const uikit::Rect shown = IntersectRects(
        uikit::Rect{shape.x / m_ScaleX, shape.y / m_ScaleY, shape.width / m_ScaleX, shape.height / m_ScaleY}, window);
    return shown.width > 0.0 && shown.height > 0.0;
}

void SceneWriter::Fill(uikit::Rect rect, double radius, uikit::Color color)
{
    const double alpha = Channel(color.alpha) * m_Placement.opacity;
    if (alpha <= 0.0 || !IsFinite(rect))
        return;
    SceneQuad quad;
    quad.kind = SceneQuad::kFill;
    quad.shape = ToPixels(uikit::Rect{rect.x + m_Placement.origin.x, rect.y + m_Placement.origin.y, rect.width, rect.height});
    quad.cornerRadius = static_cast<float>(std::max(0.0, radius) * m_ScaleY);
    quad.color[0] = static_cast<float>(Channel(color.red) * alpha);
    quad.color[1] = static_cast<float>(Channel(color.green) * alpha);
    quad.color[2] = static_cast<float>(Channel(color.blue) * alpha);
    quad.color[3] = static_cast<float>(alpha);
    if (Place(quad))
        m_Scene.quads.push_back(std::move(quad));
}

void SceneWriter::Border(uikit::Rect rect, double radius, double width, uikit::Color color)
{
    if (!(width > 0.0))
        return;
    const size_t before = m_Scene.quads.size();
    Fill(rect, radius, color);
    if (m_Scene.quads.size() == before)
        return;
    SceneQuad& quad = m_Scene.quads.back();
    quad.kind = SceneQuad::kBorder;
    quad.borderWidth = static_cast<float>(width * m_ScaleY);
}

void SceneWriter::Picture(uikit::Rect shape, double radius, uikit::Rect pictureRect, SceneRect uv,
                          const VersionedPicture& picture, double opacity)
{
    const double alpha = std::clamp(opacity, 0.0, 1.0) * m_Placement.opacity;
    if (picture.picture == nullptr || alpha <= 0.0 || !IsFinite(shape) || !IsFinite(pictureRect))
        return;
    SceneQuad quad;
    quad.kind = SceneQuad::kPicture;
    const uikit::Point origin = m_Placement.origin;
    quad.shape = ToPixels(uikit::Rect{shape.x + origin.x, shape.y + origin.y, shape.width, shape.height});
    quad.cornerRadius = static_cast<float>(std::max(0.0, radius) * m_ScaleY);
    quad.pictureRect =
        ToPixels(uikit::Rect{pictureRect.x + origin.x, pictureRect.y + origin.y, pictureRect.width, pictureRect.height});
    quad.uv = uv;
    quad.picture = picture.picture;
    quad.pictureVersion = picture.version;
    for (float& channel : quad.color)
        channel = static_cast<float>(alpha);
    if (Place(quad))
        m_Scene.quads.push_back(std::move(quad));
}
