#pragma once
// The choice of the rendering interface at launch: Metal from system version
// 8.0, OpenGL ES 3 from 7.0, OpenGL ES 2 always, each only where the player
// settings allow it and its initialiser succeeds; the first success wins.

#include <functional>

enum
{
    kAPIOpenGLES2 = 2,
    kAPIOpenGLES3 = 3,
    kAPIMetal = 4,
};

struct RenderingAPIChoice
{
    bool systemVersionAtLeast70 = false;
    bool systemVersionAtLeast80 = false;
    std::function<bool(int api)> isAllowed;
    // Makes what the interface needs (device or selection context); true on success.
    std::function<bool(int api)> initialize;
};

// 0 when no candidate succeeds.
int ChooseRenderingAPI(const RenderingAPIChoice& choice);
