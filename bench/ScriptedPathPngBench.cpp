// What writing every frame as a PNG costs the demo's scripted path: the release player plays the
// path headless in fixed steps (Data/Demo/scripted-path.args, as scripts/run.sh plays it, on a
// fresh save) once with --png and once without, alternately, and each run is timed whole. Counters:
// both wall times and the share of the --png run's time that the frames cost,
// (with - without) / with. Aim: at most 0.25 on two cores (taskset -c). The --png run fails unless
// it wrote every frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The demo compiled as scripts/run.sh lays it out, in a folder of its own, made once.
const std::string& DemoFolder()
{
    static std::string folder;
    if (!folder.empty())
        return folder;
    char pattern[] = "/tmp/scripted-path-png-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return folder;
    const std::string made = pattern;
    const std::string demo = DEMO_FOLDER;
    const std::string command = std::string(SCENE_COMPILER_PROGRAM) + " " + demo + "/game.json " + made +
                                "/Demo/Data > " + made + "/compile.log 2>&1 && cp " + demo + "/Info.json " + demo +
                                "/LaunchImage-700.png " + made + "/Demo/ && cp -r " + SHARING_IMAGES + " " + made +
                                "/Demo/";
    if (std::system(command.c_str()) == 0)
        folder = made;
    std::atexit([] { std::system(("rm -rf " + DemoFolder()).c_str()); });
    return folder;
}

// The switches of the scripted path, comments left out; the frame count as it gives it.
std::string ScriptedSwitches(long& frames)
{
    std::ifstream file(std::string(DEMO_FOLDER) + "/scripted-path.args");
    std::string line;
    std::string switches;
    while (std::getline(file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        switches += " " + line;
        std::istringstream words(line);
        std::string name;
        if (words >> name && name == "--frames")
            words >> frames;
    }
    return switches;
}

// Seconds of one run of the path, or a negative value when it failed.
double RunPath(const std::string& folder, const std::string& switches, bool png)
{
    const std::string prepare = "rm -rf " + folder + "/home " + folder + "/frames";
    if (std::system(prepare.c_str()) != 0)
        return -1.0;
    const std::string command = "cd " + folder + " && XDG_DATA_HOME=" + folder + "/home HOME=" + folder + "/home " +
                                PLAYER_PROGRAM + " --headless --bundle Demo" + (png ? " --png frames" : "") +
                                switches + " > " + folder + "/player.log 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return status == 0 ? elapsed.count() : -1.0;
}

long CountFrames(const std::string& folder)
{
    long count = 0;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/frames", failure))
        count += entry.path().extension() == ".png";
    return count;
}

void BM_ScriptedPathWithAndWithoutPng(benchmark::State& state)
{
    const std::string& folder = DemoFolder();
    if (folder.empty())
    {
        state.SkipWithError("the demo did not compile");
        return;
    }
    long frames = 0;
    const std::string switches = ScriptedSwitches(frames);
    if (frames <= 0)
    {
        state.SkipWithError("the scripted path gives no frame count");
        return;
    }
    double with = 0.0;
    double without = 0.0;
    // Repetitions alternate which run goes first, so that a shared machine's load weighs on both.
    static bool pngFirst = true;
    for (auto _ : state)
    {
        double seconds[2] = {};
        for (int run = 0; run < 2; ++run)
        {
            const bool png = (run == 0) == pngFirst;
            double& spent = seconds[png ? 1 : 0];
            spent = RunPath(folder, switches, png);
            if (spent < 0.0)
            {
                state.SkipWithError("the player failed");
                return;
            }
            if (png && CountFrames(folder) != frames)
            {
                state.SkipWithError("the --png run did not write every frame");
                return;
            }
        }
        pngFirst = !pngFirst;
        without += seconds[0];
        with += seconds[1];
        state.SetIterationTime(seconds[1]);
    }
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["with_png_s"] = with / runs;
    state.counters["without_png_s"] = without / runs;
    state.counters["png_share"] = with > 0.0 ? (with - without) / with : 0.0;
}

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
}  // namespace

BENCHMARK(BM_ScriptedPathWithAndWithoutPng)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
