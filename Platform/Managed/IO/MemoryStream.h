#pragma once
// System.IO.Stream and MemoryStream: a seekable run of bytes in memory. A stream made over an
// existing array writes into that array and cannot grow past it.
#include <vector>

#include "Platform/Managed/IDisposable.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Encoding.h"

namespace managed {

enum class SeekOrigin : int32_t { Begin = 0, Current = 1, End = 2 };
MANAGED_ENUM_DECL(SeekOrigin)

class Stream : public Object, public IDisposable {
    MANAGED_CLASS(Stream, Object)
public:
    virtual bool get_CanRead() = 0;
    virtual bool get_CanWrite() = 0;
    virtual bool get_CanSeek() = 0;
    virtual int64_t get_Length() = 0;
    virtual int64_t get_Position() = 0;
    virtual void set_Position(int64_t position) = 0;
    // Reads up to `count` bytes into buffer[offset..]; 0 at the end.
    virtual int32_t Read(const Ref<ByteArray>& buffer, int32_t offset, int32_t count) = 0;
    virtual void Write(const Ref<ByteArray>& buffer, int32_t offset, int32_t count) = 0;
    virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
    virtual void SetLength(int64_t length) = 0;
    virtual void Flush() {}
    virtual void Close() {}
    void Dispose() override { Close(); }
    int32_t ReadByte();  // -1 at the end
    void WriteByte(uint8_t value);

    // C++ forms over raw bytes, for writers layered on a stream.
    void WriteBytes(std::string_view bytes);

protected:
    // ArgumentNullException / ArgumentOutOfRangeException / ArgumentException for a bad range.
    static void CheckRange(const Ref<ByteArray>& buffer, int32_t offset, int32_t count);
};

class MemoryStream final : public Stream {
    MANAGED_CLASS(MemoryStream, Stream)
public:
    MemoryStream() = default;
    explicit MemoryStream(const Ref<ByteArray>& buffer);  // fixed size, writes go into it

    bool get_CanRead() override { return !m_Closed; }
    bool get_CanWrite() override { return !m_Closed; }
    bool get_CanSeek() override { return !m_Closed; }
    int64_t get_Length() override;
    int64_t get_Position() override;
    void set_Position(int64_t position) override;  // ArgumentOutOfRangeException when negative
    int32_t Read(const Ref<ByteArray>& buffer, int32_t offset, int32_t count) override;
    void Write(const Ref<ByteArray>& buffer, int32_t offset, int32_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;  // IOException before the start
    void SetLength(int64_t length) override;
    void Close() override { m_Closed = true; }
    int32_t get_Capacity() const;
    // A copy of the bytes from 0 to the length; allowed after Close.
    Ref<ByteArray> ToArray();

    std::string_view View() const;

    Ref<ByteArray> m_Fixed;  // the caller's array, or null when the stream owns its bytes

private:
    void CheckOpen() const;
    void WriteRaw(const uint8_t* data, std::size_t count);
    friend class Stream;

    std::vector<uint8_t> m_Bytes;  // plain bytes when the stream owns them
    int64_t m_Length = 0;
    int64_t m_Position = 0;
    bool m_Closed = false;
};

}  // namespace managed
