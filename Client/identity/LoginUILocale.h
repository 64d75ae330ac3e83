#pragma once
// The locale that account requests carry (currentLanguageCode): the language
// of the login views' texts once their bundle is chosen, else the first
// preferred language of the process
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, in that order). "pt" is sent as
// "pt_BR", "zh-Hans" as "zh_CN", "zh-Hant" as "zh_TW", other languages as
// they are.

#include <string>

namespace svc {

std::string currentLanguageCode();
// "" removes the override. Any thread.
void setLoginUILanguageOverride(const std::string& languageCode);
// The preferred language from the environment: "pt_BR.UTF-8" gives "pt",
// "zh_CN" "zh-Hans", "zh_TW" "zh-Hant"; "" when none is set.
std::string preferredLanguageCode();
// The locale text sent for a language code.
std::string localeForLanguageCode(const std::string& languageCode);

}
