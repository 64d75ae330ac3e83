#pragma once
// Screenshots: a request names a PNG file and a supersize factor (below 2 means
// screen resolution). The shell's prepare-present step, on the main thread just
// before the frame is presented, asks IsScreenshotRequested and, with its
// frame buffer bound, runs CaptureScreenshot. The capture reads the frame back
// from the graphics device; converting, encoding and writing the file happen
// on the store thread, one store at a time.

class Matrix4x4f;
struct Rectf;

// Stores a copy of the file name and the factor; a pending request is replaced.
void RequestScreenshot(const char* fileName, int supersize);
bool IsScreenshotRequested();

// Captures the pending request and clears it; nothing without one. Logs "Failed
// to capture screen shot" when the frame cannot be read back; the store thread
// logs "Failed to store screen shot" when the file cannot be encoded or written.
void CaptureScreenshot();

// Captures the pending request from a frame the shell read back itself (one the device does not
// hold whole: drawn over as it was shown), RGBA8 rows bottom first, and clears it; nothing
// without one. The supersize factor is not applied.
void CaptureScreenshotFromPixels(const unsigned char* rgba, int width, int height);

// Waits for the store thread; shut-down calls it.
void WaitForScreenshotStore();

// The projection a camera renders tile (column, row) of a supersize-s shot
// with: the camera's own projection moved by a fraction of a screen pixel.
Matrix4x4f ShiftProjectionForTile(const Matrix4x4f& projection, bool orthographic, const Rectf& pixelRect,
                                  int column, int row, int supersize);
