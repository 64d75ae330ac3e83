#include "Classes/DeviceInfo.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "Classes/EngineEntryPoints.h"
#include "Classes/Zelvo/DisplayManager.h"
#include "Platform/UIKit/Device.h"

namespace DeviceInfo
{
namespace
{
std::optional<std::string> g_Model;
std::optional<std::string> g_SystemName;
std::optional<std::string> g_SystemVersion;
std::optional<std::string> g_VendorIdentifier;
int g_Generation = kUnknownDevice;
float g_Dpi = -1.0f;

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// atoi of the text after the prefix.
int NumberAfter(const std::string& text, const char* prefix)
{
    return std::atoi(text.c_str() + std::strlen(prefix));
}

int Fallback(const std::string& model)
{
    if (StartsWith(model, "iPhone"))
        return kUnknownIPhone;
    if (StartsWith(model, "iPad"))
        return kUnknownIPad;
    if (StartsWith(model, "iPod"))
        return kUnknownIPod;
    return kUnknownDevice;
}
}  // namespace

int DeviceGenerationFromModel(const std::string& model)
{
    if (model == "iPhone2,1")
        return 3;
    if (StartsWith(model, "iPhone3,"))
        return 8;
    if (StartsWith(model, "iPhone4,"))
        return 11;
    if (StartsWith(model, "iPhone5,"))
        return NumberAfter(model, "iPhone5,") < 3 ? 13 : 17;
    if (StartsWith(model, "iPhone6,"))
        return 18;
    if (StartsWith(model, "iPhone7,2"))
        return 21;
    if (StartsWith(model, "iPhone7,1"))
        return 22;
    if (StartsWith(model, "iPhone8,1"))
        return 25;
    if (StartsWith(model, "iPhone8,2"))
        return 26;
    if (model == "iPod1,1")
        return 4;
    if (model == "iPod2,1")
        return 5;
    if (model == "iPod3,1")
        return 6;
    if (model == "iPod4,1")
        return 9;
    if (StartsWith(model, "iPod5,"))
        return 14;
    if (model == "iPad1,1")
        return 7;
    if (StartsWith(model, "iPad2,"))
        return NumberAfter(model, "iPad2,") < 5 ? 10 : 15;
    if (StartsWith(model, "iPad3,"))
        return NumberAfter(model, "iPad3,") < 4 ? 12 : 16;
    if (StartsWith(model, "iPad4,"))
    {
        const int n = NumberAfter(model, "iPad4,");
        return n < 4 ? 19 : (n < 7 ? 20 : 23);
    }
    if (StartsWith(model, "iPad5,") && NumberAfter(model, "iPad5,") >= 3)
        return 24;
    if (StartsWith(model, "iPad6,"))
    {
        const int n = NumberAfter(model, "iPad6,");
        if (n == 7 || n == 8)
            return 27;
        if (n == 3 || n == 4)
            return 28;
    }
    return Fallback(model);
}

float ScreenDpiForGeneration(int generation)
{
    switch (generation)
    {
    case 1: case 2: case 3: case 4: case 5: case 6: case 15: return 163.0f;
    case 7: case 10: return 132.0f;
    case 12: case 16: case 19: case 24: case 27: case kUnknownIPad: return 264.0f;
    case 22: case 26: return 401.0f;
    case 8: case 9: case 11: case 13: case 14: case 17: case 18: case 20: case 21: case 23: case 25: case 28:
    case kUnknownIPhone: case kUnknownIPod: return 326.0f;
    default: return -1.0f;
    }
}

void TargetResolutionFor(int setting, int generation, int screenWidth, int screenHeight, int& width, int& height)
{
    // Single-precision factors widened to double, the product truncated.
    double factor = 1.0;
    switch (setting)
    {
    case 3: factor = generation == 8 ? double(0.6f) : (generation == 7 ? 0.5 : 0.75); break;
    case 4: factor = generation == 8 ? double(0.8f) : (generation == 7 ? 0.75 : 1.0); break;
    case 5: width = 320; height = 480; return;
    case 6: width = 640; height = 960; return;
    case 7: width = 768; height = 1024; return;
    default: break;
    }
    width = static_cast<int>(screenWidth * factor);
    height = static_cast<int>(screenHeight * factor);
}

const char* GetHardwareModel()
{
    if (!g_Model)
        g_Model = uikit::GetDeviceProfile().model;
    return g_Model->c_str();
}

int GetDeviceGeneration()
{
    if (g_Generation == kUnknownDevice)
        g_Generation = DeviceGenerationFromModel(GetHardwareModel());
    return g_Generation;
}

float GetScreenDpi()
{
    if (g_Dpi < 0.0f)
        g_Dpi = ScreenDpiForGeneration(GetDeviceGeneration());
    return g_Dpi;
}

void GetTargetResolution(int& width, int& height)
{
    int screenWidth = 0;
    int screenHeight = 0;
    if (DisplayConnection* main = DisplayManager::Instance().GetMainDisplay())
    {
        screenWidth = static_cast<int>(main->GetScreenSize().width);
        screenHeight = static_cast<int>(main->GetScreenSize().height);
    }
    TargetResolutionFor(GetTargetResolutionSetting(), GetDeviceGeneration(), screenWidth, screenHeight, width, height);
}

const char* GetVendorIdentifier()
{
    if (!g_VendorIdentifier)
        g_VendorIdentifier = uikit::GetDeviceProfile().identifierForVendor;
    return g_VendorIdentifier->empty() ? nullptr : g_VendorIdentifier->c_str();
}

const char* GetSystemName()
{
    if (!g_SystemName)
        g_SystemName = uikit::GetDeviceProfile().systemName;
    return g_SystemName->c_str();
}

const char* GetSystemVersion()
{
    if (!g_SystemVersion)
        g_SystemVersion = uikit::GetDeviceProfile().systemVersion;
    return g_SystemVersion->c_str();
}

void ResetCache()
{
    g_Model.reset();
    g_SystemName.reset();
    g_SystemVersion.reset();
    g_VendorIdentifier.reset();
    g_Generation = kUnknownDevice;
    g_Dpi = -1.0f;
}
}  // namespace DeviceInfo
