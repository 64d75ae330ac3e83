#include "Client/identity/LoginUILocale.h"

#include <cstdlib>
#include <mutex>

namespace svc {

namespace {

std::mutex g_overrideMutex;
std::string g_override;

std::string firstSetVariable()
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            continue;
        std::string text(value);
        // LANGUAGE is a list of preferences.
        text = text.substr(0, text.find(':'));
        if (!text.empty() && text != "C" && text != "POSIX")
            return text;
    }
    return "";
}

}

std::string preferredLanguageCode()
{
    std::string text = firstSetVariable();
    text = text.substr(0, text.find_first_of(".@"));
    if (text == "zh_CN")
        return "zh-Hans";
    if (text == "zh_TW")
        return "zh-Hant";
    return text.substr(0, text.find_first_of("_-"));
}

std::string localeForLanguageCode(const std::string& languageCode)
{
    if (languageCode == "pt")
        return "pt_BR";
    if (languageCode == "zh-Hans")
        return "zh_CN";
    if (languageCode == "zh-Hant")
        return "zh_TW";
    return languageCode;
}

void setLoginUILanguageOverride(const std::string& languageCode)
{
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    g_override = languageCode;
}

std::string currentLanguageCode()
{
    std::string language;
    {
        std::lock_guard<std::mutex> lock(g_overrideMutex);
        language = g_override;
    }
    if (language.empty())
        language = preferredLanguageCode();
    return localeForLanguageCode(language);
}

}
