#pragma once
// The two script-level statics the canvas calls: "Canvas.SendWillRenderCanvases" and
// "RectTransform.SendReapplyDrivenProperties" of the engine assembly. Each is looked up once per
// script manager; while the engine assembly lacks one, calling it does nothing and logs nothing.
// A script exception is logged by the invocation.

class RectTransform;

void InvokeCanvasSendWillRenderCanvases();
void InvokeRectTransformReapplyDrivenProperties(RectTransform& rect);
