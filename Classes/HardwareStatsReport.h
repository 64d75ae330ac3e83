#pragma once
// The hardware report: once per installation, at the engine's graphics start,
// the device's operating system, processor, graphics device, memory, screen and
// versions are posted as a form to the statistics endpoint. The endpoint and
// the hash salt are settings of the bundle's information dictionary
// ("Zelvo_HardwareStatsURL", "Zelvo_HardwareStatsSalt") with no value built
// in: without either nothing is sent. "StatsDone" in the engine preferences is
// set before the request starts, so a failed report is never retried.

#include <string>
#include <string_view>

struct HardwareReportInputs
{
    std::string os;
    std::string cpu;
    std::string gfxName;
    std::string gfxVendor;
    std::string gfxVersion;
    std::string gfxDriver;
    std::string appId;
    int cpuCount = 0;
    int ramMB = 0;
    int vramMB = 0;
    std::string build;
    std::string screen;
    std::string uuid;
    std::string model;
    bool depthRenderTextures = false;
    bool shadowMapRenderTextures = false;
};

// A blank becomes "+"; control bytes, bytes above '~' and @&;:<>=?"'/\!#%+
// become "%" and two lower-case hexadecimal digits; the rest is copied.
std::string FormEscape(std::string_view text);
// Erases the driver text and the character before it from the version when the
// driver text is found at position 2 or later.
std::string RemoveDriverText(const std::string& version, const std::string& driver);
// Bits 6, 7, 11, 30 and 31, with 24 for depth and 25 for shadow-map render textures.
int HardwareReportFlags(bool depthRenderTextures, bool shadowMapRenderTextures);
// The form body; the version in the inputs has its driver text removed already.
std::string BuildHardwareReportForm(const HardwareReportInputs& inputs, const std::string& salt);
// From the system, the graphics device, the settings and the device profile.
HardwareReportInputs GatherHardwareReportInputs();

// Starts the report when it is due and stores its request in the slot; leaves the slot alone otherwise.
void HardwareStatsReport(void** requestSlot);
// Releases the slot's request, if any, and clears the slot.
void ReleaseStatsRequest(void** requestSlot);
