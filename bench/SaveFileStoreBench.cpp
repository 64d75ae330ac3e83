// The save file store against the same work done directly: an encrypted store of 2,000 entries of
// mixed types saved and loaded again, against the same document written with pugixml, enciphered
// and hashed with libcrypto and put in place through a synced temporary file and a rename (the
// durability the store gives), then read, checked, deciphered and parsed back.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Utility/SaveFileStore.h"
#include "Platform/Managed/Managed.h"

namespace
{
constexpr int kEntries = 2000;

// One entry for both sides: the direct side writes text as it stands, while the store side first
// turns it into a value of the type that kind names.
struct Entry
{
    std::string key;
    int kind;  // 0 int, 1 float, 2 bool, 3 string
    std::string text;
};

// The kinds take turns, 500 entries of each. For example, i = 5 gives level_5_score, a float,
// "5.25"; i = 6 gives level_6_score, a bool, "True", as 6 divides by 3. The keys are distinct,
// which the counts checked after both loops depend on.
std::vector<Entry> MixedEntries()
{
    std::vector<Entry> entries;
    for (int i = 0; i < kEntries; ++i)
    {
        Entry entry{"level_" + std::to_string(i) + "_score", i % 4, {}};
        switch (entry.kind)
        {
        case 0: entry.text = std::to_string(i * 37); break;
        // A quarter is exact in binary, so std::stof loses nothing, up to the last one, 1997.25.
        case 1: entry.text = std::to_string(i) + ".25"; break;
        case 2: entry.text = i % 3 == 0 ? "True" : "False"; break;
        default: entry.text = "part " + std::to_string(i); break;
        }
        entries.push_back(entry);
    }
    return entries;
}

// Both sides write into this one folder, so they meet the same file system. It is made on the
// first call, and one left from an earlier run is used again.
std::string Folder()
{
    static const std::string folder = [] {
        std::string path = (std::filesystem::temp_directory_path() / "savefilebench").string();
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Indexed by Entry::kind, so the order must follow the cases there: kind 2 gives "Boolean".
const char* const kTags[] = {"Int32", "Single", "Boolean", "String"};
}  // namespace

static void BM_SaveFileStoreSaveThenLoad(benchmark::State& state)
{
    using managed::String;
    const managed::Ref<String> path = String::FromUtf8(Folder() + "/store.xml");
    // Writer and reader are separate objects on the same path with the same password, so what the
    // reader holds can only have come through the file. The writer is filled before the loop:
    // setting the values is not timed.
    managed::Ref<Game::SaveFileStore> writer = managed::New<Game::SaveFileStore>(path, true, String::FromUtf8("secret"));
    for (const Entry& entry : MixedEntries())
    {
        managed::Ref<String> key = String::FromUtf8(entry.key);
        switch (entry.kind)
        {
        case 0: writer->SetInt(key, std::stoi(entry.text)); break;
        case 1: writer->SetFloat(key, std::stof(entry.text)); break;
        case 2: writer->SetBool(key, entry.text == "True"); break;
        default: writer->SetString(key, String::FromUtf8(entry.text)); break;
        }
    }
    managed::Ref<Game::SaveFileStore> reader = managed::New<Game::SaveFileStore>(path, true, String::FromUtf8("secret"));
    for (auto _ : state)
    {
        if (!writer->Save())
            state.SkipWithError("save failed");
        reader->Load();
        benchmark::DoNotOptimize(reader->entries->get_Count());
    }
    if (reader->entries->get_Count() != kEntries)
        state.SkipWithError("the store did not read back whole");
}
BENCHMARK(BM_SaveFileStoreSaveThenLoad)->Unit(benchmark::kMillisecond);

namespace
{
// One routine for both directions. AES-256 in CBC mode takes a key of 32 bytes and an iv of 16,
// and the caller must pass the same pair both ways.
std::string Crypt(const std::string& input, const unsigned char* key, const unsigned char* iv, bool encrypt)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(context, EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0);
    // Padding adds 1 to 16 bytes when enciphering: 100 bytes become 112, and 96 also become 112.
    // One spare block is therefore enough, and the resize at the end cuts off what was not used.
    std::string output(input.size() + 16, '\0');
    int length = 0;
    int tail = 0;
    EVP_CipherUpdate(context, reinterpret_cast<unsigned char*>(output.data()), &length,
                     reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size()));
    // The last block goes right after the bytes already written, which is why the output is offset
    // by length; tail is what this call adds.
    EVP_CipherFinal_ex(context, reinterpret_cast<unsigned char*>(output.data()) + length, &tail);
    EVP_CIPHER_CTX_free(context);
    output.resize(static_cast<size_t>(length + tail));
    return output;
}

// The order gives the durability: the bytes are synced under a temporary name before the rename,
// so the final name does not come to stand for a half-written file. The path must lie in Folder(),
// as that is the directory synced at the end.
void WriteDurably(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::fsync(file);
    ::close(file);
    std::rename(temporary.c_str(), path.c_str());
    // The rename is a change to the directory, so the directory needs a sync of its own for the
    // new name to outlast a crash.
    const int folder = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(folder);
    ::close(folder);
}

// Reads in pieces of 64 KB until fread returns 0, so the size need not be known beforehand; an
// empty file gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    char buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, count);
    std::fclose(file);
    return bytes;
}
}  // namespace

