#pragma once
// The device the player runs on, as the engine asks about it: the hardware
// model text, its device-generation number, the screen's density, the
// rendering size the "targetResolution" setting picks, the vendor identifier
// and the system's name and version. Read from the device profile once and
// kept for the process (an unrecognised generation, 0, is worked out again).

#include <string>

namespace DeviceInfo
{
// Generation numbers: 1-28 the known device kinds; these three an unknown one of each family.
enum
{
    kUnknownDevice = 0,
    kUnknownIPhone = 10001,
    kUnknownIPad = 10002,
    kUnknownIPod = 10003,
};

// The generation of a hardware model text (pure).
int DeviceGenerationFromModel(const std::string& model);
// Dots per inch of a generation; -1 when unknown.
float ScreenDpiForGeneration(int generation);
// The rendering size for the setting, the generation and the screen's size in pixels (pure).
void TargetResolutionFor(int setting, int generation, int screenWidth, int screenHeight, int& width, int& height);

const char* GetHardwareModel();
int GetDeviceGeneration();
float GetScreenDpi();
// For the player setting "targetResolution" and the main display's screen size.
void GetTargetResolution(int& width, int& height);
// Null when the device has none.
const char* GetVendorIdentifier();
const char* GetSystemName();
const char* GetSystemVersion();
// Forgets the cached answers (tests that change the device profile).
void ResetCache();
}  // namespace DeviceInfo
