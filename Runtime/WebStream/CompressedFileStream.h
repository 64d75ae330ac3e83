#pragma once
// A stream whose body is a stand-alone LZMA stream: 5 property bytes, a 64-bit
// little-endian uncompressed size (only its low 32 bits count), then the data.
// Each decode round lands in a fixed 256 KiB output buffer, which the kind's
// ConsumeOutput empties.

#include <atomic>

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

    bool m_DecoderReady = false;
    Decoder* m_Decoder = nullptr;
    std::atomic<uint64_t> m_TotalSize{0};
    // Advanced only after the bytes are stored, so readers on other threads
    // never look past stored bytes.
    std::atomic<uint64_t> m_Processed{0};
    uint8_t* m_OutputBuffer = nullptr;
};
