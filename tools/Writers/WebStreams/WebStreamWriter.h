#pragma once
// A small writer of web-file streams for tests, benchmarks and the scene compiler. It writes what
// it is told, including inconsistent headers, so tests can build bad streams.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct WebStreamFile
{
    std::string name;
    std::vector<uint8_t> bytes;
};

// The body: the directory, then the files in order, back to back.
struct WebStreamBody
{
    std::vector<uint8_t> bytes;
    std::vector<uint64_t> fileEnds;   // body offset after each file's last byte
};

WebStreamBody BuildWebStreamBody(const std::vector<WebStreamFile>& files);

struct WebStreamWriterOptions
{
    bool compressed = true;
    uint32_t formatVersion = 3;
    std::string firstText = "fixture";
    std::string secondText = "4.6.9f1";
    // Level records (unused value, body bytes when complete).
    std::vector<std::pair<uint32_t, uint32_t>> levels;
    // With no levels given: one level that is complete with the whole body.
    bool wholeBodyLevel = true;
    // -1: every level is required.
    int64_t levelsRequired = -1;
    // Zero bytes between the last header field and the body.
    uint32_t headerPadding = 0;
    // When set, written in place of the true value.
    int64_t headerSizeOverride = -1;
    int64_t fileSizeOverride = -1;
    // LZMA encoder settings.
    uint32_t dictionarySize = 1u << 20;
    int compressionLevel = 5;
};

// The stand-alone LZMA form: 5 property bytes, 64-bit little-endian size, data.
std::vector<uint8_t> CompressLzmaAlone(const std::vector<uint8_t>& bytes, uint32_t dictionarySize, int level);

// The whole stream: header, then the body (compressed or plain).
std::vector<uint8_t> WriteWebStream(const WebStreamBody& body, const WebStreamWriterOptions& options);

// Pseudo-random bytes of a seed: LZMA cannot shrink them, so a compressed
// stream stays about as long as its files.
std::vector<uint8_t> NoiseBytes(size_t size, uint32_t seed);

// Big-endian 32-bit append, for tests that hand-build headers and directories.
void AppendBigEndian32(std::vector<uint8_t>& bytes, uint32_t value);
void AppendCString(std::vector<uint8_t>& bytes, const std::string& text);
