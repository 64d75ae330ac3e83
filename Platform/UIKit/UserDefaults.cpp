#include "Platform/UIKit/UserDefaults.h"

#include <cstdlib>
#include <filesystem>

#include "Platform/Files/FileLock.h"
#include "Platform/Files/SetAside.h"
#include "Platform/Files/StaleTemporaries.h"

namespace uikit
{
namespace
{
// "pt_BR.UTF-8@euro" -> "pt-BR".
std::string LanguageTagFromLocale(const std::string& locale)
{
    std::string tag = locale.substr(0, locale.find_first_of(".@"));
    for (char& c : tag)
        if (c == '_')
            c = '-';
    return tag;
}

// Well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool IsUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size())
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t point = 0;
        if (lead < 0x80)
            length = 1, point = lead;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, point = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, point = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, point = lead & 0x07;
        else
            return false;
        if (text.size() - i < length)
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool HoldsOnlyUtf8(const PropertyValue& value)
{
    if (const std::string* text = std::get_if<std::string>(&value))
        return IsUtf8(*text);
    if (const std::vector<std::string>* texts = std::get_if<std::vector<std::string>>(&value))
    {
        for (const std::string& text : *texts)
            if (!IsUtf8(text))
                return false;
    }
    return true;
}

// Moves a file that could not be read out of the way under a name of its own;
// the system's reason when it cannot.
bool SetAside(const std::string& path, std::string& keptAs, std::string& reason)
{
    files::FileError error;
    if (files::SetAside(path, ".bad", keptAs, error))
        return true;
    reason = files::SystemErrorText(error.error);
    return false;
}
// Each of the keys as `from` has it over `onto`: its value, or none where `from` has none.
void LayKeysOver(const PropertyMap& from, const std::set<std::string>& keys, PropertyMap& onto)
{
    for (const std::string& key : keys)
    {
        const auto found = from.find(key);
        if (found != from.end())
            onto[key] = found->second;
        else
            onto.erase(key);
    }
}

// What the file holds now, as the base this instance's changes are laid over. A missing file is
// empty. A file that cannot be read is set aside, and this instance's own values stand in for it;
// false when it cannot be set aside. A folder or other non-file at the path leaves the write to
// fail and say so.
bool ReadCurrentValues(const std::string& path, const PropertyMap& mine, PropertyMap& current, std::string& problem)
{
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored))
        return true;
    if (!std::filesystem::is_regular_file(path, ignored))
    {
        current = mine;
        return true;
    }
    std::string text;
    std::string reason;
    if (ReadPropertyFile(path, text, reason) && ParsePropertyText(text, current, reason, nullptr))
        return true;
    std::string keptAs;
    std::string notMoved;
    if (!SetAside(path, keptAs, notMoved))
    {
        problem = path + " is corrupt (" + reason + ") and could not be set aside (" + notMoved + "); not written over";
        return false;
    }
    current = mine;
    return true;
}

// Lays the changed keys (their values in `mine`, or removed when `mine` lacks them) over what the
// file holds now and writes the result, holding the file's lock from the read to the write, so
// that another process's change written in between is kept. `written` is what the file then holds.
bool WriteChanges(const std::string& path, const PropertyMap& mine, const std::set<std::string>& changed,
                  PropertyMap& written, std::string& problem)
{
    std::error_code ignored;
    const std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ignored);
    files::FileLock lock;
    if (!lock.Acquire(path + ".lock"))
    {
        const files::FileError& error = lock.Error();
        problem = path + " not written: " +
                  (error.step == files::FileStep::Open ? "its lock file cannot be opened: " + files::SystemErrorText(error.error)
                                                       : std::string("another process holds its lock"));
        return false;
    }
    written.clear();
    if (!ReadCurrentValues(path, mine, written, problem))
        return false;
    LayKeysOver(mine, changed, written);
    const std::string text = FormatPropertyText(written);
    // Reading refuses larger files: writing one would lose every value at the next start.
    if (text.size() > kMaxPropertyFileSize)
    {
        problem = path + " not written: the values take " + std::to_string(text.size()) + " bytes, more than the " +
                  std::to_string(kMaxPropertyFileSize) + " a file may hold";
        return false;
    }
    std::string reason;
    if (WriteFileAtomically(path, text, reason))
        return true;
    problem = path + " " + reason;
    return false;
}
}  // namespace

