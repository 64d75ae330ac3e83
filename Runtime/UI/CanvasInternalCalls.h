#pragma once
// The engine side of the script-level canvas, rect transform, rect transform utility, canvas group
// and canvas renderer classes: registers their internal calls.

void RegisterCanvasInternalCalls();
