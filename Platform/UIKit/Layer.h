#pragma once
// The content of a view: what draws it on the screen. The plain layer draws
// nothing; a view whose content is rendered by OpenGL ES gets a drawable layer
// from the GLES layer instead (View::GetLayerFactory).

#include <memory>

#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class View;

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

private:
    View& m_View;
    bool m_Opaque = false;
    double m_CornerRadius = 0.0;
    double m_BorderWidth = 0.0;
    Color m_BorderColor = Color::Black();
};

typedef std::unique_ptr<Layer> (*LayerFactory)(View& view);
}  // namespace uikit
