/*
 * Implements the byte helpers shared by all streams on top of the virtual Read and Write, and a
 * stream held in memory. The memory stream works on the caller's array when m_Fixed is set and on
 * the growable m_Bytes otherwise. Its writes all end in WriteRaw, which moves m_Position and
 * raises m_Length. The position may stand beyond the length: a read there returns nothing, and a
 * write extends the stream up to it.
 */
#include "Platform/Managed/IO/MemoryStream.h"

#include <cstring>

#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Enum.h"

MANAGED_REGISTER(managed::Stream, ::managed::kCorlibImageName, "System.IO", "Stream")
{
    builder.Abstract().Implements<managed::IDisposable>();
    MANAGED_METHOD(get_CanRead).Virtual();
    MANAGED_METHOD(get_CanWrite).Virtual();
    MANAGED_METHOD(get_CanSeek).Virtual();
    MANAGED_METHOD(get_Length).Virtual();
    MANAGED_METHOD(get_Position).Virtual();
    MANAGED_METHOD(set_Position).Virtual();
    MANAGED_METHOD(Read).Virtual();
    MANAGED_METHOD(Write).Virtual();
    MANAGED_METHOD(Seek).Virtual();
    MANAGED_METHOD(SetLength).Virtual();
    MANAGED_METHOD(Flush).Virtual();
    MANAGED_METHOD(Close).Virtual();
    MANAGED_METHOD(Dispose);
    // This and WriteByte are not virtual: they reach a subclass through its Read and Write.
    MANAGED_METHOD(ReadByte);
    MANAGED_METHOD(WriteByte);
}

MANAGED_REGISTER(managed::MemoryStream, ::managed::kCorlibImageName, "System.IO", "MemoryStream")
{
    MANAGED_FIELD(m_Fixed).Private();
    MANAGED_NATIVE_FIELD(m_Bytes);
    MANAGED_FIELD(m_Length).Private();
    MANAGED_FIELD(m_Position).Private();
    MANAGED_FIELD(m_Closed).Private();
    MANAGED_METHOD(get_Capacity);
    MANAGED_METHOD(ToArray);
}

