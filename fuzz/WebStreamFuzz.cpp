// Feeds arbitrary bytes to the web-file stream reader the way a download does:
// header, then the body in pieces with tolerant directory reads in between,
// then the finish, the level count and a copy of every listed file.
//
// The first byte picks the form: the input as a whole stream, or the rest of the
// input as a body wrapped in a valid plain or LZMA-compressed stream (so the
// fuzzer reaches the directory through real LZMA data). The second byte picks
// the piece size. Any crash, sanitizer report or leak is a finding.

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/WebStream/CompressedFileStreamMemory.h"
#include "Runtime/WebStream/UncompressedFileStream.h"
#include "Runtime/WebStream/WebStreamDirectory.h"
#include "Runtime/WebStream/WebStreamHeader.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"

namespace
{
// Overflowing plain streams log once per piece; printing it would slow the run.
int Quiet(int, const char*, va_list)
{
    return 0;
}

std::vector<uint8_t> StreamFromInput(const uint8_t* data, size_t size, uint8_t form)
{
    if (form % 3 == 0)
        return std::vector<uint8_t>(data, data + size);
    WebStreamBody body;
    body.bytes.assign(data, data + size);
    WebStreamWriterOptions options;
    options.compressed = form % 3 == 2;
    options.dictionarySize = 1u << 12;
    options.compressionLevel = 0;
    options.levels = {{0, static_cast<uint32_t>(size / 2)}, {0, static_cast<uint32_t>(size)}};
    return WriteWebStream(body, options);
}

void ReadEveryFile(FileStream& stream)
{
    for (const FileStreamEntry& entry : stream.CopyDirectory())
    {
        std::vector<uint8_t> bytes;
        CopyFileStreamEntry(entry, bytes);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetConsolePrintHook(Quiet);
    if (size < 2)
        return 0;
    std::vector<uint8_t> input = StreamFromInput(data + 2, size - 2, data[0]);
    size_t piece = 1 + data[1] * 97u;

    WebStreamHeader header;
    if (ParseWebStreamHeader(header, input.data(), input.data() + input.size()) != kWebStreamHeaderParsed)
        return 0;
    std::unique_ptr<FileStream> stream;
    if (header.compressed)
    {
        stream = std::make_unique<CompressedFileStreamMemory>();
    }
    else
    {
        auto plain = std::make_unique<UncompressedFileStream>();
        plain->SetSize(static_cast<uint32_t>(header.fileSize - header.headerSize));
        stream = std::move(plain);
    }
    stream->SetExpectedCrc(0x12345678u);

    for (size_t at = header.headerSize; at < input.size() && !stream->HasError(); at += piece)
    {
        size_t length = input.size() - at < piece ? input.size() - at : piece;
        stream->Feed(input.data() + at, length);
        if (ReadDirectoryFromBlocks(*stream, true))
            ReadEveryFile(*stream);
    }
    if (stream->HasError())
    {
        stream->Abort();
        return 0;
    }
    stream->Finish();
    ReadEveryFile(*stream);
    return 0;
}
