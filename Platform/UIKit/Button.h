#pragma once
// A control with a title, an image and a background image per state, title
// colours per state and insets. A state without its own value shows the
// normal state's. The title label and the image view are kept for the
// presenter; their frames follow the button's layout.

#include <map>
#include <memory>
#include <string>

#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/Image.h"
#include "Platform/UIKit/Label.h"

namespace uikit
{
struct EdgeInsets
{
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;

    bool operator==(const EdgeInsets& other) const
    {
        return top == other.top && left == other.left && bottom == other.bottom && right == other.right;
    }
};

class Button : public Control
{
public:
    explicit Button(Rect frame = Rect());

    void SetTitle(const std::string& title, int state);
    std::string GetTitle(int state) const;
    void SetTitleColor(Color color, int state);
    Color GetTitleColor(int state) const;
    void SetImage(ImagePtr image, int state);
    ImagePtr GetImage(int state) const;
    void SetBackgroundImage(ImagePtr image, int state);
    ImagePtr GetBackgroundImage(int state) const;

    // What the button shows in its current state.
    std::string GetCurrentTitle() const { return GetTitle(GetState()); }
    ImagePtr GetCurrentImage() const { return GetImage(GetState()); }
    ImagePtr GetCurrentBackgroundImage() const { return GetBackgroundImage(GetState()); }
    Color GetCurrentTitleColor() const { return GetTitleColor(GetState()); }

    // Its font is the title's.
    Label& GetTitleLabel() { return m_TitleLabel; }
    const Label& GetTitleLabel() const { return m_TitleLabel; }

    EdgeInsets GetTitleEdgeInsets() const { return m_TitleInsets; }
    void SetTitleEdgeInsets(EdgeInsets insets) { m_TitleInsets = insets; }
    EdgeInsets GetImageEdgeInsets() const { return m_ImageInsets; }
    void SetImageEdgeInsets(EdgeInsets insets) { m_ImageInsets = insets; }
    EdgeInsets GetContentEdgeInsets() const { return m_ContentInsets; }
    void SetContentEdgeInsets(EdgeInsets insets) { m_ContentInsets = insets; }
    bool GetAdjustsImageWhenHighlighted() const { return m_AdjustsImage; }
    void SetAdjustsImageWhenHighlighted(bool adjusts) { m_AdjustsImage = adjusts; }

    // The content's size: image and title side by side (the background
    // image's size when it is bigger), plus the content insets.
    Size GetFittingSize() const;
    void SizeToFit();

private:
    std::map<int, std::string> m_Titles;
    std::map<int, Color> m_TitleColors;
    std::map<int, ImagePtr> m_Images;
    std::map<int, ImagePtr> m_Backgrounds;
    Label m_TitleLabel;
    EdgeInsets m_TitleInsets;
    EdgeInsets m_ImageInsets;
    EdgeInsets m_ContentInsets;
    bool m_AdjustsImage = true;
};
}  // namespace uikit
