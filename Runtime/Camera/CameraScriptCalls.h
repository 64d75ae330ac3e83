#pragma once
// The engine side of the script-level Camera's internal calls: the far plane, the conversions between
// world, screen and viewport points, rays through screen points, and the main camera.

void RegisterCameraScriptCalls();
