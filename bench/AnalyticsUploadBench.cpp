// One uploading pass of the analytics dispatcher over a stored event file
// near its 5,000,000-byte cap plus 1,000 queued events: reading the file
// (decrypting, inflating, parsing), adding the events, storing the file
// (encoding, gzip at level 9, encrypting, writing), the upload (its gzip
// body posted to a loopback collector) and emptying the file. Against the
// same byte work done directly with zlib and libcrypto and no protocol-buffer
// work at all: decrypt, inflate, deflate at level 9, encrypt, write, deflate
// the upload body, post it, empty the file. Aim: the pass at most 1.5 times
// the peer. The counter rss_growth_MiB is the rise of the peak resident size
// during an iteration.
// Run with --benchmark_enable_random_interleaving=true.

#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Client/analytics/EventDispatcher.h"
#include "Client/analytics/EventLogMessages.pb.h"
#include "Client/analytics/EventQueue.h"
#include "Client/analytics/Gzip.h"
#include "Client/analytics/StoredLogFile.h"
#include "Client/core/IdentityBase.h"
#include "Client/core/Tokens.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/util/RegistryKey.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"

namespace
{

// Filling stops after the first batch that reaches this size, so the 200,000 bytes left below the
// cap must hold one batch. Its random digits alone need about 120,000 bytes: 2,000 events of five
// values, each 24 hex digits or 12 bytes of information.
const size_t kTargetCompressed = 4800000;
const int kQueuedEvents = 1000;
const char kToken[] = "0123456789abcdef0123456789abcdef";

// An identity that needs no sign-in: the token is fixed and the server address is the loopback
// server's.
class BenchIdentity : public svc::IdentityBase
{
public:
    explicit BenchIdentity(const std::string& url) : m_url(url) { renewTokens(); }
    // Renewing hands out the same token again, so it keeps matching the one on the stored log.
    void renewTokens() override { updateTokens(svc::Tokens(kToken, "refresh", 0, "3, 7")); }
    std::string getServerUrl() override { return m_url; }
    std::string getDistributionChannel() override { return "bench"; }
    std::string getClientId() override { return "bench"; }

private:
    std::string m_url;
};

// Random hex digits carry 4 bits per character, so deflate can shrink them to about half but no
// further. That keeps the compressed size growing steadily with the number of events.
std::string hexNoise(std::mt19937& random, size_t length)
{
    static const char digits[] = "0123456789abcdef";
    std::string text(length, '0');
    for (char& c : text)
        c = digits[random() % 16];
    return text;
}

void addEvent(svc::analytics::EventLog& log, std::mt19937& random)
{
    svc::analytics::Event* event = log.add_events();
    event->set_name("level_end");
    event->set_timestamp("2015-06-11T08:20:00.123+0300");
    for (const char* name : {"device", "level", "score", "session_id", "time"})
    {
        svc::analytics::Parameter* parameter = event->add_parameters();
        parameter->set_name(name);
        parameter->set_value(hexNoise(random, 24));
    }
}

// What both benchmarks share: the folder, the loopback server, the key, the encoded event file and
// the events to queue. The file is encoded once and kept in memory, so an iteration only has to
// write it back.
struct Setup
{
    Setup()
    {
        char folder[] = "/tmp/analytics-bench-XXXXXX";
        // mkdtemp replaces the X's in place, which is why the template is a writable array and not
        // a string literal.
        home = mkdtemp(folder);
        uikit::SetApplicationHome(home);
        const std::string documents = home + "/Documents";
        std::system(("mkdir -p '" + documents + "'").c_str());
        io::setAppDataPath(documents);
        util::setRegistryKey(std::vector<unsigned char>(32, 0x5A));
        server = std::make_unique<testsupport::LoopbackServer>(testsupport::LoopbackServer::Http);
        // A handler rather than a fixed reply, so that each request gets the time at which it is
        // answered.
        server->route("GET", "/identity/2.0/time", [](const testsupport::RecordedRequest&) {
            return testsupport::LoopbackReply::json(200, "{\"time\":" + std::to_string(time(nullptr)) + "}");
        });
        server->route("POST", "/collector/1.0/events", {testsupport::LoopbackReply::text(200, "")});
        filePath = documents + "/" + svc::analytics::StoredLogFile::FileName;
        key = svc::analytics::StoredLogFile::writingKey();

        // One log, of the token the events are sent under, until the compressed content nears the cap.
        std::mt19937 random(11);
        svc::analytics::StoredLogs logs;
        logs.add_logs()->set_access_token(kToken);
        size_t compressed = 0;
        while (compressed < kTargetCompressed)
        {
            for (int i = 0; i < 2000; ++i)
                addEvent(*logs.mutable_logs(0), random);
            // The whole log is compressed again after each batch, since the sizes of separately
            // compressed pieces would not add up to the size of the whole.
            compressed = svc::analytics::gzipCompress(logs.SerializeAsString()).size();
        }
        storedFile = svc::analytics::StoredLogFile::encode(logs, key);
        compressedBytes = compressed;
        // The peer reads the "button" parameter with at(), so every queued event must have it.
        for (int i = 0; i < kQueuedEvents; ++i)
            queued.push_back({1434000000000 + i, "tap", {{"button", hexNoise(random, 16)}, {"screen", "menu"}}});
    }
    ~Setup() { std::system(("rm -rf '" + home + "'").c_str()); }

