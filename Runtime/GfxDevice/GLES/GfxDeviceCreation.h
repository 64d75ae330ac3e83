#pragma once
// Device choice at start-up: the rendering interface the shell selected gives
// a renderer code, and the device of that code is made and installed.

class GfxDevice;

// 2 (OpenGL ES 2.0) -> 8, 3 (OpenGL ES 3.0) -> 11, 4 (Metal) -> 16, else 4.
int RendererCodeFromRenderingAPI(int api);
// Makes the device of a renderer code on the calling thread; null for codes without one.
GfxDevice* CreateGfxDevice(int rendererCode);
// Chooses, makes and installs the device, then completes the capabilities;
// false when no device was made.
bool InitializeGfxDevice();
// The Metal device lives above this library: the program installs its creator
// (null: no Metal device is made).
typedef GfxDevice* (*GfxDeviceCreator)();
void SetMetalDeviceCreator(GfxDeviceCreator creator);
// Replaces the device choice of InitializeGfxDevice (the command-stream client asks for it);
// null restores the direct device.
typedef GfxDevice* (*GfxDeviceChoice)(int rendererCode);
void SetGfxDeviceChoice(GfxDeviceChoice choice);
