/*
 * Writes a list of language tags into the platform's shared user defaults and checks the codes
 * pf::Locale makes from it, one code per tag in the same order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UIKit/UserDefaults.h"
#include "Quillon/source/pf/Locale.h"

namespace {

std::vector<std::string> localesFor(const std::vector<std::string>& languages)
{
    uikit::UserDefaults::Standard().Set("AppleLanguages", languages);
    const std::vector<std::string> codes = pf::Locale().getPreferedLanguages();
    uikit::UserDefaults::Standard().Remove("AppleLanguages");
    return codes;
}

}

TEST(PfLocale, PlatformLanguagesBecomeServiceCodesInOrder)
{
    EXPECT_EQ(localesFor({}), std::vector<std::string>());
    EXPECT_EQ(localesFor({"pt", "pt-PT", "pt-BR", "en", "fi", "DE", "en-GB"}),
              (std::vector<std::string>{"pt_BR", "pt_PT", "pt_BR", "en_EN", "fi_FI", "de_DE", "en_GB"}));
    // A bare script tag gets a region (zh-Hans to zh_CN), while zh-Hans-CN keeps all three parts.
    // Duplicates stay.
    EXPECT_EQ(localesFor({"zh-Hans", "zh-Hant", "zh-HK", "zh-Hans-CN", "x", "fil", "en", "en"}),
              (std::vector<std::string>{"zh_CN", "zh_TW", "zh_HK", "zh_Hans_CN", "x", "fil", "en_EN", "en_EN"}));
}
