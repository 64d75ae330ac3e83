#pragma once
// The engine side of the script-level LineRenderer's calls.
void RegisterLineRendererScriptCalls();
