#include "Client/core/HttpDataWriter.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "Quillon/source/lang/Log.h"

namespace svc {

HttpDataWriter::HttpDataWriter(const lang::Ptr<io::OutputStream>& stream) : m_stream(stream), m_bytesWritten(0) {}

unsigned long HttpDataWriter::writeFunc(const char* data, unsigned long length)
{
    unsigned long taken = 0;
    try
    {
        while (taken < length)
        {
            const unsigned long piece = std::min<unsigned long>(length - taken, std::numeric_limits<int32_t>::max());
            const int32_t written = m_stream->write(data + taken, static_cast<int32_t>(piece));
            // A stream that takes nothing would lose the chunk unnoticed.
            if (written <= 0)
                break;
            taken += static_cast<unsigned long>(written);
        }
    }
    catch (const std::exception& e)
    {
        lang::log::write("HttpDataWriter", lang::log::Error, "Write failed: %s", e.what());
        return 0;
    }
    m_bytesWritten += taken;
    return taken;
}

}
