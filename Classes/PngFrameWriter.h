#pragma once
// Writes presented frames as numbered PNG files into a folder, on a thread of its own so that the
// frames go on while earlier ones are encoded; files appear in the order of the frames. A frame equal
// to the one written before it becomes a second name of that file (a hard link) instead of being
// encoded again.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PngFrameWriter
{
public:
    PngFrameWriter() = default;
    // Writes what is still queued.
    ~PngFrameWriter();
    PngFrameWriter(const PngFrameWriter&) = delete;
    PngFrameWriter& operator=(const PngFrameWriter&) = delete;

    // The folder is made when missing, and the stale temporaries of its frames are removed; false
    // with the reason when it cannot be made.
    bool Open(const std::string& folder, std::string& error);
    // Queues a copy of the frame (RGBA8, top row first unless bottomRowFirst), waiting while a few
    // frames are still being written. False with the reason when an earlier frame could not be
    // written since the last reason given.
    bool Write(uint64_t frameNumber, const uint8_t* rgba, int width, int height, bool bottomRowFirst,
               std::string& error);
    // Waits until every queued frame is written; false with the first failure not yet given.
    bool Finish(std::string& error);
    // "<folder>/frame-000012.png".
    std::string PathOf(uint64_t frameNumber) const;

private:
    struct Frame
    {
        uint64_t number = 0;
        int width = 0;
        int height = 0;
        // The rows as the file stores them: top first, each after its filter byte.
        std::vector<uint8_t> rows;
    };

    void Run();
    void WriteFrame(const Frame& frame);
    // False with the reason when the frame could not be written.
    bool WriteOrLink(const Frame& frame, std::string& error);
    // The first failure not yet given, or empty, now given; under the lock.
    std::string TakeFailure();

    std::string m_Folder;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<Frame> m_Queue;
    // Buffers of written frames, reused for the next ones.
    std::vector<std::vector<uint8_t>> m_Spare;
    bool m_Busy = false;
    bool m_Stopping = false;
    // The first failure since the last one was given.
    std::string m_Failure;
    std::thread m_Thread;
    // The writer thread's own: the last frame written, which an equal next frame is linked to.
    Frame m_Last;
    std::string m_LastPath;
};

// Writes one RGBA8 image as a PNG file, top row first; rows given bottom first are written in reverse
// order.
bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);
bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, bool bottomRowFirst,
                  std::string& error);
