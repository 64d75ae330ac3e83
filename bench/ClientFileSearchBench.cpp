// The client framework's directory search against the system's tree walk on
// the same tree of 10,000 files (10 folders of 10 folders of 100 files, half
// of them PNG images): a recursive search with the two-component pattern
// "*/*.png" beside nftw with fnmatch on each name. Both find the same 5,000
// images (none lies in the base folder itself); the two run alternately in
// one loop. Aim: the search takes at most 1.5 times the walk.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <ftw.h>
#include <string>

#include "Quillon/source/io/FileSearch.h"
#include "bench/AlternatingPair.h"

namespace
{

class Tree
{
public:
    Tree()
    {
        char folder[] = "/tmp/filesearch-bench-XXXXXX";
        m_root = ::mkdtemp(folder);
        for (int top = 0; top < 10; ++top)
            for (int middle = 0; middle < 10; ++middle)
            {
                const std::string dir = m_root + "/t" + std::to_string(top) + "/m" + std::to_string(middle);
                std::filesystem::create_directories(dir);
                for (int file = 0; file < 100; ++file)
                    std::ofstream(dir + "/f" + std::to_string(file) + (file % 2 ? ".png" : ".txt")) << 'x';
            }
    }
    ~Tree() { std::filesystem::remove_all(m_root); }
    const std::string& root() const { return m_root; }

private:
    std::string m_root;
};

size_t g_walkMatches = 0;

int visit(const char* path, const struct stat*, int type, struct FTW* position)
{
    if (type == FTW_F && ::fnmatch("*.png", path + position->base, 0) == 0)
        ++g_walkMatches;
    return 0;
}

void FileSearchAgainstTreeWalk(benchmark::State& state)
{
    static const Tree tree;
    size_t searchMatches = 0;
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state,
        [&] {
            searchMatches = io::file::findFiles(tree.root(), "*/*.png", io::file::FindFiles, true).size();
            benchmark::DoNotOptimize(searchMatches);
        },
        [&] {
            g_walkMatches = 0;
            ::nftw(tree.root().c_str(), visit, 64, FTW_PHYS);
            benchmark::DoNotOptimize(g_walkMatches);
        });
    if (searchMatches != 5000 || g_walkMatches != 5000)
        state.SkipWithError("the two sides found different images");
    state.counters["search_ms"] = times.first * 1e3;
    state.counters["nftw_ms"] = times.second * 1e3;
    state.counters["ratio"] = times.second > 0 ? times.first / times.second : 0.0;
}

}

BENCHMARK(FileSearchAgainstTreeWalk)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
