#pragma once
// Uploads a frame into a GL texture as a camera's texture cache would, so the engine draws frames
// without a CPU copy. Works only with a current OpenGL ES context; the GL state it touches (the
// binding of the active unit, the unpack alignment) is put back.

namespace camera
{
struct Frame;

// Uploads the frame (bottom row first, as R, G, B, A) into texture, made first when it is 0.
// Returns the texture, or 0 without a current context.
unsigned UploadFrameTexture(unsigned texture, const Frame& frame);
// Deletes the texture when a context is current.
void DeleteFrameTexture(unsigned texture);
}  // namespace camera
