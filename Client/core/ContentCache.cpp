/*
 * Downloads URLs into files and hands out their paths or bytes. A request counts a reference and
 * queues a job; the job reuses or downloads the file, records it in m_items and posts the outcome.
 * Users then call getFilePath and later release, or takeData, which releases by itself. The mutex
 * guards m_items and is not held during a download, so lookups need not wait for the network.
 */
#include "Client/core/ContentCache.h"

#include <algorithm>
#include <string>

#include "Client/core/Exception.h"
#include "Client/core/HttpDataWriter.h"
#include "Client/core/TaskDispatcher.h"
#include "Quillon/source/io/Cache.h"
#include "Quillon/source/io/CacheFiles.h"
#include "Quillon/source/io/InputStream.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/net/HttpRequest.h"
#include "Quillon/source/net/HttpStatusName.h"
#include "Quillon/source/util/Digest.h"

namespace svc {

namespace {

const int32_t DownloadTimeoutMillis = 120000;

// Counts the dot: "pic.jpeg" has 5 characters from it and gives "jpeg", "page.xhtml" has 6 and
// gives "".
std::string extensionOf(const std::string& url)
{
    const size_t dot = url.rfind('.');
    if (dot == std::string::npos || url.size() - dot > 5)
        return "";
    return url.substr(dot + 1);
}

// Used while a failure is being handled: an exception from here would keep the failure event from
// being posted.
void removeQuietly(const std::string& name)
{
    try
    {
        if (io::cache::isFile(name))
            io::cache::remove(name);
    }
    catch (const std::exception&)
    {
    }
}

}

ContentCache::ContentCache(const std::string& directory, size_t maxSize)
    : m_maxSize(maxSize), m_directory(directory), m_dispatcher(new TaskDispatcher(true, false))
{
}

ContentCache::~ContentCache()
{
    // Dropped in the body, while the map, mutex and event that the jobs use still exist.
    m_dispatcher = nullptr;
}

void ContentCache::setHeaders(const std::vector<std::string>& headers)
{
    m_headers = headers;
}

std::string ContentCache::cachePath(const std::string& url, const std::string& extension) const
{
    const std::string chosen = extension.empty() ? extensionOf(url) : extension;
    // The hash covers the URL alone, so one URL with two extensions makes two files but shares one
    // entry in m_items.
    return m_directory + "/" + util::sha1Encoded(url) + (chosen.empty() ? "" : "." + chosen);
}

void ContentCache::fetchFile(const std::string& url, const std::string& extension)
{
    requestItem(url, extension, false);
}

void ContentCache::fetchData(const std::string& url)
{
    requestItem(url, "", true);
}

void ContentCache::requestItem(const std::string& url, const std::string& extension, bool loadData)
{
    lang::Mutex::Lock lock(m_mutex);
    // Counted before the job is queued, so the entry exists when the job finishes; a new entry
    // goes from 0 to 1.
    ++m_items[url].refCount;
    // The cache outlives its jobs: its destructor waits for them.
    m_dispatcher->enqueue([this, url, extension, loadData]() { download(url, extension, loadData); });
}

void ContentCache::download(const std::string& url, const std::string& extension, bool loadData)
{
    const std::string path = cachePath(url, extension);
    try
    {
        if (!io::cache::isDirectory(m_directory))
            io::cache::createDirectory(m_directory, true);
        // A file already there is used without asking the server whether it has changed.
        if (!io::cache::isFile(path))
            fetchToFile(url, path);
        lang::Ptr<io::FileInputStream> input = io::cache::openInputStream(path);
        const std::string fullPath = input->getName();
        std::vector<char> data;
        if (loadData)
        {
            // A negative count becomes 0, and the second resize cuts the buffer to what was read:
            // 1000 available but 900 read leaves 900.
            data.resize(static_cast<size_t>(std::max(0, input->available())));
            if (!data.empty())
                data.resize(static_cast<size_t>(std::max(0, input->read(data.data(), static_cast<int32_t>(data.size())))));
        }
        {
            lang::Mutex::Lock lock(m_mutex);
            CacheItem& item = m_items[url];
            item.path = path;
            item.fullPath = fullPath;
            // A fetchFile job has no data and must not wipe bytes that an earlier fetchData
            // loaded.
            if (!data.empty())
                item.data.swap(data);
        }
        lang::event::post(m_fetchCompleted, url, true);
    }
    catch (const std::exception& e)
    {
        lang::log::write("Ads/ContentCache", lang::log::Error, "Download failed: %s", e.what());
        // Without this a file that exists but cannot be read would be found again by the next
        // request instead of being downloaded anew.
        removeQuietly(path);
        lang::event::post(m_fetchCompleted, url, false);
    }
}

void ContentCache::fetchToFile(const std::string& url, const std::string& path)
{
    // Makes room among the files already there; the new one is counted from the next trim on.
    trim();
    uint64_t written = 0;
    int status = 0;
    // The file appears whole on the stream's close, or not at all.
    lang::Ptr<io::AtomicFileOutputStream> stream = io::cache::openReplacingOutputStream(path, true);
    {
        HttpDataWriter writer(stream);
        net::HttpRequest request;
        // A file larger than the whole cache could never be kept: the download stops there.
        bool tooLarge = false;
        request.setWriteFunction([this, &writer, &tooLarge](const char* data, unsigned long length) -> unsigned long {
            // With a limit of 1000 and 900 bytes written, a piece of 100 still fits and one of 101
            // stops the download.
            if (writer.getBytesWritten() + length > m_maxSize)
            {
                tooLarge = true;
                return 0;
            }
            return writer.writeFunc(data, length);
        });
        for (const std::string& header : m_headers)
            request.setHeader(header);
        request.setTimeout(DownloadTimeoutMillis);
        try
        {
            status = request.get(url).statusCode;
        }
        catch (const std::exception&)
        {
            // The flag tells a download stopped by the limit from a network failure, so that the
            // log names the real cause.
            if (tooLarge)
                throw Exception("Download larger than the cache's " + std::to_string(m_maxSize) + " bytes");
            throw;
        }
        written = writer.getBytesWritten();
    }
    // The body has been written by now, but leaving before close keeps an error page from becoming
    // the cached file. Other success codes, such as 204, fail too.
    if (status != 200)
        throw Exception(net::httpStatusName(status), status);
    if (written == 0)
        throw Exception("Empty response");
    stream->close();
}

// Adds up the folder's files and deletes the oldest ones until the total is within the limit. Held
// files are skipped but still count, so the total can stay above it.
void ContentCache::trim()
{
    struct Entry
    {
        std::string path;
        int64_t time;
        int64_t size;
    };
    std::vector<Entry> entries;
    int64_t total = 0;
    for (const io::DirEntry& found : io::cache::findFiles(m_directory, "*", io::file::FindFiles, false))
    {
        const std::string name = m_directory + "/" + found.path;
        const Entry entry{name, io::cache::getModificationTime(name), io::cache::getFileSize(name)};
        total += entry.size;
        entries.push_back(entry);
    }
    if (total <= static_cast<int64_t>(m_maxSize))
        return;
    // Paths are copied so that the deletions run without the lock. An item not yet downloaded has
    // an empty path, which matches no file.
    std::vector<std::string> held;
    {
        lang::Mutex::Lock lock(m_mutex);
        for (const auto& item : m_items)
            held.push_back(item.second.path);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const Entry& entry : entries)
    {
        // With a limit of 100 and files of 40, 50 and 30, oldest first, the total of 120 drops to
        // 80 after one deletion and the loop ends.
        if (total <= static_cast<int64_t>(m_maxSize))
            break;
        if (std::find(held.begin(), held.end(), entry.path) != held.end())
            continue;
        io::cache::remove(entry.path);
        total -= entry.size;
    }
}

std::string ContentCache::getFilePath(const std::string& url)
{
    lang::Mutex::Lock lock(m_mutex);
    const auto found = m_items.find(url);
    if (found == m_items.end())
        return "";
    const std::string path = found->second.path;
    if (!path.empty() && io::cache::isFile(path))
    {
        // Refreshes the file's time, by which trim picks its victims; done on the worker to spare
        // the caller the file access.
        m_dispatcher->enqueue([path]() { io::cache::touch(path); });
        return found->second.fullPath;
    }
    // Also reached when the download has not finished, as the path is still empty. The reference
    // is given back then too, so the caller must not release it again.
    releaseLocked(url);
    return "";
}

std::vector<char> ContentCache::takeData(const std::string& url)
{
    lang::Mutex::Lock lock(m_mutex);
    const auto found = m_items.find(url);
    if (found == m_items.end())
        return std::vector<char>();
    std::vector<char> data;
    // Taken out before the release, which may erase the item. A second caller for the same URL
    // gets an empty vector unless the data was loaded again.
    data.swap(found->second.data);
    releaseLocked(url);
    return data;
}

void ContentCache::release(const std::string& url)
{
    lang::Mutex::Lock lock(m_mutex);
    releaseLocked(url);
}

// The caller must hold m_mutex. Unknown URLs are ignored.
void ContentCache::releaseLocked(const std::string& url)
{
    const auto found = m_items.find(url);
    if (found == m_items.end())
        return;
    // Compares the count before the decrement: 2 becomes 1 and the item stays, 1 erases it. The
    // file itself remains until trim removes it.
    if (found->second.refCount-- == 1)
        m_items.erase(found);
}

}
