// Reading a protected content file of 1 MB (the digest checked, the ciphertext deciphered and
// decoded as UTF-8) against the save store's cipher deciphering the same bytes alone, in the same
// run. Aim: at most 1.2 times. The digest of the same bytes alone is the floor that the
// check adds: a second pass over the file that the cipher alone does not make.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Game/Levels/ProtectedTextFile.h"
#include "Game/Utility/SaveFileCipher.h"
#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/Text/Encoding.h"
#include "bench/SteadyHeap.h"

namespace
{
using Game::ProtectedTextFile;
using Game::SaveFileCipher;
using managed::ByteArray;
using managed::Ref;
using managed::String;

const char* const kPassword = "content-password";
constexpr int kTextBytes = 1 << 20;

struct ProtectedFixture
{
    std::string path;
    Ref<ByteArray> bytes;

    ProtectedFixture()
    {
        std::string text;
        for (int row = 0; static_cast<int>(text.size()) < kTextBytes; ++row)
            text += "row_" + std::to_string(row) + ",value " + std::to_string(row * 37) + "\n";
        text.resize(kTextBytes);
        Ref<SaveFileCipher> cipher = managed::New<SaveFileCipher>(String::FromUtf8(kPassword));
        Ref<ByteArray> cipherText = cipher->Encrypt(managed::Encoding::get_UTF8()->GetBytes(String::FromUtf8(text)));
        Ref<ByteArray> digest = SaveFileCipher::ComputeDigest(cipherText);
        bytes = ByteArray::New(digest->GetLength() + cipherText->GetLength());
        std::copy(digest->Data(), digest->Data() + digest->GetLength(), bytes->Data());
        std::copy(cipherText->Data(), cipherText->Data() + cipherText->GetLength(), bytes->Data() + digest->GetLength());
        path = (std::filesystem::temp_directory_path() / ("protected-file-bench-" + std::to_string(getpid()))).string();
        managed::File::WriteAllBytes(String::FromUtf8(path), bytes);
    }
    ~ProtectedFixture() { std::filesystem::remove(path); }
};

ProtectedFixture& Fixture()
{
    static ProtectedFixture fixture;
    return fixture;
}

void BM_ProtectedTextFileRead(benchmark::State& state)
{
    Ref<ProtectedTextFile> reader = managed::New<ProtectedTextFile>(String::FromUtf8(kPassword));
    Ref<String> path = String::FromUtf8(Fixture().path);
    for (auto _ : state)
    {
        Ref<String> text = reader->ReadText(path);
        if (text->get_Length() != kTextBytes)
            state.SkipWithError("the file did not read back");
        benchmark::DoNotOptimize(text.Get());
    }
    state.SetBytesProcessed(state.iterations() * kTextBytes);
}
BENCHMARK(BM_ProtectedTextFileRead)->Unit(benchmark::kMillisecond);

void BM_CipherDecryptAlone(benchmark::State& state)
{
    Ref<SaveFileCipher> cipher = managed::New<SaveFileCipher>(String::FromUtf8(kPassword));
    Ref<ByteArray> bytes = Fixture().bytes;
    for (auto _ : state)
    {
        Ref<ByteArray> plain = cipher->Decrypt(bytes, SaveFileCipher::kDigestSize);
        benchmark::DoNotOptimize(plain.Get());
    }
    state.SetBytesProcessed(state.iterations() * kTextBytes);
}
BENCHMARK(BM_CipherDecryptAlone)->Unit(benchmark::kMillisecond);

void BM_DigestAlone(benchmark::State& state)
{
    Ref<ByteArray> bytes = Fixture().bytes;
    for (auto _ : state)
    {
        Ref<ByteArray> digest =
            SaveFileCipher::ComputeDigest(bytes, SaveFileCipher::kDigestSize, bytes->GetLength() - SaveFileCipher::kDigestSize);
        benchmark::DoNotOptimize(digest.Get());
    }
    state.SetBytesProcessed(state.iterations() * kTextBytes);
}
BENCHMARK(BM_DigestAlone)->Unit(benchmark::kMillisecond);
}  // namespace

// Each read frees a few megabytes: the heap is kept, so that neither side pays for giving them
// back to the kernel and faulting them in again.
int main(int argc, char** argv)
{
    return RunBenchmarksOnSteadyHeap(argc, argv);
}