    // Both passes leave the file changed, so each iteration calls this first to start from the
    // same bytes.
    void restoreFile() const
    {
        std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
        out.write(storedFile.data(), static_cast<std::streamsize>(storedFile.size()));
    }

    std::string home;
    std::string filePath;
    std::unique_ptr<testsupport::LoopbackServer> server;
    std::vector<unsigned char> key;
    std::string storedFile;
    size_t compressedBytes = 0;
    std::vector<lang::analytics::Event> queued;
};

// Built on the first call and kept until the program exits. Each benchmark calls it before its
// loop, so the slow building is never timed.
Setup& setup()
{
    static Setup instance;
    return instance;
}

// VmHWM (the peak) and VmRSS in KiB; writing 5 to clear_refs resets the peak.
long statusKiB(const std::string& field)
{
    // The field must start the line and be followed by a colon. From "VmRSS:   1234 kB" stol skips
    // the blanks and stops at the unit, giving 1234; a field that is not there gives 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void DispatcherPass(benchmark::State& state)
{
    Setup& bench = setup();
    lang::Ptr<BenchIdentity> identity = new BenchIdentity(bench.server->baseUrl());
    lang::Ptr<svc::analytics::EventQueue> queue = new svc::analytics::EventQueue(30);
    lang::Ptr<svc::analytics::EventDispatcher> dispatcher =
        new svc::analytics::EventDispatcher(identity.get(), queue.get(), 60000, 5000000);
    double growth = 0;
    for (auto _ : state)
    {
        // Restoring the file and filling the queue are not timed. The peak is reset after them and
        // the resident size read last, so the growth leaves out what the preparation used.
        state.PauseTiming();
        bench.restoreFile();
        for (const lang::analytics::Event& event : bench.queued)
            queue->push(event);
        resetPeak();
        const long before = statusKiB("VmRSS");
        state.ResumeTiming();
        dispatcher->processPendingEvents(0, 0.8f);
        // The largest growth of all iterations is kept. With 50,000 KiB before and a peak of
        // 101,200 KiB it is 50 MiB.
        growth = std::max(growth, static_cast<double>(statusKiB("VmHWM") - before) / 1024.0);
        // Events left in the queue would mean that the pass did less work than the peer is
        // compared with.
        if (!queue->empty())
            state.SkipWithError("the queued events were not taken");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bench.storedFile.size()));
    state.counters["rss_growth_MiB"] = growth;
    state.counters["file_MB"] = static_cast<double>(bench.compressedBytes) / 1e6;
}

// AES-256-CBC with a zero vector; the padding is done by hand as the file's is.
std::string cipher(const std::string& input, const std::vector<unsigned char>& key, bool encrypt)
{
    const unsigned char iv[16] = {};
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(context, EVP_aes_256_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(context, 0);
    std::string data = input;
    // Padding always adds 1 to 16 bytes, each holding the number added: 20 bytes get twelve bytes
    // of value 12, and 32 bytes get a whole block of sixteen. So the last byte always tells how
    // many to remove.
    if (encrypt)
        data.append(16 - data.size() % 16, static_cast<char>(16 - data.size() % 16));
    // EVP_CipherUpdate may write up to a block more than it is given, hence the spare 16 bytes;
    // the resize below cuts them off.
    std::string out(data.size() + 16, '\0');
    int length = 0;
    int tail = 0;
    EVP_CipherUpdate(context, reinterpret_cast<unsigned char*>(&out[0]), &length,
                     reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    EVP_CipherFinal_ex(context, reinterpret_cast<unsigned char*>(&out[length]), &tail);
    EVP_CIPHER_CTX_free(context);
    out.resize(static_cast<size_t>(length + tail));
    // Decrypting takes the count from the last byte, so the input must be whole blocks encrypted
    // with the same key and padded this way.
    if (!encrypt && !out.empty())
        out.resize(out.size() - static_cast<unsigned char>(out.back()));
    return out;
}

std::string deflate9(const std::string& input)
{
    z_stream stream{};
    // 15 is the largest window, and the added 16 asks for a gzip header and trailer instead of
    // zlib's.
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // The bound depends on the stream's settings, so it is asked for after the init. With that
    // much room, one deflate call with Z_FINISH completes the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(input.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

std::string inflateAll(const std::string& input)
{
    z_stream stream{};
    // The added 32 makes zlib detect from the header whether the data is gzip or zlib.
    inflateInit2(&stream, 15 + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    std::string out;
    char buffer[65536];
    int result = Z_OK;
    // Each turn yields at most 64 KiB. The loop ends at the end of the stream, and on any error
    // too, in which case what was inflated so far is returned.
    while (result == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof(buffer) - stream.avail_out);
    }
    inflateEnd(&stream);
    return out;
}

// Writes beside the target and renames over it, so that the path holds either the old content or
// the new. The flush comes before fsync because fsync does not see bytes still in the stdio
// buffer.
void writeWhole(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fflush(file);
    fsync(fileno(file));
    std::fclose(file);
    std::rename(temporary.c_str(), path.c_str());
}

// Drops the reply's body. Returning the full size tells curl that everything was taken; a smaller
// number would abort the transfer.
size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// The handle and the headers are made once and serve all iterations. curl does not copy the header
// list, so it is freed only after the last request.
void ZlibAndAesPeer(benchmark::State& state)
{
    Setup& bench = setup();
    const std::string url = bench.server->url("/collector/1.0/events");
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/protobuf");
    headers = curl_slist_append(headers, "Content-Encoding: gzip");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    // The queued events as bytes of about their encoded size, appended to the content.
    std::string extra;
    for (const lang::analytics::Event& event : bench.queued)
        extra += event.name + "2015-06-11T08:20:00.000+0300" + "button" + event.parameters.at("button") + "screenmenu";
    double growth = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.restoreFile();
        resetPeak();
        const long before = statusKiB("VmRSS");
        state.ResumeTiming();
        std::ifstream in(bench.filePath, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string content = inflateAll(cipher(file, bench.key, false));
        // The content is no longer a valid message after this; only the number of bytes to
        // compress, encrypt and send matters here.
        content += extra;
        writeWhole(bench.filePath, cipher(deflate9(content), bench.key, true));
        // Deflated a second time although the content is the same: the dispatcher's pass
        // compresses once for the file and once for the upload, and reusing the first result would
        // spare the peer that work.
        const std::string body = deflate9(content);
        // curl keeps only the pointer, so the body must live until the request is done. The size
        // is given because gzip data contains zero bytes, at which curl would otherwise stop
        // counting.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        if (curl_easy_perform(handle) != CURLE_OK)
            state.SkipWithError("the upload failed");
        writeWhole(bench.filePath, "");
        growth = std::max(growth, static_cast<double>(statusKiB("VmHWM") - before) / 1024.0);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bench.storedFile.size()));
    state.counters["rss_growth_MiB"] = growth;
    curl_slist_free_all(headers);
    curl_easy_cleanup(handle);
}

}

// The iteration count is fixed for both, so each repetition makes five full passes. Random
// interleaving mixes the repetitions of the two benchmarks, which needs more than one of each.
BENCHMARK(DispatcherPass)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);
BENCHMARK(ZlibAndAesPeer)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);
BENCHMARK_MAIN();
