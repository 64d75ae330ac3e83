// Runs arbitrary bytes through the shell's readers of outside texts: a remote
// notification payload, an analytics parameter text and the hardware report's
// form escaping. The first byte picks the reader; the rest is its input. What
// must hold: a payload is refused or read without a crash, the parameter
// split yields only keys and values found in the text, and the escaped form
// holds only safe characters and decodes back to the bytes.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/HardwareStatsReport.h"
#include "Classes/NotificationStore.h"
#include "Classes/Plugins/Analytics.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void FuzzPayload(const std::string& text)
{
    RemoteNotificationRecord record;
    std::string reason;
    if (!ParseRemoteNotification(record, text, &reason))
        Check(!reason.empty());
    else
        Check(record.hasUserInfo == !record.userInfo.empty());
}

void FuzzParameters(const std::string& text)
{
    for (const auto& [key, value] : SplitAnalyticsParameters(text))
    {
        Check(text.find(key + "::" + value) != std::string::npos);
        Check(key.find("##") == std::string::npos && value.find("::") == std::string::npos);
    }
}

int HexValue(char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; }

void FuzzFormEscape(const std::string& text)
{
    const std::string escaped = FormEscape(text);
    std::string decoded;
    for (size_t i = 0; i < escaped.size(); ++i)
    {
        const char c = escaped[i];
        Check(c > 0x20 && c < 0x7F && c != '&' && c != '=');
        if (c == '+')
            decoded += ' ';
        else if (c == '%')
        {
            Check(i + 2 < escaped.size());
            const int high = HexValue(escaped[i + 1]);
            const int low = HexValue(escaped[i + 2]);
            Check(high >= 0 && low >= 0);
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        }
        else
            decoded += c;
    }
    Check(decoded == text);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3)
    {
    case 0: FuzzPayload(text); break;
    case 1: FuzzParameters(text); break;
    default: FuzzFormEscape(text); break;
    }
    return 0;
}
