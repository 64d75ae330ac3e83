#pragma once
// Writes presented frames as numbered PNG files into a folder, at once (Write) or on a thread of
// the writer's own (Queue), so that a run goes on while the encoder works.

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
    // Waits for the queued frames.
    ~PngFrameWriter();
    PngFrameWriter(const PngFrameWriter&) = delete;
    PngFrameWriter& operator=(const PngFrameWriter&) = delete;

    // The folder is made when missing; false with the reason when it cannot be.
    bool Open(const std::string& folder, std::string& error);
    // RGBA8, top row first unless bottomRowFirst; false with the reason when the file cannot be written.
    bool Write(uint64_t frameNumber, const uint8_t* rgba, int width, int height, bool bottomRowFirst,
               std::string& error);
    // As Write, from a copy of the image on the writer's thread; waits while a few frames are still
    // pending, so the copies held stay few.
    void Queue(uint64_t frameNumber, const uint8_t* rgba, int width, int height, bool bottomRowFirst);
    // Waits until every queued frame is written: false with the reasons, a line each, of those that
    // could not be.
    bool Finish(std::string& errors);
    // "<folder>/frame-000012.png".
    std::string PathOf(uint64_t frameNumber) const;

private:
    struct QueuedFrame
    {
        uint64_t number = 0;
        std::vector<uint8_t> rgba;
        int width = 0;
        int height = 0;
        bool bottomRowFirst = false;
    };
    void WriteQueued();

    std::string m_Folder;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<QueuedFrame> m_Queued;
    // Images already written, whose memory the next queued frames take.
    std::vector<std::vector<uint8_t>> m_Spare;
    bool m_Stopping = false;
    std::string m_Errors;
    std::thread m_Thread;
};

// Writes one RGBA8 image as a PNG file, top row first; rows given bottom first are written in reverse
// order, without copying the image.
bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);
bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, bool bottomRowFirst,
                  std::string& error);
