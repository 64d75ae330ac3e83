/*
 * Answers text lookups from one process-wide table, which is picked lazily or replaced on request.
 * A lookup takes a shared pointer to the current table under the mutex and then searches it
 * unlocked, so a table being replaced lives on until its last reader is done. Having chosen is
 * recorded apart from the table itself, because a choice without a table is a valid result that
 * sends lookups to their defaults.
 */
#include "Client/identity/views/LocalizedStrings.h"

#include <sys/stat.h>

#include <mutex>
#include <vector>

#include "Client/identity/LoginUILocale.h"
#include "Client/identity/views/TextTable.h"
#include "Platform/UIKit/Bundle.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

// Guards the table pointer and the flag below, which have to change together.
std::mutex g_bundleMutex;
std::shared_ptr<const TextTable> g_bundle;
// True with a null table means that a language was chosen but has no folder. Without this flag
// each lookup would try the load again.
bool g_chosen = false;

std::string folderCode(const std::string& code)
{
    if (code.empty() || code == "auto")
        return preferredLanguageCode();
    if (code == "pt_BR")
        return "pt";
    if (code == "zh_CN")
        return "zh-Hans";
    if (code == "zh_TW")
        return "zh-Hant";
    return code;
}

bool isFolder(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The caller holds g_bundleMutex. It is not recursive, so nothing called from here may look up a
// localized text.
std::shared_ptr<const TextTable> loadLocked(const std::string& code)
{
    const std::string mapped = folderCode(code);
    setLoginUILanguageOverride(mapped);
    // Dropped before the checks, so that a failed load falls back to the defaults and not to the
    // previous language's texts.
    g_bundle.reset();
    // A code is a name inside the bundle, never a path.
    if (mapped.empty() || mapped.find('/') != std::string::npos || mapped.find("..") != std::string::npos)
        return nullptr;
    const std::string folder = uikit::Bundle::Main().GetPath() + "/vantordata/" + mapped + ".lproj";
    if (!isFolder(folder))
        return nullptr;
    std::string error;
    std::vector<std::string> warnings;
    std::optional<TextTable> table = TextTable::readFile(folder + "/Localizable.strings", error, warnings);
    for (const std::string& warning : warnings)
        lang::log::write("LoginViews", lang::log::Warning, "Text table of %s: %s", mapped.c_str(), warning.c_str());
    if (!table)
    {
        lang::log::write("LoginViews", lang::log::Error, "%s", error.c_str());
        // The folder exists: an empty table still answers every default.
        table = TextTable();
    }
    g_bundle = std::make_shared<const TextTable>(std::move(*table));
    return g_bundle;
}

}

std::shared_ptr<const TextTable> loadLanguageBundle(const std::string& code)
{
    // The choice counts even when the result is null, so later lookups do not go back to the
    // preferred language.
    std::lock_guard<std::mutex> lock(g_bundleMutex);
    g_chosen = true;
    return loadLocked(code);
}

std::shared_ptr<const TextTable> ensureLanguageBundle()
{
    std::lock_guard<std::mutex> lock(g_bundleMutex);
    if (!g_chosen)
    {
        g_chosen = true;
        return loadLocked("");
    }
    return g_bundle;
}

void resetLanguageBundle()
{
    std::lock_guard<std::mutex> lock(g_bundleMutex);
    g_chosen = false;
    g_bundle.reset();
    setLoginUILanguageOverride("");
}

std::string localizedString(const std::string& key, const std::string& defaultText)
{
    const std::shared_ptr<const TextTable> bundle = ensureLanguageBundle();
    return bundle != nullptr ? bundle->lookup(key, defaultText) : defaultText;
}

}
