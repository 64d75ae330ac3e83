#pragma once
// The text lookup of the login views: every text has a key and an English
// default. The texts of the player's language come from the bundle folder
// "vantordata/<code>.lproj" (its file "Localizable.strings", a TextTable),
// chosen once per process at the first lookup; without that folder, or
// without the key in it, the default shows. The language code goes to the
// account service through currentLanguageCode (LoginUILocale.h).
//
// Requested codes map to folders: "" or "auto" the first preferred language,
// "pt_BR" "pt", "zh_CN" "zh-Hans", "zh_TW" "zh-Hant", others unchanged.
// Any thread: the first lookup is made once, whoever makes it.

#include <memory>
#include <string>

namespace svc {

class TextTable;

std::string localizedString(const std::string& key, const std::string& defaultText);
// Loads the bundle of a code now (replacing the previous one) and keeps the
// mapped code as the language; null when that folder does not exist.
std::shared_ptr<const TextTable> loadLanguageBundle(const std::string& code);
// The bundle of the first lookup, loading it when none was chosen yet.
std::shared_ptr<const TextTable> ensureLanguageBundle();
// Forgets the choice, so that the next lookup chooses again (tests of a fresh process).
void resetLanguageBundle();

}
