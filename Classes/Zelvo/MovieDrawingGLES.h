#pragma once
// While a full-screen movie plays, the shell presents the movie's current frame in the main view
// instead of engine frames, placed by the movie player's scaling mode over its background view's
// colour (MovieScaling.h): with the splash screen's copy drawing, on the main display's
// OpenGL ES context, into the main view's drawable layer (read back there when headless). When the
// movie ends the layer's storage goes back to the screen buffer, so the next engine frame shows.

// Draws and presents the current movie's frame; false when no movie shows one (none plays, it has
// not started, it has no frames, or the rendering interface is not OpenGL ES).
bool PresentFullScreenMovieFrame();
// Frees the drawing and gives the layer back to the screen buffer; nothing when nothing was drawn.
void EndFullScreenMovieDrawing();