static void BM_PugixmlAndLibcryptoSaveThenLoad(benchmark::State& state)
{
    const std::vector<Entry> entries = MixedEntries();
    const std::string path = Folder() + "/direct.xml";
    // Key and iv are filled before the loop, so this side's timing holds no key derivation.
    unsigned char key[32];
    unsigned char iv[16];
    for (int i = 0; i < 32; ++i)
        key[i] = static_cast<unsigned char>(i * 7);
    for (int i = 0; i < 16; ++i)
        iv[i] = static_cast<unsigned char>(i * 3);
    size_t read = 0;
    for (auto _ : state)
    {
        // The tree is built from the entries anew in each pass, so building it counts towards this
        // side's time.
        pugi::xml_document document;
        pugi::xml_node root = document.append_child("data");
        for (const Entry& entry : entries)
        {
            pugi::xml_node element = root.append_child(kTags[entry.kind]);
            element.append_attribute("key") = entry.key.c_str();
            element.append_attribute("value") = entry.text.c_str();
        }
        std::ostringstream text;
        document.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
        const std::string cipherText = Crypt(text.str(), key, iv, true);
        unsigned char digest[SHA_DIGEST_LENGTH];
        SHA1(reinterpret_cast<const unsigned char*>(cipherText.data()), cipherText.size(), digest);
        // The file is the 20-byte SHA-1 digest followed by the ciphertext. The digest covers the
        // enciphered bytes, so it can be checked on reading before anything is deciphered.
        WriteDurably(path, std::string(reinterpret_cast<const char*>(digest), sizeof(digest)) + cipherText);

        const std::string file = ReadAll(path);
        // Skips the stored digest and hashes the rest into the same buffer, which is then compared
        // with the file's first 20 bytes.
        SHA1(reinterpret_cast<const unsigned char*>(file.data()) + 20, file.size() - 20, digest);
        if (std::memcmp(digest, file.data(), 20) != 0)
            state.SkipWithError("digest");
        const std::string plain = Crypt(file.substr(20), key, iv, false);
        pugi::xml_document loaded;
        loaded.load_buffer(plain.data(), plain.size());
        // Copies the values out of the parsed tree into a keyed container, as a loaded store would
        // hold them. The number is the length of the tag name, such as 5 for Int32 or 7 for
        // Boolean; afterwards only the map's size is read.
        std::map<std::string, std::pair<int, std::string>> values;
        for (pugi::xml_node element : loaded.child("data").children())
            values[element.attribute("key").value()] = {static_cast<int>(std::string(element.name()).size()),
                                                        element.attribute("value").value()};
        read = values.size();
        benchmark::DoNotOptimize(read);
    }
    // Declared outside the loop, read still holds the count of the last pass here, so the check
    // costs no timed work.
    if (read != kEntries)
        state.SkipWithError(("the document did not read back whole: " + std::to_string(read)).c_str());
}
BENCHMARK(BM_PugixmlAndLibcryptoSaveThenLoad)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
