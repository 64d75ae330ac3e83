#pragma once
// Where a full-screen movie's picture lands in its view, by the movie player's scaling mode: 1
// fitted inside keeping its shape, 2 filling the view keeping its shape (cut at its edges), 3
// stretched over it; 0 (none), and any other value, fitted. Centred, in pixels from the view's top
// left; a filled picture reaches past the view.

struct MoviePictureRect
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The whole view for a picture or a view without pixels.
MoviePictureRect PlaceMoviePicture(int scalingMode, int viewWidth, int viewHeight, int pictureWidth,
                                   int pictureHeight);
