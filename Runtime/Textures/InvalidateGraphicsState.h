#pragma once
// For native code that drew with the graphics device behind the engine's back: the device forgets
// every cached render state, so the next draw sets all of it again, while its view, world and
// projection matrices are kept through the three matrix stacks.
class GfxDevice;

void InvalidateGraphicsState(GfxDevice& device);
