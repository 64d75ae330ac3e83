#pragma once
// An additive light's pass is cut to the part of the screen its light reaches: the light's
// rectangle (0 to 1 across the camera) becomes a scissor rectangle in pixels, and the scissor the
// loop found is put back afterwards.

#include "Runtime/Math/Rectf.h"

class GfxDevice;

// The light's rectangle scaled by the camera rectangle's size, offset by its origin unless relative,
// rounded to whole pixels, flipped for the back buffer and set as the device's scissor.
void SetLightScissorRect(const Rectf& lightRect, const Rectf& cameraRect, bool relative, GfxDevice& device);
// The saved rectangle again when the scissor was on, else the scissor off.
void RestoreScissor(bool enabled, const int rect[4], GfxDevice& device);
