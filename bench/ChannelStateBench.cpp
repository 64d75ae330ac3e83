// The video channel's documents against the JSON value alone, in one loop:
// - its stored state "channel.data" (3 groups of 500 videos each with their
//   content documents without cue points, 5,000 watches), about 1 MB, read into the channel
//   model and printed again, against parsing and printing the same text;
// - a content array of 500 video objects read into video records, against
//   parsing the same text.
// Aim: the channel's side at most 1.5 times the JSON side.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Client/channel/ChannelModel.h"
#include "Client/channel/ContentParser.h"
#include "Quillon/source/util/JSON.h"
#include "bench/AlternatingPair.h"
#include "bench/SteadyHeap.h"

namespace
{

// Declared ahead because videoObject calls it before its definition.
std::string cuePointsMember();

// The values vary with the index so that the objects are not copies of each other: index 5 gives
// length 60035, category "c5" and noAds true. The doubled backslash leaves a JSON escape in the
// text, which the parser has to decode.
std::string videoObject(const std::string& group, int index, bool withCuePoints = true)
{
    const std::string id = std::to_string(index);
    return "{\"id\":\"" + id + "\",\"contentUrl\":\"https://media.example/" + group + "/" + id +
           ".mp4\",\"title\":\"Episode " + id + "\",\"marketingName\":\"Episode " + id +
           " \\u00e9\",\"thumbnailUrl\":\"https://media.example/" + group + "/" + id +
           ".jpg\",\"length\":" + std::to_string(60000 + index * 7) +
           ",\"categories\":[\"all\",\"c" + std::to_string(index % 12) + "\"],\"ageRating\":\"12\",\"noAds\":" +
           (index % 5 == 0 ? "true" : "false") +
           ",\"playbackStartUrl\":\"https://track.tamber.net/channel/1.2/videos/" + id +
           "/start?s=1\",\"playbackEndUrl\":\"https://track.tamber.net/channel/1.2/videos/" + id +
           "/end?s=1\",\"playbackProgressUrl\":\"https://track.tamber.net/channel/1.2/videos/" + id +
           "/progress?s=1\"" + (withCuePoints ? cuePointsMember() : std::string()) + "}";
}

// Starts with a comma, so it can only follow another member of the object. The times are not in
// ascending order: the cue point at 20000 comes after the one at 30000.
std::string cuePointsMember()
{
    return ",\"cuePoints\":[{\"milliseconds\":0,\"name\":\"START\",\"type\":\"quartile\"},"
           "{\"milliseconds\":15000,\"name\":\"Q25\",\"type\":\"quartile\"},"
           "{\"milliseconds\":30000,\"name\":\"midroll\",\"type\":\"midroll\"},"
           "{\"milliseconds\":20000,\"name\":\"promo\",\"type\":\"promotion\",\"metadata\":{\"name\":\"mainView\","
           "\"durationMillis\":5000,\"position\":{\"x\":\"left\",\"y\":\"top\"},"
           "\"images\":[{\"id\":\"high-res\",\"url\":\"https://media.example/p.png\"}],"
           "\"actions\":[{\"id\":\"redirect\",\"url\":\"https://store.example/app\"}]}}]";
}

// A count of 0 gives "[]", since the comma is written only before the second and later objects.
std::string videoArray(const std::string& group, int count, bool withCuePoints = true)
{
    std::string text = "[";
    for (int i = 0; i < count; ++i)
    {
        // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on `"," + std::string` at -O2.
        if (i != 0)
            text += ',';
        text += videoObject(group, i, withCuePoints);
    }
    return text + "]";
}

std::string channelState()
{
    const char* const groups[] = {"reelcast", "kids", "play"};
    std::string text = "{\"allWatchedVideos\":{";
    // The watches go round the three groups in turn: w4 belongs to "kids", as 4 % 3 is 1.
    for (int i = 0; i < 5000; ++i)
        text += std::string(i ? "," : "") + "\"w" + std::to_string(i) + "\":{\"groupId\":\"" + groups[i % 3] +
                "\",\"ts\":\"" + std::to_string(1400000000 + i) + "\"}";
    text += "},\"lastWatchedVideo\":{\"ts\":\"1400005000\"}";
    for (int g = 0; g < 3; ++g)
    {
        text += std::string(",\"") + groups[g] + "\":{\"contentVideos\":{\"content\":" + videoArray(groups[g], 500, false) +
                ",\"lastGroupContentUpdatedTimestamp\":\"1400000000\"},\"newVideos\":{\"num\":3,"
                "\"lastOpenedTimestamp\":\"1400000000\"},\"watchedVideos\":{";
        // Starting at g and stepping by 3 picks the very videos that the first loop gave to this
        // group, so both lists agree: 1,667, 1,667 and 1,666 entries. The first index of a group
        // is at most 2, which is why i > 2 tells whether a comma is needed.
        for (int i = g; i < 5000; i += 3)
            text += std::string(i > 2 ? "," : "") + "\"w" + std::to_string(i) + "\":{\"ts\":\"" +
                    std::to_string(1400000000 + i) + "\"}";
        text += "}}";
    }
    return text + "}";
}

// Built on the first call and kept for the whole run. The benchmark calls it before timing starts,
// so building the text is not measured.
const std::string& stateText()
{
    static const std::string text = channelState();
    return text;
}

const std::string& videosText()
{
    static const std::string text = videoArray("reelcast", 500);
    return text;
}

void BM_ChannelStateAgainstJSON(benchmark::State& state)
{
    const std::string& text = stateText();
    // Each side starts from the text and builds and destroys its own objects on every pass, so
    // neither gains from work left over by an earlier one. The channel's side comes first, which
    // is why times.first is the upper part of the ratio.
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state,
        [&] {
            channel::ChannelModel model(text);
            std::string printed = model.serialize();
            benchmark::DoNotOptimize(printed);
        },
        [&] {
            util::JSON value;
            value.parse(text);
            std::string printed = value.toString(false);
            benchmark::DoNotOptimize(printed);
        });
    state.counters["bytes"] = double(text.size());
    state.counters["channel_ms"] = times.first * 1e3;
    state.counters["json_ms"] = times.second * 1e3;
    state.counters["ratio"] = times.first / times.second;
}

