#pragma once
// The UI canvas's entry in the engine's module list: its first callback registers the canvas
// renderer, canvas group, rect transform and canvas classes and hands canvas batches to the render
// loop as intermediate renderers; its second registers the internal calls of the script-level canvas
// classes.

struct EngineModule;

const EngineModule& GetUICanvasEngineModule();
void RegisterUICanvasClasses();
