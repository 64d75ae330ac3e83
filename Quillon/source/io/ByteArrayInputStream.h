#pragma once

#include "Quillon/source/io/InputStream.h"

namespace io {

// A whole stream's bytes held in memory.
class ByteArrayInputStream : public InputStream
{
public:
    // Takes the source's name and all of its remaining bytes.
    explicit ByteArrayInputStream(InputStream& source);

    int32_t read(void* destination, int32_t count) override;
    int32_t skip(int32_t count) override;
    // Clamps the new position to the data; always true.
    bool seek(int32_t offset, int32_t origin) override;
    int32_t available() override;
    std::string getName() override;

private:
    std::vector<uint8_t> m_bytes;
    std::string m_name;
    int32_t m_position;
};

}
