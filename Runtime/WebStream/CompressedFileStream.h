#pragma once
// A stream whose body is a stand-alone LZMA stream: 5 property bytes, a 64-bit
// little-endian uncompressed size (only its low 32 bits count), then the data.
// Each decode round lands in a fixed 256 KiB output buffer, which the kind's
// ConsumeOutput empties.
//
// The body may expand to the size the LZMA header declares, and no further
// than the directory at its start accounts for: once the directory is decoded,
// a declared size past its last file, or a directory that cannot be read
// within its limit, fails the stream before the rest is expanded.

#include <atomic>
#include <vector>

#include "Runtime/WebStream/FileStream.h"

inline constexpr size_t kLzmaHeaderSize = 13;
inline constexpr size_t kLzmaOutputBufferSize = 0x40000;

class CompressedFileStream : public FileStream
{
public:
    CompressedFileStream() = default;
    ~CompressedFileStream() override;

    void Feed(const uint8_t* data, size_t length) override;
    // Both release the decoder and the output buffer.
    void Finish() override;
    void Abort() override;
    uint64_t GetTotalSize() const override { return m_TotalSize.load(std::memory_order_acquire); }
    uint64_t GetProcessedSize() const override { return m_Processed.load(std::memory_order_acquire); }

protected:
    // Takes the length freshly decoded bytes at the start of the output buffer;
    // they belong at body offset GetProcessedSize(). May set the error.
    virtual void ConsumeOutput(size_t length) = 0;
    const uint8_t* GetOutputBuffer() const { return m_OutputBuffer; }
    void ReleaseDecoder();

private:
    struct Decoder;

    bool StartDecoder(const uint8_t* data, size_t length);
    void Decode(const uint8_t* data, size_t length);
    // Collects the body's first bytes until the directory reads; false (error
    // set) when the declared size passes what the directory accounts for.
    bool CheckDirectoryBound(uint64_t offset, size_t length);

    bool m_DecoderReady = false;
    Decoder* m_Decoder = nullptr;
    std::atomic<uint64_t> m_TotalSize{0};
    // Advanced only after the bytes are stored, so readers on other threads
    // never look past stored bytes.
    std::atomic<uint64_t> m_Processed{0};
    uint8_t* m_OutputBuffer = nullptr;
    // The body's first bytes while the directory is not complete yet.
    std::vector<uint8_t> m_DirectoryBytes;
    bool m_DirectoryChecked = false;
};
