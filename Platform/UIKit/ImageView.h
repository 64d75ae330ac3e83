#pragma once
// A view that shows an image, or cycles through animation images: the whole
// cycle lasts the animation duration and repeats while animating. The frame
// shown is read from the main run loop's clock. Takes no touches unless told to.

#include <vector>

#include "Platform/UIKit/Image.h"
#include "Platform/UIKit/View.h"

namespace uikit
{
class ImageView : public View
{
public:
    explicit ImageView(Rect frame = Rect());
    explicit ImageView(ImagePtr image);

    ImagePtr GetImage() const { return m_Image; }
    void SetImage(ImagePtr image) { m_Image = std::move(image); }
    // The frame becomes the image's size in points (origin kept).
    void SizeToFit();

    void SetAnimationImages(std::vector<ImagePtr> images) { m_AnimationImages = std::move(images); }
    const std::vector<ImagePtr>& GetAnimationImages() const { return m_AnimationImages; }
    void SetAnimationDuration(double seconds) { m_AnimationDuration = seconds; }
    double GetAnimationDuration() const { return m_AnimationDuration; }
    void StartAnimating();
    void StopAnimating() { m_Animating = false; }
    bool IsAnimating() const { return m_Animating; }
    // The index of the animation image shown now; -1 when not animating.
    int GetCurrentAnimationFrame() const;
    // What the view shows now.
    ImagePtr GetDisplayedImage() const;

private:
    ImagePtr m_Image;
    std::vector<ImagePtr> m_AnimationImages;
    double m_AnimationDuration = 0.0;
    double m_AnimationStart = 0.0;
    bool m_Animating = false;
};
}  // namespace uikit
