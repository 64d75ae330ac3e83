#include "Classes/HardwareStatsReport.h"

#include <openssl/evp.h>

#include <cstdio>
#include <optional>

#include "Classes/DeviceInfo.h"
#include "Classes/SystemInformation.h"
#include "Platform/UIKit/Bundle.h"
#include "Runtime/Core/PlatformInfo.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/ProcessState/CommandLine.h"
#include "Runtime/ProcessState/PreferenceStore.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/WebRequest/WWW.h"

namespace
{
constexpr char kStatsDoneKey[] = "StatsDone";
constexpr int kPlatformNumber = 8;

bool NeedsEscape(unsigned char c)
{
    static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+";
    return c < 0x20 || c > 0x7E || kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string InfoText(const char* key)
{
    const std::optional<uikit::PropertyValue> value = uikit::Bundle::Main().GetInfoValue(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string();
}

std::string Md5Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return BytesToHex(digest, length);
}

bool ReportIsDue()
{
    if (HasCommandLineOption("batchmode") || HasCommandLineOption("automated"))
        return false;
    const PlayerSettings* settings = GetPlayerSettings();
    if (settings == nullptr || !settings->enableHWStatistics)
        return false;
    return !GetPreferenceBool(kStatsDoneKey, false);
}
}  // namespace

std::string FormEscape(std::string_view text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (char ch : text)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ')
            escaped += '+';
        else if (NeedsEscape(c))
        {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
        else
            escaped += ch;
    }
    return escaped;
}

std::string RemoveDriverText(const std::string& version, const std::string& driver)
{
    if (driver.empty())
        return version;
    const size_t found = version.find(driver);
    if (found == std::string::npos || found < 2)
        return version;
    std::string result = version;
    result.erase(found - 1, driver.size() + 1);
    return result;
}

int HardwareReportFlags(bool depthRenderTextures, bool shadowMapRenderTextures)
{
    uint32_t flags = (1u << 6) | (1u << 7) | (1u << 11) | (1u << 30) | (1u << 31);
    if (depthRenderTextures)
        flags |= 1u << 24;
    if (shadowMapRenderTextures)
        flags |= 1u << 25;
    return static_cast<int>(flags);
}

std::string BuildHardwareReportForm(const HardwareReportInputs& in, const std::string& salt)
{
    const std::string hash = Md5Hex(salt + in.uuid + in.os + in.cpu + in.gfxName + in.gfxVendor + in.gfxVersion);
    std::string form;
    form += "os=" + FormEscape(in.os);
    form += "&cpu=" + FormEscape(in.cpu);
    form += "&gfxname=" + FormEscape(in.gfxName);
    form += "&gfxvendor=" + FormEscape(in.gfxVendor);
    form += "&gfxversion=" + FormEscape(in.gfxVersion);
    form += "&gfxdriver=" + FormEscape(in.gfxDriver);
    form += "&cpucount=" + std::to_string(in.cpuCount);
    form += "&ram=" + std::to_string(in.ramMB);
    form += "&vram=" + std::to_string(in.vramMB);
    form += "&screen=" + FormEscape(in.screen);
    form += "&platform=" + std::to_string(kPlatformNumber);
    form += "&flags=" + std::to_string(HardwareReportFlags(in.depthRenderTextures, in.shadowMapRenderTextures));
    form += "&hash=" + hash;
    form += "&appId=" + FormEscape(in.appId);
    form += "&uuid=" + in.uuid;
    form += "&model=" + in.model;
    form += "&zelvo=" + std::string(kEngineVersion);
    form += "&build=" + in.build;
    return form;
}

HardwareReportInputs GatherHardwareReportInputs()
{
    HardwareReportInputs in;
    const DeviceCaps& caps = GetDeviceCaps();
    in.os = SystemInformation::GetOperatingSystemString();
    in.cpu = SystemInformation::GetCpuArchitectureName();
    in.gfxName = caps.rendererString;
    in.gfxVendor = caps.vendorString;
    in.gfxVersion = caps.versionString;
    in.gfxDriver = caps.driverVersionString;
    const PlayerSettings* player = GetPlayerSettings();
    in.appId = player != nullptr ? player->iPhoneBundleIdentifier : std::string();
    in.cpuCount = GetProcessorCount();
    in.ramMB = SystemInformation::GetPhysicalMemoryMB();
    in.vramMB = static_cast<int>(caps.videoMemoryMB);
    const BuildSettings* build = GetBuildSettings();
    in.build = build != nullptr ? build->m_Version : "0.0.0";
    const ScreenManager* screen = GetScreenManager();
    char size[48];
    std::snprintf(size, sizeof(size), "%u x %u", screen != nullptr ? static_cast<unsigned>(screen->GetWidth()) : 0u,
                  screen != nullptr ? static_cast<unsigned>(screen->GetHeight()) : 0u);
    in.screen = size;
    const char* vendorId = DeviceInfo::GetVendorIdentifier();
    in.uuid = vendorId != nullptr ? vendorId : "";
    in.model = DeviceInfo::GetHardwareModel();
    in.depthRenderTextures = caps.renderTargetFormatSupported[kRTFormatDepth];
    in.shadowMapRenderTextures = caps.renderTargetFormatSupported[kRTFormatShadowMap];
    in.gfxVersion = RemoveDriverText(in.gfxVersion, in.gfxDriver);
    return in;
}

void HardwareStatsReport(void** requestSlot)
{
    if (!ReportIsDue())
        return;
    const std::string endpoint = InfoText("Zelvo_HardwareStatsURL");
    const std::string salt = InfoText("Zelvo_HardwareStatsSalt");
    if (endpoint.empty() || salt.empty())
        return;
    SetPreferenceBool(kStatsDoneKey, true);
    const std::string form = BuildHardwareReportForm(GatherHardwareReportInputs(), salt);
    WWW::HeaderMap headers;
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    *requestSlot = WWW::Create(endpoint, reinterpret_cast<const uint8_t*>(form.data()), static_cast<int>(form.size()),
                               headers, false, 0, 0);
}

void ReleaseStatsRequest(void** requestSlot)
{
    if (*requestSlot == nullptr)
        return;
    static_cast<WWW*>(*requestSlot)->Release();
    *requestSlot = nullptr;
}
