/*
 * Scales by the view-to-picture ratio of one axis, the smaller to fit and the larger to fill, and
 * splits what is left over evenly between both sides.
 */
#include "Classes/Zelvo/MovieScaling.h"

#include <algorithm>

namespace
{
constexpr int kScalingAspectFill = 2;
constexpr int kScalingStretch = 3;
}  // namespace

MoviePictureRect PlaceMoviePicture(int scalingMode, int viewWidth, int viewHeight, int pictureWidth,
                                   int pictureHeight)
{
    const MoviePictureRect whole{0.0, 0.0, double(viewWidth), double(viewHeight)};
    if (scalingMode == kScalingStretch || viewWidth <= 0 || viewHeight <= 0 || pictureWidth <= 0 ||
        pictureHeight <= 0)
        return whole;
    // A 100x100 picture in a 1000x500 view has ratios 10 and 5: fitted it is 500x500 at x 250,
    // filled 1000x1000 at y -250.
    const double across = double(viewWidth) / pictureWidth;
    const double down = double(viewHeight) / pictureHeight;
    const double scale = scalingMode == kScalingAspectFill ? std::max(across, down) : std::min(across, down);
    const double width = pictureWidth * scale;
    const double height = pictureHeight * scale;
    return MoviePictureRect{(viewWidth - width) / 2.0, (viewHeight - height) / 2.0, width, height};
}
