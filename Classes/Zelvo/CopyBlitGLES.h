#pragma once
// Draws a texture over the whole bound framebuffer with its own filtering:
// the shell's final scaling blit. It stands in for the engine's copy material
// until shaders and materials exist, through a small program of its own that
// lives as long as the context's sharegroup needs it.

#include <cstdint>

// The program for the current context (made on first use; 0 when it fails to build).
uint32_t MakeCopyBlitProgramGLES();
// A program of the two stages with "a_Position" at attribute 0, for the current context; 0 when it fails.
uint32_t MakeProgramGLES(const char* vertexShader, const char* fragmentShader);
void DeleteCopyBlitProgramGLES(uint32_t program);
// Every vertex array off but the first, which the shell's quads give from client memory, with no
// buffer bound: what the engine left on would be read by the next draw.
void UseOnlyClientArrayZeroGLES();
// Draws texture onto the viewport (0, 0, width, height) of the bound framebuffer.
// Leaves the program, texture, buffer and attribute state changed: callers with
// a graphics device invalidate its cached state afterwards.
void DrawCopyBlitGLES(uint32_t program, uint32_t texture, int width, int height);
