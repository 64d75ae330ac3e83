#pragma once
// The engine side of the script-level Camera's internal calls: the far plane, the conversions between
// world, screen and viewport points, rays through screen points, and the main camera; the fields
// and the camera lists that the mouse messages read.

void RegisterCameraScriptCalls();
