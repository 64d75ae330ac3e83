#pragma once
// A web-file stream being fed the bytes of its body, piece by piece as they
// arrive, and the directory of the contained files known so far.
//
// Calling order: Feed any number of times in body order (the caller looks at
// the error after each), then exactly one of Finish or Abort, then destruction.
// The kind, the sizes, the directory (under its mutex) and a tolerant directory
// read may be used by another thread at any time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Mutex.h"

// GetKind values.
enum FileStreamKind
{
    kFileStreamCompressedMemory = 0,
    kFileStreamCompressedDiskCache = 1,
    kFileStreamUncompressedMemory = 2,
    kFileStreamUncompressedDiskCache = 3,
};

// The largest body a stream accepts. The size comes from the stream itself, so
// it is capped before anything is allocated from it.
inline constexpr uint64_t kWebStreamMaxBodySize = 1ull << 30;

class StreamBlockTable;

// One contained file: bytes [start, end) of the body.
struct FileStreamEntry
{
    std::string name;
    uint64_t end = 0;
    // The stream's 102,400-byte blocks (memory kinds); null for disk-cache kinds.
    uint8_t* const* blocks = nullptr;
    uint64_t start = 0;
};

class FileStream
{
public:
    FileStream() = default;
    virtual ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Records one directory entry; a kind may leave out files not yet complete.
    virtual void AddFile(const std::string& name, uint64_t start, uint64_t end) = 0;
    virtual void Finish() = 0;
    virtual void Abort() = 0;
    virtual void Feed(const uint8_t* data, size_t length) = 0;
    virtual FileStreamKind GetKind() const = 0;
    virtual uint64_t GetTotalSize() const = 0;
    // Body bytes stored so far.
    virtual uint64_t GetProcessedSize() const = 0;
    // The body's blocks for the memory kinds; null otherwise.
    virtual const StreamBlockTable* GetBlockTable() const { return nullptr; }

    // Held while the directory is rebuilt or walked.
    Mutex& GetDirectoryMutex() { return m_DirectoryMutex; }
    // Walk only with the directory mutex held.
    std::vector<FileStreamEntry>& GetDirectory() { return m_Directory; }
    // A copy of the directory taken under its mutex.
    std::vector<FileStreamEntry> CopyDirectory();
    // The entry of that (simplified) name; false when it is not complete yet.
    bool FindFile(const std::string& name, FileStreamEntry& entry);

    // Empty while the stream is healthy; a later failure replaces the text.
    const std::string& GetError() const { return m_Error; }
    bool HasError() const { return !m_Error.empty(); }
    void SetError(const std::string& error) { m_Error = error; }

    // CRC-32 expected over the contained files' bytes; 0 = no check.
    uint32_t GetExpectedCrc() const { return m_ExpectedCrc; }
    void SetExpectedCrc(uint32_t crc) { m_ExpectedCrc = crc; }

protected:
    std::vector<FileStreamEntry> m_Directory;
    Mutex m_DirectoryMutex;
    std::string m_Error;
    uint32_t m_ExpectedCrc = 0;
};

// The error of a stream whose announced body is larger than kWebStreamMaxBodySize.
std::string WebStreamSizeLimitError(uint64_t bodySize);
// The error of a stream that could not get a block for its bytes.
extern const char kWebStreamBlockAllocationError[];

// The bytes of a complete entry of a memory kind, copied into one buffer.
bool CopyFileStreamEntry(const FileStreamEntry& entry, std::vector<uint8_t>& bytes);
