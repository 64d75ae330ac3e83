// The online services' hot paths against plain peers, in the same run:
// - svc::lzmaCompress and svc::lzmaDecompress of 64 KiB of JSON text against
//   liblzma's LZMA1 encoder and decoder of the same format and settings (lc 3,
//   lp 0, pb 2, 16 KiB dictionary, level 5, end marker);
// - the queue flush body of 1,000 scores (scoreSubmissionJson, then
//   svc::ScoresBody) against the same text built with nlohmann-json and
//   enciphered with libcrypto directly (SHA-1 key, AES-128-CBC, base64url).
// Bytes per second are of the uncompressed text; items per second are bodies.
// Run with --benchmark_enable_random_interleaving=true on a loaded machine.

#include <benchmark/benchmark.h>

#include <lzma.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Client/core/CompressedString.h"
#include "Client/leaderboard/LeaderboardImpl.h"
#include "Client/leaderboard/ScoresBody.h"
#include "Quillon/source/util/JSON.h"

namespace
{

const size_t kTextSize = 64 * 1024;
const int kScores = 1000;
const char* const kToken = "eyJhbGciOiJIUzI1NiJ9.bench-access-token.c2lnbmF0dXJl";

std::string jsonText()
{
    std::string text = "{\"hashes\":{";
    for (int i = 0; text.size() < kTextSize; ++i)
        text += "\"[my]/[client]/key_" + std::to_string(i) + "\":{\"value\":\"level " + std::to_string(i % 17) +
                ", stars " + std::to_string(i % 3) + "\",\"hash\":\"h" + std::to_string(i * 7919 % 100003) + "\"},";
    text.resize(kTextSize - 2);
    return text + "}}";
}

const std::string& text()
{
    static const std::string value = jsonText();
    return value;
}

lzma_options_lzma liblzmaOptions()
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 5);
    options.dict_size = 16384;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    return options;
}

std::string runLiblzma(lzma_stream& stream, const std::string& input, size_t outputCapacity)
{
    std::string output(outputCapacity, '\0');
    stream.next_in = reinterpret_cast<const uint8_t*>(input.data());
    stream.avail_in = input.size();
    stream.next_out = reinterpret_cast<uint8_t*>(&output[0]);
    stream.avail_out = output.size();
    lzma_ret result = LZMA_OK;
    while (result == LZMA_OK)
        result = lzma_code(&stream, LZMA_FINISH);
    output.resize(output.size() - stream.avail_out);
    lzma_end(&stream);
    return result == LZMA_STREAM_END ? output : std::string();
}

std::string liblzmaCompress(const std::string& input)
{
    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_options_lzma options = liblzmaOptions();
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
        return std::string();
    return runLiblzma(stream, input, input.size() + input.size() / 3 + 128);
}

std::string liblzmaDecompress(const std::string& input, size_t size)
{
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK)
        return std::string();
    return runLiblzma(stream, input, size + 1);
}

void BM_ClientLzmaCompress64KiB(benchmark::State& state)
{
    size_t compressed = 0;
    for (auto _ : state)
    {
        const std::string out = svc::lzmaCompress(text());
        compressed = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["compressed_bytes"] = static_cast<double>(compressed);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

void BM_LiblzmaCompress64KiB(benchmark::State& state)
{
    size_t compressed = 0;
    for (auto _ : state)
    {
        const std::string out = liblzmaCompress(text());
        if (out.empty())
            state.SkipWithError("liblzma encoder failed");
        compressed = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["compressed_bytes"] = static_cast<double>(compressed);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

void BM_ClientLzmaDecompress64KiB(benchmark::State& state)
{
    const std::string compressed = svc::lzmaCompress(text());
    if (svc::lzmaDecompress(compressed) != text())
        state.SkipWithError("round trip failed");
    for (auto _ : state)
    {
        const std::string out = svc::lzmaDecompress(compressed);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

void BM_LiblzmaDecompress64KiB(benchmark::State& state)
{
    const std::string compressed = liblzmaCompress(text());
    if (liblzmaDecompress(compressed, text().size()) != text())
        state.SkipWithError("liblzma round trip failed");
    for (auto _ : state)
    {
        const std::string out = liblzmaDecompress(compressed, text().size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

std::vector<svc::Leaderboard::Score> scores()
{
    std::vector<svc::Leaderboard::Score> all;
    for (int i = 0; i < kScores; ++i)
    {
        svc::Leaderboard::Score score("level" + std::to_string(i % 20));
        score.setPoints(1000 + i * 37);
        score.setProperty("time", std::to_string(i % 300));
        all.push_back(score);
    }
    return all;
}

std::string clientBody(const std::vector<svc::Leaderboard::Score>& all, const std::string& token)
{
    std::string plain;
    for (const svc::Leaderboard::Score& score : all)
        plain += svc::Leaderboard::Impl::scoreSubmissionJson(score).toString(false);
    return svc::ScoresBody(plain, token).getContent();
}

std::string peerBody(const std::vector<svc::Leaderboard::Score>& all, const std::string& token)
{
    std::string plain;
    for (const svc::Leaderboard::Score& score : all)
    {
        nlohmann::json entry;
        entry["level"] = score.getLevel();
        nlohmann::json& points = entry["score"];
        points["points"] = score.getPoints();
        for (const auto& property : score.getProperties())
            points[property.first] = property.second;
        plain += entry.dump();
    }
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    const unsigned char iv[16] = {};
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string cipher(plain.size() + 16, '\0');
    int written = 0;
    int last = 0;
    EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, digest, iv);
    EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(&cipher[0]), &written,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(&cipher[0]) + written, &last);
    const int cipherSize = written + last;
    std::string encoded(4 * ((cipherSize + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&encoded[0]),
                                       reinterpret_cast<const unsigned char*>(cipher.data()), cipherSize);
    encoded.resize(static_cast<size_t>(length));
    for (char& c : encoded)
        c = c == '+' ? '-' : (c == '/' ? '_' : c);
    return encoded;
}

void BM_ClientScoresBody1000(benchmark::State& state)
{
    const std::vector<svc::Leaderboard::Score> all = scores();
    if (clientBody(all, kToken) != peerBody(all, kToken))
        state.SkipWithError("the bodies differ");
    for (auto _ : state)
    {
        const std::string body = clientBody(all, kToken);
        benchmark::DoNotOptimize(body.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NlohmannLibcryptoScoresBody1000(benchmark::State& state)
{
    const std::vector<svc::Leaderboard::Score> all = scores();
    for (auto _ : state)
    {
        const std::string body = peerBody(all, kToken);
        benchmark::DoNotOptimize(body.data());
    }
    state.SetItemsProcessed(state.iterations());
}

}

BENCHMARK(BM_ClientLzmaCompress64KiB)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LiblzmaCompress64KiB)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ClientLzmaDecompress64KiB)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_LiblzmaDecompress64KiB)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ClientScoresBody1000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_NlohmannLibcryptoScoresBody1000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

BENCHMARK_MAIN();
