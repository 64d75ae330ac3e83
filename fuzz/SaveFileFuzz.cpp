// Save files from arbitrary bytes: read as a plain and as an encrypted store, and as each fallback
// behind files that do not read. Whatever a store takes in must save and read back the same; a file
// is taken whole or not at all, so nothing of a refused file may show in the store.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Game/Utility/SaveFileStore.h"
#include "Platform/Managed/Text/Encoding.h"

namespace
{
using managed::Ref;
using Game::SaveFileStore;

// The files of one input go to a folder of their own, removed after it.
const std::string& Folder()
{
    static const std::string base = (std::filesystem::temp_directory_path() / "savefilefuzz.XXXXXX").string();
    static std::string folder;
    if (folder.empty())
    {
        folder = base;
        if (::mkdtemp(folder.data()) == nullptr)
            std::abort();
    }
    return folder;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        std::abort();
}

Ref<SaveFileStore> Store(bool encrypted)
{
    return managed::New<SaveFileStore>(managed::String::FromUtf8(Folder() + "/save.xml"), encrypted,
                                       managed::String::FromUtf8("fuzz"));
}

bool SameEntries(const Ref<SaveFileStore::Entries>& a, const Ref<SaveFileStore::Entries>& b)
{
    if (a->get_Count() != b->get_Count())
        return false;
    for (const auto& [key, value] : *a)
    {
        Ref<managed::Object> other;
        if (!b->TryGetValue(key, other) || value.IsNull() != other.IsNull())
            return false;
        // Boxed numbers compare by their texts, as they are stored.
        if (!value.IsNull() && (value->GetClass() != other->GetClass() ||
                                value->ToString()->ToUtf8() != other->ToString()->ToUtf8()))
            return false;
    }
    return true;
}

// The input as the file at `suffix`, behind unreadable files at the names tried before it.
void LoadAndSaveAgain(const uint8_t* data, size_t size, bool encrypted, const char* suffix)
{
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    const std::string path = Folder() + "/save.xml";
    for (const char* before : {"", ".bak", ".copy"})
    {
        if (std::string(before) == suffix)
            break;
        static const uint8_t kUnreadable[] = {'<', '!'};
        WriteFile(path + before, kUnreadable, sizeof(kUnreadable));
    }
    WriteFile(path + suffix, data, size);

    Ref<SaveFileStore> store = Store(encrypted);
    store->SetInt(managed::String::FromUtf8("before"), 1);
    store->Load();
    Ref<SaveFileStore::Entries> read = store->entries;
    const bool tookFile = !read->ContainsKey(managed::String::FromUtf8("before"));
    if (!tookFile && read->get_Count() != 1)
        std::abort();  // a refused file left something behind
    if (!store->Save())
        std::abort();
    Ref<SaveFileStore> again = Store(encrypted);
    again->Load();
    if (!SameEntries(read, again->entries))
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    LoadAndSaveAgain(data, size, false, "");
    LoadAndSaveAgain(data, size, true, "");
    LoadAndSaveAgain(data, size, true, ".bak");
    LoadAndSaveAgain(data, size, false, ".copy");
    std::filesystem::remove_all(Folder());
    return 0;
}
