#include "Classes/PngFrameWriter.h"

#include <libdeflate.h>

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/FileNames.h"
#include "Platform/Files/LinkIntoPlace.h"
#include "Platform/Files/StaleTemporaries.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
void AppendBigEndian(std::string& bytes, uint32_t value)
{
    const char word[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    bytes.append(word, 4);
}

// Appends the chunk: its length, type, data and the CRC of its type and data.
void AppendChunk(std::string& bytes, const char* type, const void* data, uint32_t length)
{
    const size_t start = bytes.size();
    AppendBigEndian(bytes, length);
    bytes.append(type, 4);
    bytes.append(static_cast<const char*>(data), length);
    AppendBigEndian(bytes, static_cast<uint32_t>(libdeflate_crc32(0, bytes.data() + start + 4, length + 4)));
}

struct CompressorRelease
{
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// Bytes of an RGBA8 image's rows as PNG stores them unfiltered: each row after a filter byte.
size_t UnfilteredRowsBytes(int width, int height)
{
    return (static_cast<size_t>(width) * 4 + 1) * static_cast<size_t>(height);
}

// The image's rows as PNG stores them unfiltered, top row first, into `rows` (UnfilteredRowsBytes).
void PutUnfilteredRows(uint8_t* rows, const uint8_t* rgba, int width, int height, bool bottomRowFirst)
{
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t count = static_cast<size_t>(height);
    for (size_t row = 0; row < count; ++row)
    {
        uint8_t* line = rows + row * (rowBytes + 1);
        line[0] = 0;  // no filter
        std::memcpy(line + 1, rgba + (bottomRowFirst ? count - 1 - row : row) * rowBytes, rowBytes);
    }
}

constexpr size_t kLargestChunk = 0x7fffffff;

// The PNG file of an RGBA8 image from its unfiltered rows, deflated at the fastest level into one
// IDAT chunk. Frames are written every frame of a run; rendered flat colour packs well this way, and
// a row filter made both the encoding slower and the files larger. False with the reason.
bool EncodePng(std::string& bytes, const uint8_t* rows, int width, int height, std::string& failure)
{
    // Kept for the thread's next frame: its compressor, and an output buffer sized once (growing a
    // buffer writes it whole first).
    thread_local std::unique_ptr<libdeflate_compressor, CompressorRelease> compressor(libdeflate_alloc_compressor(1));
    thread_local std::vector<uint8_t> deflated;
    if (compressor == nullptr)
    {
        failure = "out of memory";
        return false;
    }
    const size_t rowsBytes = UnfilteredRowsBytes(width, height);
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rowsBytes);
    if (deflated.size() < bound)
        deflated.resize(bound);
    const size_t length = libdeflate_zlib_compress(compressor.get(), rows, rowsBytes, deflated.data(), deflated.size());
    if (length == 0 || length > kLargestChunk)
    {
        failure = "the image did not compress";
        return false;
    }
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    uint8_t header[13] = {};
    for (int i = 0; i < 4; ++i)
    {
        header[i] = uint8_t(uint32_t(width) >> (24 - 8 * i));
        header[4 + i] = uint8_t(uint32_t(height) >> (24 - 8 * i));
    }
    header[8] = 8;  // bits per sample
    header[9] = 6;  // RGBA
    bytes.clear();
    bytes.reserve(8 + 25 + 12 + length + 12);
    bytes.append(kSignature, 8);
    AppendChunk(bytes, "IHDR", header, sizeof header);
    AppendChunk(bytes, "IDAT", deflated.data(), static_cast<uint32_t>(length));
    AppendChunk(bytes, "IEND", "", 0);
    return true;
}

// Writes the PNG file of the unfiltered rows in place of the file at the path.
bool WriteUnfilteredRows(const std::string& path, const uint8_t* rows, int width, int height, std::string& error)
{
    std::string failure;
    thread_local std::string bytes;
    if (!EncodePng(bytes, rows, width, height, failure))
    {
        error = "cannot write " + path + ": " + failure;
        return false;
    }
    // Frames come every frame of a run: a power cut may lose the last ones, but the rename keeps
    // each whole, and no sync holds the run up.
    files::AtomicFileOptions options;
    options.sync = false;
    files::FileError failed;
    if (!files::ReplaceFile(path, bytes, failed, options))
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool FitsOneChunk(int width, int height)
{
    return static_cast<size_t>(height) <= kLargestChunk / (static_cast<size_t>(width) * 4 + 1);
}

// Frames queued at most while earlier ones are written.
constexpr size_t kQueuedFrames = 3;
}  // namespace

bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error)
{
    return WritePngFile(path, rgba, width, height, false, error);
}

bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, bool bottomRowFirst,
                  std::string& error)
{
    if (width <= 0 || height <= 0 || rgba == nullptr)
    {
        error = "no image to write to " + path;
        return false;
    }
    if (!FitsOneChunk(width, height))
    {
        error = "cannot write " + path + ": the image is too large";
        return false;
    }
    thread_local std::vector<uint8_t> rows;
    rows.resize(UnfilteredRowsBytes(width, height));
    PutUnfilteredRows(rows.data(), rgba, width, height, bottomRowFirst);
    return WriteUnfilteredRows(path, rows.data(), width, height, error);
}

PngFrameWriter::~PngFrameWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

namespace
{
// What a run killed while writing frames left: the temporaries of frame files that no writer holds.
void RemoveStaleFrameTemporaries(const std::string& folder)
{
    const std::string frameEnding = ".png";
    std::vector<std::string> frames;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure))
    {
        const std::string name = entry.path().filename().string();
        const size_t end = name.find(frameEnding + ".tmp.");
        if (name.rfind("frame-", 0) != 0 || end == std::string::npos)
            continue;
        const std::string frame = name.substr(0, end + frameEnding.size());
        if (files::IsTemporaryNameOf(name, frame))
            frames.push_back(frame);
    }
    for (const std::string& frame : frames)
        files::RemoveStaleTemporaries(folder + "/" + frame);
}
}  // namespace

bool PngFrameWriter::Open(const std::string& folder, std::string& error)
{
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure || !std::filesystem::is_directory(folder))
    {
        error = "cannot make the folder " + folder + (failure ? ": " + failure.message() : "");
        return false;
    }
    RemoveStaleFrameTemporaries(folder);
    m_Folder = folder;
    return true;
}

std::string PngFrameWriter::PathOf(uint64_t frameNumber) const
{
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%06llu.png", static_cast<unsigned long long>(frameNumber));
    return (std::filesystem::path(m_Folder) / name).string();
}

bool PngFrameWriter::Write(uint64_t frameNumber, const uint8_t* rgba, int width, int height, bool bottomRowFirst,
                           std::string& error)
{
    if (width <= 0 || height <= 0 || rgba == nullptr)
    {
        error = "no image to write to " + PathOf(frameNumber);
        return false;
    }
    if (!FitsOneChunk(width, height))
    {
        error = "cannot write " + PathOf(frameNumber) + ": the image is too large";
        return false;
    }
    Frame frame;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (!m_Thread.joinable())
            m_Thread = std::thread(&PngFrameWriter::Run, this);
        m_Changed.wait(lock, [this] { return m_Queue.size() < kQueuedFrames; });
        if (!m_Spare.empty())
        {
            frame.rows = std::move(m_Spare.back());
            m_Spare.pop_back();
        }
    }
    frame.number = frameNumber;
    frame.width = width;
    frame.height = height;
    frame.rows.resize(UnfilteredRowsBytes(width, height));
    PutUnfilteredRows(frame.rows.data(), rgba, width, height, bottomRowFirst);
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Queue.push_back(std::move(frame));
    m_Changed.notify_all();
    error = TakeFailure();
    return error.empty();
}

bool PngFrameWriter::Finish(std::string& error)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [this] { return m_Queue.empty() && !m_Busy; });
    error = TakeFailure();
    return error.empty();
}

std::string PngFrameWriter::TakeFailure()
{
    std::string failure;
    failure.swap(m_Failure);
    return failure;
}

void PngFrameWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return !m_Queue.empty() || m_Stopping; });
        if (m_Queue.empty())
            return;
        Frame frame = std::move(m_Queue.front());
        m_Queue.pop_front();
        m_Busy = true;
        m_Changed.notify_all();
        lock.unlock();
        std::string error;
        const bool written = WriteOrLink(frame, error);
        lock.lock();
        if (!written && m_Failure.empty())
            m_Failure = error;
        // The frame is the one the next is compared with; the one before it is free again.
        m_Spare.push_back(std::move(m_Last.rows));
        m_Last = std::move(frame);
        if (!written)
            m_LastPath.clear();
        m_Busy = false;
        m_Changed.notify_all();
    }
}

bool PngFrameWriter::WriteOrLink(const Frame& frame, std::string& error)
{
    const std::string path = PathOf(frame.number);
    const bool unchanged = !m_LastPath.empty() && m_Last.width == frame.width && m_Last.height == frame.height &&
                           m_Last.rows == frame.rows;
    // An equal frame is another name of the last one's file; where the name cannot be made, it is written.
    files::FileError linkError;
    if (!unchanged || !files::LinkIntoPlace(m_LastPath, path, linkError))
    {
        if (!WriteUnfilteredRows(path, frame.rows.data(), frame.width, frame.height, error))
            return false;
    }
    m_LastPath = path;
    return true;
}
