#pragma once
// The cipher behind util::AES. Its copy of the key is wiped when it goes.

#include <vector>

#include "Quillon/source/util/AES.h"

namespace util {

class AES::Impl : public lang::Object
{
public:
    static const int BlockSize = 16;

    Impl(const std::vector<unsigned char>& key, KeyLengthBits keyLength, PadMode padMode);
    ~Impl() override;

    void encrypt(const unsigned char* begin, const unsigned char* end, std::vector<unsigned char>& output);
    bool decrypt(const unsigned char* begin, const unsigned char* end, std::vector<unsigned char>& output);

private:
    std::vector<unsigned char> m_key;
    PadMode m_padMode;
};

}
