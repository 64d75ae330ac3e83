#include "Runtime/GfxDevice/GLES/ImmediateModeGLES.h"

ImmediateModeGLES::ImmediateModeGLES() : quadIndices(kQuadCount * 6)
{
    for (int q = 0; q < kQuadCount; ++q)
    {
        const uint16_t v = uint16_t(q * 4);
        uint16_t* quad = &quadIndices[size_t(q) * 6];
        quad[0] = uint16_t(v + 1);
        quad[1] = uint16_t(v + 2);
        quad[2] = v;
        quad[3] = uint16_t(v + 2);
        quad[4] = uint16_t(v + 3);
        quad[5] = v;
    }
    current.color = 0xFFFFFFFFu;
}
