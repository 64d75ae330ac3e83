#include "Classes/RenderPluginDelegate.h"

namespace
{
RenderPluginDelegate* g_RenderDelegate = nullptr;
}

RenderPluginDelegate* GetRenderDelegate() { return g_RenderDelegate; }

void SetRenderDelegate(RenderPluginDelegate* delegate) { g_RenderDelegate = delegate; }
