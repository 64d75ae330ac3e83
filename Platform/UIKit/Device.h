#pragma once
// The facts of the device the application runs on: its hardware model text,
// system name and version, vendor identifier, the main screen's size, scale
// and orientation, and its memory. They come from a device profile, which
// tests replace; the default profile describes this Linux machine.

#include <cstdint>
#include <string>

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
struct DeviceProfile
{
    // The hardware model text (the machine's architecture by default).
    std::string model;
    std::string systemName;
    // The version the shell's interface tests compare against. This layer offers
    // every interface of the newest version the shell knows.
    std::string systemVersion;
    // Empty: the device has no vendor identifier.
    std::string identifierForVendor;
    // 0 phone, 1 tablet.
    int userInterfaceIdiom = 0;
    // The main screen in points, its scale and how it is held.
    Size screenSize{960.0, 640.0};
    double scale = 1.0;
    int orientation = kInterfaceOrientationLandscapeRight;
    uint64_t physicalMemoryBytes = 0;
};

// This machine: its architecture, "Linux", "9.0", no vendor identifier (the
// machine id is not ours to hand out), a 960 by 640 landscape screen at scale 1
// and its memory.
DeviceProfile MakeDefaultDeviceProfile();

// The profile in force (the default until one is set). Main thread.
const DeviceProfile& GetDeviceProfile();
void SetDeviceProfile(const DeviceProfile& profile);

// Device-orientation notifications, which the shell switches on at launch.
bool IsGeneratingDeviceOrientationNotifications();
void BeginGeneratingDeviceOrientationNotifications();
void EndGeneratingDeviceOrientationNotifications();
}  // namespace uikit
