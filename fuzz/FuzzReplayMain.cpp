// Replays stored inputs through a fuzz target without the fuzzing engine, so
// that the ordinary (sanitized) test build checks every seed and every saved
// finding on each run. One program holds many targets; the first argument
// picks the one to run, so each run is one target alone in its process:
//
//   <replay program> <target> <folder>...
//
// Every regular file of each folder, in name order, is handed to the target in
// a buffer of exactly its size (hidden files are skipped). A crash or sanitizer
// report ends the run with the file's name printed first. An unknown target, a
// missing folder, an unreadable file or no input at all fails the run.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzReplayTargets.h"

namespace
{
bool IsRegularFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool CollectInputs(const std::string& folder, std::vector<std::string>& inputs)
{
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
    {
        std::fprintf(stderr, "cannot list %s: %s\n", folder.c_str(), std::strerror(errno));
        return false;
    }
    std::vector<std::string> found;
    while (const dirent* entry = readdir(directory))
    {
        const std::string path = folder + "/" + entry->d_name;
        if (entry->d_name[0] != '.' && IsRegularFile(path))
            found.push_back(path);
    }
    closedir(directory);
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

bool ReadInput(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bytes.clear();
    uint8_t buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

const FuzzReplayTarget* FindTarget(const char* name)
{
    for (size_t i = 0; i < kFuzzReplayTargetCount; ++i)
        if (std::strcmp(kFuzzReplayTargets[i].name, name) == 0)
            return &kFuzzReplayTargets[i];
    return nullptr;
}

void PrintTargets()
{
    std::fprintf(stderr, "targets:");
    for (size_t i = 0; i < kFuzzReplayTargetCount; ++i)
        std::fprintf(stderr, " %s", kFuzzReplayTargets[i].name);
    std::fprintf(stderr, "\n");
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s <target> <folder>...\n", argv[0]);
        PrintTargets();
        return 2;
    }
    const FuzzReplayTarget* target = FindTarget(argv[1]);
    if (target == nullptr)
    {
        std::fprintf(stderr, "no fuzz target %s in %s\n", argv[1], argv[0]);
        PrintTargets();
        return 2;
    }
    // The harness sees the arguments a program of its own would: its name, then the folders.
    argv[1] = argv[0];
    --argc;
    ++argv;
    if (target->initialize != nullptr)
        target->initialize(&argc, &argv);

    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i)
        if (!CollectInputs(argv[i], inputs))
            return 1;
    if (inputs.empty())
    {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }

    for (const std::string& path : inputs)
    {
        std::vector<uint8_t> bytes;
        if (!ReadInput(path, bytes))
        {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        std::fprintf(stderr, "replaying %s\n", path.c_str());
        // Exactly the input's size, so a read past its end is reported.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), copy.get());
        target->testOneInput(copy.get(), bytes.size());
    }
    std::fprintf(stderr, "replayed %zu inputs\n", inputs.size());
    return 0;
}