void BM_VideoObjectsAgainstJSON(benchmark::State& state)
{
    const std::string& text = videosText();
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state,
        [&] {
            // This side parses the text as well, so the ratio is parsing plus reading the records
            // over parsing alone. A ratio of 1.5 means that the records cost half as much as the
            // parsing.
            util::JSON value;
            value.parse(text);
            std::vector<channel::VideoInfo> videos;
            // Room for all the records at once, so that growing the vector and moving records is
            // not counted against the parser.
            videos.reserve(value.getArray().size());
            for (const util::JSON& object : value.getArray())
                videos.push_back(channel::parseVideoInfo("reelcast", object, true, false, 2048, 1536));
            benchmark::DoNotOptimize(videos);
        },
        [&] {
            util::JSON value;
            value.parse(text);
            benchmark::DoNotOptimize(value);
        });
    state.counters["bytes"] = double(text.size());
    state.counters["channel_ms"] = times.first * 1e3;
    state.counters["json_ms"] = times.second * 1e3;
    state.counters["ratio"] = times.first / times.second;
}

}

// With manual time the library uses the durations reported to it for each iteration. Neither
// function reports any itself, as the loop runs inside TimeAlternating.
BENCHMARK(BM_ChannelStateAgainstJSON)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoObjectsAgainstJSON)->UseManualTime()->Unit(benchmark::kMillisecond);

// Written out in place of BENCHMARK_MAIN so that the benchmarks run through
// RunBenchmarksOnSteadyHeap, whose result becomes the exit code.
int main(int argc, char** argv)
{
    return RunBenchmarksOnSteadyHeap(argc, argv);
}
