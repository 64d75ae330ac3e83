#pragma once
// The UI canvas's entry in the engine's module list: its first callback registers the canvas
// renderer, canvas group, rect transform and canvas classes and hands canvas batches to the render
// loop as intermediate renderers; its second registers no internal calls (the script-level classes
// bring theirs).

struct EngineModule;

const EngineModule& GetUICanvasEngineModule();
void RegisterUICanvasClasses();
