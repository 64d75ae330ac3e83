// AES-256-CBC over 1 MiB: the client framework's util::AES (PKCS #7 padding)
// against libcrypto's cipher interface called directly with its own padding.

#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <vector>

#include "Quillon/source/util/AES.h"

namespace
{

// A multiple of the 16-byte AES block, so PKCS #7 adds a whole block of padding: 1,048,576 bytes
// in, 1,048,592 out.
const size_t kBytes = 1 << 20;

// Thirty-two bytes, the key length of AES-256. Both benchmarks take their key from here, so they
// do the same work.
std::vector<unsigned char> key()
{
    std::vector<unsigned char> bytes(32);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    return bytes;
}

std::vector<unsigned char> plaintext()
{
    std::vector<unsigned char> bytes(kBytes);
    // 31 is odd, so the bytes run through all 256 values before they repeat; i = 9 gives 279,
    // stored as 23.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 31);
    return bytes;
}

void BM_EncryptClientAES(benchmark::State& state)
{
    const std::vector<unsigned char> input = plaintext();
    std::vector<unsigned char> output;
    // Built ahead of the loop, which keeps the constructor out of the timing.
    util::AES aes(key(), util::AES::KEY_LENGTH_BITS_FROM_KEY, util::AES::PAD_MODE_PKCS7);
    for (auto _ : state)
    {
        aes.encrypt(input, output);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

void BM_EncryptLibcrypto(benchmark::State& state)
{
    const std::vector<unsigned char> input = plaintext();
    const std::vector<unsigned char> cipherKey = key();
    const unsigned char iv[16] = {};
    std::vector<unsigned char> output(kBytes + 16);
    for (auto _ : state)
    {
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        int written = 0;
        int last = 0;
        EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, cipherKey.data(), iv);
        EVP_EncryptUpdate(context, output.data(), &written, input.data(), static_cast<int>(input.size()));
        // The update has already written the 65,536 full blocks, so the padding block goes at
        // offset 1,048,576, into the 16 spare bytes of the output.
        EVP_EncryptFinal_ex(context, output.data() + written, &last);
        EVP_CIPHER_CTX_free(context);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

}

BENCHMARK(BM_EncryptClientAES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncryptLibcrypto)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