UserDefaults& UserDefaults::Standard()
{
    static UserDefaults defaults;
    return defaults;
}

bool UserDefaults::Open(const std::string& path, std::string& error, std::vector<std::string>* warnings)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Path = path;
    m_Values.clear();
    m_Changed.clear();
    m_KeepFile = false;
    std::error_code missing;
    files::RemoveStaleTemporaries(path);
    if (!std::filesystem::exists(path, missing))
        return true;

    std::string text;
    std::string reason;
    std::vector<std::string> dropped;
    if (!ReadPropertyFile(path, text, reason) || !ParsePropertyText(text, m_Values, reason, &dropped))
    {
        m_Values.clear();
        std::string keptAs;
        std::string notMoved;
        if (SetAside(path, keptAs, notMoved))
        {
            error = path + " is corrupt (" + reason + "); kept as " + keptAs + ", starting from the defaults";
            return false;
        }
        m_KeepFile = true;
        error = path + " is corrupt (" + reason + ") and could not be set aside (" + notMoved +
                "); starting from the defaults, and it is not written over";
        return false;
    }
    if (warnings != nullptr)
        for (const std::string& entry : dropped)
            warnings->push_back(path + ": " + entry);
    return true;
}

void UserDefaults::Close()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Path.clear();
    m_Values.clear();
    m_Changed.clear();
    m_Registered.clear();
    m_KeepFile = false;
}

std::string UserDefaults::GetPath() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Path;
}

std::optional<UserDefaults::Value> UserDefaults::Get(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_Values.find(key);
    if (found != m_Values.end())
        return found->second;
    found = m_Registered.find(key);
    if (found != m_Registered.end())
        return found->second;
    return std::nullopt;
}

bool UserDefaults::Set(const std::string& key, const Value& value, std::string* error)
{
    if (!IsUtf8(key) || !HoldsOnlyUtf8(value))
    {
        // The text itself stays out of the message: it may be anything the user typed.
        if (error != nullptr)
            *error = IsUtf8(key) ? "the text of \"" + key + "\" is not UTF-8; not stored"
                                 : std::string("a key that is not UTF-8; not stored");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Values[key] = value;
    m_Changed.insert(key);
    return true;
}

void UserDefaults::Remove(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Values.erase(key) > 0)
        m_Changed.insert(key);
}

void UserDefaults::RegisterDefaults(const PropertyMap& defaults)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const auto& entry : defaults)
        m_Registered[entry.first] = entry.second;
}

bool UserDefaults::HasUnsavedChanges() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return !m_Changed.empty();
}

bool UserDefaults::Synchronize(std::string* error)
{
    std::lock_guard<std::mutex> writing(m_WriteMutex);
    std::string path;
    PropertyMap mine;
    std::set<std::string> changed;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Changed.empty())
            return true;
        if (m_Path.empty())
        {
            if (error != nullptr)
                *error = "the user defaults have no file";
            return false;
        }
        if (m_KeepFile)
        {
            if (error != nullptr)
                *error = m_Path + " could not be read nor set aside; not written over";
            return false;
        }
        path = m_Path;
        mine = m_Values;
        changed.swap(m_Changed);
    }
    PropertyMap written;
    std::string problem;
    const bool wrote = WriteChanges(path, mine, changed, written, problem);
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!wrote)
    {
        m_Changed.insert(changed.begin(), changed.end());
        if (error != nullptr)
            *error = problem;
        return false;
    }
    // The other processes' values come in, under the changes made here since the write began.
    LayKeysOver(m_Values, m_Changed, written);
    m_Values = std::move(written);
    return true;
}

std::vector<std::string> PreferredLanguagesFromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            continue;
        const std::string tag = LanguageTagFromLocale(value);
        if (tag.empty() || tag == "C" || tag == "POSIX")
            return {};
        return {tag};
    }
    return {};
}
}  // namespace uikit
