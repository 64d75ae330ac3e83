// Feeds arbitrary bytes to the online services' readers: a local storage file
// of those bytes, decrypted and read as a scores file, a hash file and a
// friends store; the
// compressed-string decoder; the leaderboard's answer readers; and the storage
// service's answer reader. Each ends in its result, its fallback or its own
// failure, never a crash.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "Client/core/CompressedString.h"
#include "Client/core/Exception.h"
#include "Client/core/LocalStorage.h"
#include "Client/core/LocalStorageKey.h"
#include "Client/identity/FriendsCacheImpl.h"
#include "Client/leaderboard/LeaderboardImpl.h"
#include "Client/storage/StorageImpl.h"
#include "Client/storage/StorageJsonParser.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/lang/Throwable.h"
#include "Quillon/source/util/JSON.h"

namespace
{

const char* const FileName = "fuzzed_file";

// Only the reader's own failures may come out.
template <class Read>
void expectOnly(Read read)
{
    try
    {
        read();
    }
    catch (const svc::Exception&)
    {
    }
    catch (const lang::Exception&)
    {
    }
    catch (...)
    {
        std::abort();
    }
}

const std::string& folder()
{
    static const std::string path = [] {
        char name[] = "/tmp/online-services-fuzz-XXXXXX";
        if (::mkdtemp(name) == nullptr)
            std::abort();
        io::setAppDataPath(name);
        svc::setLocalStorageKey(std::vector<unsigned char>(32, 0x42));
        return std::string(name);
    }();
    return path;
}

void readStoredFile(const std::string& bytes)
{
    const std::string path = folder() + "/" + FileName;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    std::string content;
    expectOnly([&]() { content = svc::LocalStorage(FileName).getContent(); });
    std::vector<svc::Leaderboard::Impl::ScoreToSend> queue;
    std::map<std::string, svc::Leaderboard::Result> cache;
    expectOnly([&]() { svc::Leaderboard::Impl::readScoresFile(content, queue, cache); });
    // The plaintext itself, as a file of the right key would hold it.
    expectOnly([&]() { svc::Leaderboard::Impl::readScoresFile(bytes, queue, cache); });
    for (const std::string* text : std::vector<const std::string*>{&content, &bytes})
    {
        expectOnly([&]() {
            util::JSON store;
            store.parse(*text);
            svc::friends::FriendsCacheImpl cache(nullptr);
            cache.fromJson(store);
        });
    }
    try
    {
        svc::Storage::Impl::readHash(FileName, "key");
    }
    catch (...)
    {
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readStoredFile(bytes);
    expectOnly([&]() {
        const std::string out = svc::lzmaDecompress(bytes);
        if (out.size() > svc::MaxDecompressedSize)
            std::abort();
    });
    expectOnly([&]() { svc::Leaderboard::Impl::parseScores(bytes, "L"); });
    expectOnly([&]() { svc::Leaderboard::Impl::parseOwnScore(bytes, "L"); });
    expectOnly([&]() { svc::StorageJsonParser::parseHash(bytes); });
    expectOnly([&]() { svc::StorageJsonParser::parseEncoding(bytes); });
    expectOnly([&]() { svc::StorageJsonParser::parseHashAndValue(bytes); });
    expectOnly([&]() { svc::StorageJsonParser::parseAccountValues(bytes); });
    expectOnly([&]() { svc::Storage::Impl::decodeValue(bytes, "SDKv2"); });
    return 0;
}
