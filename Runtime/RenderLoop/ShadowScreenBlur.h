#pragma once
// Softening a directional light's screen-space shadow texture: one full-screen
// pass of the blur shader over a new temporary texture of the camera's size,
// sampling eight kernel offsets scaled by the light's softness and the screen.

class RenderTexture;

// The blurred texture, or the source itself when no blur shader exists or no target can be had.
// The source goes back to the temporary pool when a blurred one is returned.
RenderTexture* BlurScreenShadows(RenderTexture& source, float farDistance, float softness, float softnessFade);
