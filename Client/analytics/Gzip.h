#pragma once
// The gzip streams of the analytics event file and its uploads.

#include <cstddef>
#include <string>

namespace svc {
namespace analytics {

// A gzip stream (RFC 1952) of the bytes, deflated at level 9.
std::string gzipCompress(const std::string& bytes);

// True when the bytes begin as a gzip or a zlib stream does.
bool looksCompressed(const std::string& bytes);

// The bytes of a gzip or zlib stream, whichever header it has. Throws
// svc::Exception for a stream that is damaged or cut short, that has bytes
// after its end, or that inflates to more than maxBytes.
std::string inflateStream(const std::string& bytes, size_t maxBytes);

}
}
