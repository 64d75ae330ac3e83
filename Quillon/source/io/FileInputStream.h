#pragma once

#include "Quillon/source/io/InputStream.h"

namespace io {

// Reads a file by its path (normalised). Opening a path that ends in a slash
// fails before touching the disk.
class FileInputStream : public InputStream
{
public:
    class Impl;

    explicit FileInputStream(const std::string& path);
    ~FileInputStream() override;

    int32_t read(void* destination, int32_t count) override;
    // Moving past the end succeeds; the next read returns 0.
    int32_t skip(int32_t count) override;
    bool seek(int32_t offset, int32_t origin) override;
    int32_t available() override;
    std::string getName() override;

private:
    lang::Ptr<Impl> m_impl;
};

}