namespace managed {

MANAGED_ENUM(SeekOrigin, kCorlibImageName, "System.IO", "SeekOrigin")
MANAGED_ENUM_NAMES(SeekOrigin, {"Begin", SeekOrigin::Begin}, {"Current", SeekOrigin::Current}, {"End", SeekOrigin::End})

namespace {
[[noreturn]] void ThrowClosed() { Throw<ObjectDisposedException>("Cannot access a closed Stream."); }
// Positions and lengths are 64-bit but stay within this limit, so they fit the int32 length of a
// managed array.
constexpr int64_t kMaxLength = INT32_MAX;
}  // namespace

void Stream::CheckRange(const Ref<ByteArray>& buffer, int32_t offset, int32_t count) {
    if (buffer.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: buffer");
    if (offset < 0 || count < 0) Throw<ArgumentOutOfRangeException>("Non-negative number required.");
    // Subtracting keeps offset + count from overflowing, and is sound because count is known not
    // to be negative. With 10 elements, offset 8 and count 3, 8 > 7 throws; offset 10 with count 0
    // passes.
    if (offset > buffer->GetLength() - count)
        Throw<ArgumentException>("Offset and length were out of bounds for the array or count is greater than the number of elements from index to the end of the source collection.");
}

int32_t Stream::ReadByte() {
    Ref<ByteArray> one = ByteArray::New(1);
    // The int32 result keeps -1, the end of the stream, apart from the byte values 0 to 255.
    return Read(one, 0, 1) == 1 ? one->Data()[0] : -1;
}

void Stream::WriteByte(uint8_t value) {
    Ref<ByteArray> one = ByteArray::New(1);
    one->Data()[0] = value;
    Write(one, 0, 1);
}

void Stream::WriteBytes(std::string_view bytes) {
    // A memory stream takes the bytes directly, without a managed array in between. This path does
    // not go through the virtual Write, so a subclass of MemoryStream that overrides Write does
    // not see these bytes.
    if (auto* memory = dynamic_cast<MemoryStream*>(this)) {
        memory->WriteRaw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return;
    }
    Ref<ByteArray> array = NewByteArray(bytes);
    Write(array, 0, array->GetLength());
}

MemoryStream::MemoryStream(const Ref<ByteArray>& buffer) {
    if (buffer.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: buffer");
    // The array is shared, not copied: writes to the stream change the caller's array. The stream
    // starts with the array's full length and cannot outgrow it.
    m_Fixed = buffer;
    m_Length = buffer->GetLength();
}

void MemoryStream::CheckOpen() const {
    if (m_Closed) ThrowClosed();
}

int64_t MemoryStream::get_Length() {
    CheckOpen();
    return m_Length;
}

int64_t MemoryStream::get_Position() {
    CheckOpen();
    return m_Position;
}

void MemoryStream::set_Position(int64_t position) {
    CheckOpen();
    // The length is not a limit here; a position past the end is allowed.
    if (position < 0 || position > kMaxLength) Throw<ArgumentOutOfRangeException>("Non-negative number required.\nParameter name: value");
    m_Position = position;
}

int32_t MemoryStream::get_Capacity() const {
    return m_Fixed.IsNull() ? static_cast<int32_t>(m_Bytes.capacity()) : m_Fixed->GetLength();
}

// Covers the bytes up to m_Length whatever the position. The view points into the storage, so a
// later write or SetLength that reallocates m_Bytes leaves it dangling.
std::string_view MemoryStream::View() const {
    const uint8_t* data = m_Fixed.IsNull() ? m_Bytes.data() : m_Fixed->Data();
    return {reinterpret_cast<const char*>(data), static_cast<std::size_t>(m_Length)};
}

int32_t MemoryStream::Read(const Ref<ByteArray>& buffer, int32_t offset, int32_t count) {
    CheckRange(buffer, offset, count);
    CheckOpen();
    if (m_Position >= m_Length) return 0;
    // Gives what is left when less than count remains: length 10, position 8 and count 5 read 2
    // bytes.
    auto available = static_cast<int32_t>(std::min<int64_t>(count, m_Length - m_Position));
    std::memcpy(buffer->Data() + offset, View().data() + m_Position, static_cast<std::size_t>(available));
    m_Position += available;
    return available;
}

void MemoryStream::Write(const Ref<ByteArray>& buffer, int32_t offset, int32_t count) {
    CheckRange(buffer, offset, count);
    WriteRaw(buffer->Data() + offset, static_cast<std::size_t>(count));
}

void MemoryStream::WriteRaw(const uint8_t* data, std::size_t count) {
    CheckOpen();
    int64_t end = m_Position + static_cast<int64_t>(count);
    if (end > kMaxLength) Throw<IOException>("Stream was too long.");
    if (!m_Fixed.IsNull()) {
        // The limits are tested before any byte or member changes, so a refused write leaves the
        // stream as it was.
        if (end > m_Fixed->GetLength()) Throw<NotSupportedException>("Memory stream is not expandable.");
        if (count > 0) std::memcpy(m_Fixed->Data() + m_Position, data, count);
    } else {
        if (static_cast<std::size_t>(end) > m_Bytes.size()) m_Bytes.resize(static_cast<std::size_t>(end));  // a gap reads as zeros
        if (count > 0) std::memcpy(m_Bytes.data() + m_Position, data, count);
    }
    m_Position = end;
    // Overwriting in the middle keeps the length: with length 10, three bytes written at position
    // 2 move the position to 5 and the length stays 10.
    m_Length = std::max(m_Length, end);
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
    CheckOpen();
    int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? m_Position : m_Length;
    if (origin != SeekOrigin::Begin && origin != SeekOrigin::Current && origin != SeekOrigin::End)
        Throw<ArgumentException>("Invalid seek origin.");
    // The base lies between 0 and the limit, so the subtraction cannot overflow where base +
    // offset could. Seeking -3 from the end of a 10-byte stream passes both checks and gives 7.
    if (offset > kMaxLength - base) Throw<ArgumentOutOfRangeException>("Stream length must be non-negative and less than 2^31 - 1 - origin.");
    if (base + offset < 0) Throw<IOException>("An attempt was made to move the position before the beginning of the stream.");
    m_Position = base + offset;
    return m_Position;
}

void MemoryStream::SetLength(int64_t length) {
    CheckOpen();
    if (length < 0 || length > kMaxLength) Throw<ArgumentOutOfRangeException>("Stream length must be non-negative and less than 2^31 - 1 - origin.");
    if (!m_Fixed.IsNull()) {
        if (length > m_Fixed->GetLength()) Throw<NotSupportedException>("Memory stream is not expandable.");
    } else {
        m_Bytes.resize(static_cast<std::size_t>(length));
    }
    // A fixed array may still hold old bytes past the end, so the added part is cleared; in the
    // other mode resize has filled it with zeros. This needs the old m_Length and must come before
    // the assignment below.
    if (length > m_Length && !m_Fixed.IsNull()) std::memset(m_Fixed->Data() + m_Length, 0, static_cast<std::size_t>(length - m_Length));
    m_Length = length;
    // Shortening pulls back a position that would lie past the new end.
    m_Position = std::min(m_Position, length);
}

// Takes the contents from the start, not from the current position, and does not ask whether the
// stream is closed.
Ref<ByteArray> MemoryStream::ToArray() { return NewByteArray(View()); }

}  // namespace managed
