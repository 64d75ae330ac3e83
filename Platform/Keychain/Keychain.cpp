#include "Platform/Keychain/Keychain.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <utility>

#include <nlohmann/json.hpp>

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/FileLock.h"
#include "Platform/Files/ReadWholeFile.h"
#include "Platform/Files/SetAside.h"
#include "Platform/Files/StaleTemporaries.h"
#include "Platform/UIKit/ApplicationFolders.h"

namespace keychain
{
const char* const kAccessibleWhenUnlocked = "WhenUnlocked";

namespace
{
struct Item
{
    std::string value;
    std::string accessible;
};

using Key = std::pair<std::string, std::string>;  // service, account
using Items = std::map<Key, Item>;

// Threads of this process take turns; the file lock keeps other processes out.
std::mutex g_Mutex;

const size_t kMaxFileSize = 4 * 1024 * 1024;

std::string HexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes)
    {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

bool BytesOf(const std::string& hex, std::string& bytes)
{
    if (hex.size() % 2 != 0)
        return false;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2)
    {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.find_last_of('/'));
}

enum class Loaded
{
    Missing,
    Read,
    Damaged,
};

Loaded Load(const std::string& path, Items& items)
{
    items.clear();
    struct stat status;
    if (::stat(path.c_str(), &status) != 0 && errno == ENOENT)
        return Loaded::Missing;
    std::string text;
    if (files::ReadWholeFile(path, kMaxFileSize, text) != files::WholeRead::Read)
        return Loaded::Damaged;
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("items") ||
        !document["items"].is_array())
        return Loaded::Damaged;
    for (const nlohmann::json& entry : document["items"])
    {
        std::string value;
        if (!entry.is_object() || !entry.contains("service") || !entry["service"].is_string() ||
            !entry.contains("account") || !entry["account"].is_string() || !entry.contains("value") ||
            !entry["value"].is_string() || !BytesOf(entry["value"].get<std::string>(), value))
        {
            items.clear();
            return Loaded::Damaged;
        }
        const std::string accessible =
            entry.contains("accessible") && entry["accessible"].is_string() ? entry["accessible"].get<std::string>() : "";
        items[{HexOf(entry["service"].get<std::string>()), HexOf(entry["account"].get<std::string>())}] = {value,
                                                                                                         accessible};
    }
    return Loaded::Read;
}

bool Save(const std::string& path, const Items& items)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& entry : items)
    {
        std::string service;
        std::string account;
        BytesOf(entry.first.first, service);
        BytesOf(entry.first.second, account);
        list.push_back({{"service", service},
                        {"account", account},
                        {"value", HexOf(entry.second.value)},
                        {"accessible", entry.second.accessible}});
    }
    nlohmann::json document = {{"items", list}};
    const std::string text = document.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);

    files::AtomicFileOptions ownerOnly;
    ownerOnly.mode = 0600;
    files::FileError error;
    return files::ReplaceFile(path, text, error, ownerOnly);
}

// Keys are kept in hexadecimal so that any bytes compare and store alike.
Key KeyOf(const std::string& service, const std::string& account)
{
    return {HexOf(service), HexOf(account)};
}

bool SetAside(const std::string& path)
{
    std::string keptAs;
    files::FileError error;
    return files::SetAside(path, ".bad", keptAs, error);
}

// Runs a change of the items under both locks; writes them when the change
// answers kSuccess. Without the file lock nothing is changed: another process's
// change could be lost.
template <class Change>
int32_t Modify(Change change)
{
    std::lock_guard<std::mutex> guard(g_Mutex);
    const std::string path = GetStorePath();
    std::error_code ignored;
    std::filesystem::create_directories(FolderOf(path), ignored);
    files::FileLock lock;
    if (!lock.Acquire(path + ".lock"))
        return kIOFailure;
    files::RemoveStaleTemporaries(path);
    Items items;
    const Loaded loaded = Load(path, items);
    const int32_t status = change(items);
    if (status != kSuccess)
        return status;
    if (loaded == Loaded::Damaged && !SetAside(path))
        return kIOFailure;
    return Save(path, items) ? kSuccess : kIOFailure;
}
}  // namespace

std::string GetStorePath()
{
    return uikit::GetUserDirectory(uikit::kLibraryDirectory) + "/Keychain/items.json";
}

int32_t CopyItem(const std::string& service, const std::string& account, std::string& value)
{
    std::lock_guard<std::mutex> guard(g_Mutex);
    const std::string path = GetStorePath();
    Items items;
    Load(path, items);
    const auto found = items.find(KeyOf(service, account));
    if (found == items.end())
        return kItemNotFound;
    value = found->second.value;
    return kSuccess;
}

int32_t AddItem(const std::string& service, const std::string& account, const std::string& value,
                const std::string& accessible)
{
    return Modify([&](Items& items) {
        if (!items.emplace(KeyOf(service, account), Item{value, accessible}).second)
            return static_cast<int32_t>(kDuplicateItem);
        return static_cast<int32_t>(kSuccess);
    });
}

int32_t UpdateItem(const std::string& service, const std::string& account, const std::string& value,
                   const std::string& accessible)
{
    return Modify([&](Items& items) {
        const auto found = items.find(KeyOf(service, account));
        if (found == items.end())
            return static_cast<int32_t>(kItemNotFound);
        found->second = Item{value, accessible};
        return static_cast<int32_t>(kSuccess);
    });
}

int32_t DeleteItem(const std::string& service, const std::string& account)
{
    return Modify([&](Items& items) {
        return static_cast<int32_t>(items.erase(KeyOf(service, account)) > 0 ? kSuccess : kItemNotFound);
    });
}
}  // namespace keychain
