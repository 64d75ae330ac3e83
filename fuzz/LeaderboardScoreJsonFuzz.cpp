// Feeds arbitrary text, as a server could send it, to the leaderboard score's JSON reader through
// its flat wrapper. Bad text must end as one pending invalid-operation report and no score, never
// as a crash or an error leaving the wrapper; a score that is read writes text that reads back to
// the same level, account and points (and, below 10^15, the points that were read).

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Bindings/generated/native/Leaderboard.h"
#include "Bindings/native/CallbackRegistry.h"

namespace
{

int g_Reports = 0;
int g_InvalidOperations = 0;

void CountReport(const char*) { ++g_Reports; }
void CountInvalidOperation(const char*) { ++g_Reports, ++g_InvalidOperations; }
void CountArgumentReport(const char*, const char*) { ++g_Reports; }
char* CopyText(const char* text) { return strdup(text); }

void RegisterOnce()
{
    static const bool s_Registered = [] {
        svcbind_RegisterExceptionCallbacks(CountReport, CountReport, CountReport, CountReport, CountReport,
                                           CountInvalidOperation, CountReport, CountReport, CountReport, CountReport,
                                           CountReport);
        svcbind_RegisterExceptionArgumentCallbacks(CountArgumentReport, CountArgumentReport, CountArgumentReport);
        svcbind_RegisterStringCallback(CopyText);
        return true;
    }();
    (void)s_Registered;
}

// The wrapper's text result as a native string, freed.
std::string TakeText(char* text)
{
    if (text == nullptr)
        std::abort();
    std::string copy(text);
    std::free(text);
    return copy;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterOnce();
    g_Reports = g_InvalidOperations = 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    void* score = svcbind_Leaderboard_Score_fromJson(text.c_str());
    if (score == nullptr)
    {
        // Refused: exactly one report, an invalid operation.
        if (g_Reports != 1 || g_InvalidOperations != 1)
            std::abort();
        return 0;
    }
    if (g_Reports != 0)
        std::abort();
    const std::string written = TakeText(svcbind_Leaderboard_Score_toJson(score));
    void* again = svcbind_Leaderboard_Score_fromJson(written.c_str());
    if (again == nullptr || g_Reports != 0)
        std::abort();
    // What was written reads back alike (texts that are not UTF-8 are settled by the first write).
    const std::string rewritten = TakeText(svcbind_Leaderboard_Score_toJson(again));
    void* third = svcbind_Leaderboard_Score_fromJson(rewritten.c_str());
    if (third == nullptr || g_Reports != 0)
        std::abort();
    // The client's JSON writes 16 significant digits: larger points settle after the first write.
    const int64_t points = svcbind_Leaderboard_Score_getPoints(score);
    const bool exact = points > -1000000000000000 && points < 1000000000000000;
    const bool same = (!exact || points == svcbind_Leaderboard_Score_getPoints(again)) &&
                      svcbind_Leaderboard_Score_getPoints(again) == svcbind_Leaderboard_Score_getPoints(third) &&
                      TakeText(svcbind_Leaderboard_Score_getLevel(again)) == TakeText(svcbind_Leaderboard_Score_getLevel(third)) &&
                      TakeText(svcbind_Leaderboard_Score_getAccountId(again)) ==
                          TakeText(svcbind_Leaderboard_Score_getAccountId(third)) &&
                      TakeText(svcbind_Leaderboard_Score_toJson(third)) == rewritten;
    svcbind_delete_Leaderboard_Score(third);
    svcbind_delete_Leaderboard_Score(again);
    svcbind_delete_Leaderboard_Score(score);
    if (!same)
        std::abort();
    return 0;
}
