/*
 * Compresses in one zlib call into a buffer sized beforehand, and inflates in chunks because the
 * result's size is unknown until the end. The header check lets a caller rule out other data
 * before trying to inflate it. Failures of zlib are thrown as exceptions, after the stream's own
 * memory has been released.
 */
#include "Client/analytics/Gzip.h"

#include <zlib.h>

#include "Client/core/Exception.h"

namespace svc {
namespace analytics {

namespace {

// 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of its
// own.
const int GzipWindowBits = 15 + 16;
// Either header, told apart by the stream itself.
const int AnyHeaderWindowBits = 15 + 32;
const size_t Chunk = 65536;

}

std::string gzipCompress(const std::string& bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, GzipWindowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Exception("Cannot start compressing");
    std::string out;
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can end the
    // stream.
    out.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const size_t written = out.size() - stream.avail_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw Exception("Compressing failed");
    out.resize(written);
    return out;
}

bool looksCompressed(const std::string& bytes)
{
    if (bytes.size() < 2)
        return false;
    const unsigned char first = static_cast<unsigned char>(bytes[0]);
    const unsigned char second = static_cast<unsigned char>(bytes[1]);
    if (first == 0x1f && second == 0x8b)
        return true;
    // A zlib header has method 8 in the low half of its first byte, a window code of at most 7 in
    // the high half, and both bytes together divisible by 31: 0x78 0x9c is 30876, or 31 * 996.
    return (first & 0x0f) == Z_DEFLATED && (first >> 4) <= 7 && (first * 256 + second) % 31 == 0;
}

std::string inflateStream(const std::string& bytes, size_t maxBytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, AnyHeaderWindowBits) != Z_OK)
        throw Exception("Cannot start inflating");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    int result = Z_OK;
    while (result == Z_OK)
    {
        const size_t before = out.size();
        out.resize(before + Chunk);
        stream.next_out = reinterpret_cast<Bytef*>(&out[before]);
        stream.avail_out = static_cast<uInt>(Chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        out.resize(before + (Chunk - stream.avail_out));
        // Checked after every chunk, so a small stream that inflates enormously holds at most one
        // chunk beyond the limit.
        if (out.size() > maxBytes)
        {
            inflateEnd(&stream);
            throw Exception("The stream inflates to more than " + std::to_string(maxBytes) + " bytes");
        }
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    // Input left over after the stream's end also fails, even when it is a second gzip stream.
    const bool complete = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete)
        throw Exception("The compressed stream is damaged or cut short");
    return out;
}

}
}
