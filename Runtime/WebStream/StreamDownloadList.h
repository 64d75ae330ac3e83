#pragma once
// The live stream downloads in creation order, walked once per frame. Its mutex
// also guards every download's reference count and the creation of its file
// stream. Lock order: this mutex before a stream's directory mutex.

class Mutex;
class StreamDownload;

// The links a download carries for its place in the list.
struct DownloadListLinks
{
    DownloadListLinks* previous = nullptr;
    DownloadListLinks* next = nullptr;
};

Mutex& GetDownloadListMutex();
void AddToDownloadList(StreamDownload& download);
// Does nothing for a download that is not listed.
void RemoveFromDownloadList(StreamDownload& download);
bool IsInDownloadList(const StreamDownload& download);

// Once per frame from the player loop: one main-thread update of every listed download.
void UpdateStreamingDownloads();
// Shutdown: stops every listed download's decoder thread and empties the list.
void StopAllDownloads();
