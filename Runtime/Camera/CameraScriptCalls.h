#pragma once
// The engine side of the script-level Camera's internal calls: projection settings and matrices, the
// viewport, the conversions between world, screen and viewport points, rays through screen points,
// the main camera and the camera lists.

void RegisterCameraScriptCalls();
