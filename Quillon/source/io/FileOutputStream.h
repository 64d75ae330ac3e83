#pragma once

#include "Quillon/source/io/OutputStream.h"

namespace io {

// Creates or truncates a file by its path (normalised) and writes to it.
class FileOutputStream : public OutputStream
{
public:
    class Impl;

    explicit FileOutputStream(const std::string& path);
    ~FileOutputStream() override;

    // The count on success, 0 for a short write without a file error.
    int32_t write(const void* source, int32_t count) override;
    std::string getName() override;

private:
    lang::Ptr<Impl> m_impl;
};

}
