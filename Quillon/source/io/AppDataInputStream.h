#pragma once

#include "Quillon/source/io/InputStream.h"

namespace io {

// Reads a file below the application-data folder by name.
class AppDataInputStream : public InputStream
{
public:
    class Impl;

    // Throws io::IOException, also for a name that leads outside the folder.
    explicit AppDataInputStream(const std::string& name);
    ~AppDataInputStream() override;

    int32_t read(void* destination, int32_t count) override;
    int32_t skip(int32_t count) override;
    bool seek(int32_t offset, int32_t origin) override;
    int32_t available() override;
    std::string getName() override;

private:
    lang::Ptr<Impl> m_impl;
};

}
