#include "Runtime/UI/UICanvasModule.h"

#include "Runtime/Modules/EngineModules.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatchSink.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderLoopSink.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"

namespace uicanvasmodule_detail
{
void RegisterNoInternalCalls() {}
}

void RegisterUICanvasClasses()
{
    RegisterCanvasRendererClass();
    RegisterCanvasGroupClass();
    RegisterRectTransformClass();
    RegisterCanvasClass();
    SetCanvasBatchSink(SubmitCanvasBatchAsIntermediateRenderer);
}

const EngineModule& GetUICanvasEngineModule()
{
    static const EngineModule s_Module{"UICanvas", &RegisterUICanvasClasses,
                                       &uicanvasmodule_detail::RegisterNoInternalCalls};
    return s_Module;
}
