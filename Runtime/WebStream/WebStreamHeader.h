#pragma once
// The big-endian header in front of a web-file stream's body.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct WebStreamHeader
{
    bool compressed = false;        // signature "ZelvoWeb"; "ZelvoRaw" is plain
    uint32_t formatVersion = 0;
    std::string firstText;          // stored, not checked
    std::string secondText;         // stored, not checked
    uint32_t streamByteCount = 0;   // stored, not used
    uint32_t headerSize = 0;        // offset of the body from the first byte
    uint32_t fileSize = 0;          // whole stream; 0 before format version 2
    uint32_t levelsRequired = 0;
    // Per level: an unused value, then the body bytes present once the level is complete.
    std::vector<std::pair<uint32_t, uint32_t>> levels;
    bool parsed = false;
};

enum WebStreamHeaderResult
{
    kWebStreamHeaderParsed = 0,
    kWebStreamHeaderNeedsMoreBytes = 1,
    kWebStreamHeaderNotAWebStream = 2,
};

extern const char kWebStreamSignatureCompressed[];   // "ZelvoWeb"
extern const char kWebStreamSignaturePlain[];        // "ZelvoRaw"

// Parses the bytes received so far, [begin, end), from the first byte of the
// stream. Reads nothing outside them.
WebStreamHeaderResult ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end);
