/*
 * Builds the module record on the first request and returns that same object from then on. Nothing
 * is registered at that point: the classes and the batch sink are set up only when the callbacks
 * run.
 */
#include "Runtime/UI/UICanvasModule.h"

#include "Runtime/Modules/EngineModules.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatchSink.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasInternalCalls.h"
#include "Runtime/UI/CanvasRenderLoopSink.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"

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
                                       &RegisterCanvasInternalCalls};
    return s_Module;
}
