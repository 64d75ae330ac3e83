#include "Runtime/WebStream/StreamDownloadList.h"

#include <vector>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StaticInitializers.h"
#include "Runtime/WebStream/DownloadChunkPool.h"
#include "Runtime/WebStream/StreamDownload.h"

namespace
{
struct DownloadList
{
    Mutex mutex;
    DownloadListLinks sentinel;

    DownloadList() { sentinel.previous = sentinel.next = &sentinel; }
};

DownloadList& GetDownloadList()
{
    static DownloadList list;
    return list;
}

void CreateDownloadListAndPool()
{
    GetDownloadList();
    GetDownloadChunkPool();
}

void StopDownloadsAndDestroyPool()
{
    StopAllDownloads();
    DestroyDownloadChunkPool();
}

const bool g_DownloadListRegistered = RegisterStaticInitAndCleanup(nullptr, CreateDownloadListAndPool, StopDownloadsAndDestroyPool, 0);
}

Mutex& GetDownloadListMutex()
{
    return GetDownloadList().mutex;
}

void AddToDownloadList(StreamDownload& download)
{
    DownloadList& list = GetDownloadList();
    Mutex::AutoLock lock(list.mutex);
    DownloadListLinks& links = download;
    links.previous = list.sentinel.previous;
    links.next = &list.sentinel;
    list.sentinel.previous->next = &links;
    list.sentinel.previous = &links;
}

void RemoveFromDownloadList(StreamDownload& download)
{
    Mutex::AutoLock lock(GetDownloadListMutex());
    DownloadListLinks& links = download;
    if (links.next == nullptr)
        return;
    links.previous->next = links.next;
    links.next->previous = links.previous;
    links.previous = links.next = nullptr;
}

bool IsInDownloadList(const StreamDownload& download)
{
    Mutex::AutoLock lock(GetDownloadListMutex());
    const DownloadListLinks& links = download;
    return links.next != nullptr;
}

void UpdateStreamingDownloads()
{
    DownloadList& list = GetDownloadList();
    Mutex::AutoLock lock(list.mutex);
    for (DownloadListLinks* links = list.sentinel.next; links != &list.sentinel;)
    {
        // The update may unlink this download.
        DownloadListLinks* next = links->next;
        UpdateDownload(*static_cast<StreamDownload*>(links));
        links = next;
    }
}

void StopAllDownloads()
{
    // Unlinked under the mutex, stopped outside it: a decoder thread may be
    // waiting for this mutex to create its stream, and must not be joined while
    // it waits. The reference taken here keeps a download that its owners
    // release meanwhile alive until it is stopped.
    std::vector<StreamDownload*> stopping;
    {
        DownloadList& list = GetDownloadList();
        Mutex::AutoLock lock(list.mutex);
        while (list.sentinel.next != &list.sentinel)
        {
            StreamDownload* download = static_cast<StreamDownload*>(list.sentinel.next);
            RemoveFromDownloadList(*download);
            download->Retain();
            stopping.push_back(download);
        }
    }
    for (StreamDownload* download : stopping)
    {
        download->StopDecoder();
        download->Release();
    }
}
