/*
 * Reads the platform's language list and turns each entry into a service locale code. Locale
 * forwards to LocaleImpl, which picks the source of the list and passes every entry through the
 * static toLocaleCode, usable on its own as well.
 */
#include "Quillon/source/pf/Locale.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <variant>

#include "Platform/UIKit/UserDefaults.h"

namespace pf {

class Locale::LocaleImpl : public lang::Object
{
public:
    static std::vector<std::string> platformLanguages()
    {
        const std::optional<uikit::PropertyValue> value = uikit::UserDefaults::Standard().Get("AppleLanguages");
        // The default counts only if it holds a list of strings. Such a list is returned even when
        // empty; a missing value or one of another type leads to the environment.
        if (value && std::holds_alternative<std::vector<std::string>>(*value))
            return std::get<std::vector<std::string>>(*value);
        return uikit::PreferredLanguagesFromEnvironment();
    }

    std::vector<std::string> getPreferedLanguages()
    {
        // One code per platform entry, in the same order. Duplicates stay: "en" and "en-EN" both
        // become "en_EN".
        std::vector<std::string> codes;
        for (const std::string& language : platformLanguages())
            codes.push_back(toLocaleCode(language));
        return codes;
    }
};

Locale::Locale() : m_impl(new LocaleImpl()) {}
Locale::~Locale() = default;

std::vector<std::string> Locale::getPreferedLanguages()
{
    return m_impl->getPreferedLanguages();
}

std::string Locale::toLocaleCode(const std::string& language)
{
    if (language.size() == 2)
    {
        // Must come before the general rule, which would turn "pt" into "pt_PT".
        if (language == "pt")
            return "pt_BR";
        std::string lower = language;
        std::string upper = language;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return lower + "_" + upper;
    }
    std::string code = language;
    // Replacing first lets the comparisons below cover both spellings: "zh-Hans" and "zh_Hans"
    // each end as "zh_CN".
    std::replace(code.begin(), code.end(), '-', '_');
    if (code == "zh_Hans")
        return "zh_CN";
    if (code == "zh_Hant")
        return "zh_TW";
    return code;
}

}
