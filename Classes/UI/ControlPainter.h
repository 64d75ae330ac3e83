#pragma once
// The looks of the standard controls, over the view's background: a label's
// text; a button's background image, image and title in its state (darkened
// while highlighted, faded while disabled); a text field's background, text
// or placeholder and blinking caret; an image view's image; an activity
// indicator's turning spokes; a progress view's bar; a picker's rows; a text
// view's text. Pictures come from the view's own kept ones.

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/Layer.h"

namespace uikit
{
class View;
}
class SceneWriter;
class ViewPictures;
struct VersionedPicture;

// The view's background made of its pattern image, tiled at the image's scale from its top left
// and cut to its rounded corners.
void PaintBackgroundPattern(uikit::View& view, SceneWriter& writer, ViewPictures& pictures);
// Whether the view is a control drawn here (then its layer's contents are not drawn). Time is the
// player's clock in seconds.
bool PaintControl(uikit::View& view, SceneWriter& writer, ViewPictures& pictures, double time);
// A picture laid into the bounds as the gravity says, cut to the rounded bounds when the radius is not 0.
void PaintPicture(uikit::Rect bounds, double radius, uikit::ContentsGravity gravity, const VersionedPicture& picture,
                  SceneWriter& writer, double opacity = 1.0);
