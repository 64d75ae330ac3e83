/*
 * Builds one shared capability record on the first call and returns that same object afterwards.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"

GraphicsCaps& GetGraphicsCaps()
{
    static GraphicsCaps caps;
    return caps;
}
