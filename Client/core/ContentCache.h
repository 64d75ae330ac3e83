#pragma once
// Remote content (images, videos, pages) kept as files in one folder of the
// cache area, named by the SHA-1 of the URL, reused by later requests and
// after a restart. Downloads run one at a time on the cache's worker; users
// hear of each finished one through fetchCompleted on the pumping thread. The
// folder stays under a byte limit by deleting the least recently used files
// nobody holds; a download larger than the limit fails. Every fetch takes one
// reference; release gives it back.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/Mutex.h"
#include "Quillon/source/lang/Object.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class TaskDispatcher;

class ContentCache : public lang::Object
{
public:
    using FetchCompleted = lang::event::Event<void(const std::string& url, bool success)>;

    struct CacheItem
    {
        std::string path;
        std::string fullPath;
        std::vector<char> data;
        int32_t refCount = 0;
    };

    // `directory` is relative to the cache folder.
    ContentCache(const std::string& directory, size_t maxSize);
    // Waits for the running and queued downloads.
    ~ContentCache() override;

    // Header lines ("Name: value") sent with every download; set before the first.
    void setHeaders(const std::vector<std::string>& headers);
    void fetchFile(const std::string& url, const std::string& extension);
    // Also loads the file's bytes, for takeData.
    void fetchData(const std::string& url);
    // The file's absolute path while it exists; "" (and one reference fewer) when it is gone.
    std::string getFilePath(const std::string& url);
    // The loaded bytes, once; gives one reference back.
    std::vector<char> takeData(const std::string& url);
    void release(const std::string& url);

    const FetchCompleted& fetchCompleted() const { return m_fetchCompleted; }

    // The file's path below the cache folder: directory "/" SHA-1 of the URL,
    // then "." and the extension (the given one, else the URL's when its last
    // "." is at most five characters from the end).
    std::string cachePath(const std::string& url, const std::string& extension) const;

private:
    void requestItem(const std::string& url, const std::string& extension, bool loadData);
    void download(const std::string& url, const std::string& extension, bool loadData);
    void fetchToFile(const std::string& url, const std::string& path);
    void trim();
    void releaseLocked(const std::string& url);

    FetchCompleted m_fetchCompleted;
    lang::Mutex m_mutex;
    size_t m_maxSize;
    std::string m_directory;
    std::map<std::string, CacheItem> m_items;
    std::vector<std::string> m_headers;
    lang::Ptr<TaskDispatcher> m_dispatcher;
};

}
