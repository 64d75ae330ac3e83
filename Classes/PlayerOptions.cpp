/*
 * Turns the command line into a PlayerOptions and tells which presented frames get a PNG.
 * ParsePlayerOptions walks the arguments once, trying the flag table first and then the switches
 * with values; the checks between switches run only after the walk, so they do not depend on the
 * order given. The helpers share one index: it stands on the switch when a helper is called and on
 * the last argument consumed when the helper succeeds, and the loop's own step then moves past it.
 * A failing helper fills the error text and ends the parse, leaving the options partly filled.
 */
#include "Classes/PlayerOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// The value is whatever comes next, even if it looks like a switch: "--bundle --headless" makes
// "--headless" the folder. On failure the index stays on the switch.
bool TakeValue(int argc, const char* const* argv, int& index, std::string& value, std::string& error)
{
    if (index + 1 >= argc)
    {
        error = std::string(argv[index]) + " needs a value";
        return false;
    }
    value = argv[++index];
    return true;
}

// The frame after the largest still counts in an int.
constexpr long kLargestFrameNumber = 2147483646;

// Writes the parsed number even when it returns false, so callers must not use it then.
bool TakeWholeInRange(const std::string& value, long& number)
{
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    number = std::strtol(value.c_str(), &end, 10);
    // The two tests on end reject a text without digits and one with a tail: "12x" stops at the x,
    // and an empty text leaves end at its start.
    return errno == 0 && end != value.c_str() && *end == '\0' && number >= 1 && number <= kLargestFrameNumber;
}

bool TakeFrameNumber(int argc, const char* const* argv, int& index, long& frame, std::string& error)
{
    // Copied before TakeValue moves the index on to the value, since the error text has to name
    // the switch.
    const std::string argument = argv[index];
    std::string value;
    if (!TakeValue(argc, argv, index, value, error))
        return false;
    if (!TakeWholeInRange(value, frame))
    {
        error = argument + " needs a whole number from 1 to " + std::to_string(kLargestFrameNumber) + ", not \"" +
                value + "\"";
        return false;
    }
    return true;
}
// "<n>" and "<first>-<last>" separated by commas, as in "1,30-31,64".
bool TakeFrameRanges(int argc, const char* const* argv, int& index, std::vector<PlayerFrameRange>& ranges,
                     std::string& error)
{
    const std::string argument = argv[index];
    std::string value;
    if (!TakeValue(argc, argv, index, value, error))
        return false;
    // The bound is <= so that an empty item at the end is still read and refused: in "1," the
    // second round starts at 2, the size, and finds nothing to parse. For "1,30-31,64" the items
    // start at 0, 2 and 8; the next start is 11, past the size of 10, and the loop ends.
    for (size_t start = 0; start <= value.size();)
    {
        size_t end = value.find(',', start);
        if (end == std::string::npos)
            end = value.size();
        const std::string item = value.substr(start, end - start);
        // Only the first dash splits. "-5" leaves nothing before it and "1-2-3" leaves "2-3" after
        // it, so both fail as whole numbers.
        const size_t dash = item.find('-');
        PlayerFrameRange range;
        // A single number is parsed into both ends, so "64" becomes the range 64 to 64 and later
        // code needs no separate case for it.
        const bool whole = dash == std::string::npos
                               ? TakeWholeInRange(item, range.first) && TakeWholeInRange(item, range.last)
                               : TakeWholeInRange(item.substr(0, dash), range.first) &&
                                     TakeWholeInRange(item.substr(dash + 1), range.last);
        if (!whole || range.last < range.first)
        {
            error = argument + " needs frame numbers from 1 to " + std::to_string(kLargestFrameNumber) +
                    " and ranges first-last separated by commas, not \"" + value + "\"";
            return false;
        }
        // Ranges add up when the switch is repeated, and they may overlap or come in any order.
        ranges.push_back(range);
        start = end + 1;
    }
    return true;
}

// Writes the port only on success. Since 0 is refused here, a port of 0 in the options can stand
// for a switch that was not given.
bool TakePort(const std::string& argument, const std::string& text, long& port, std::string& error)
{
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || number < 1 || number > 65535)
    {
        error = argument + " needs a port from 1 to 65535, not \"" + text + "\"";
        return false;
    }
    port = number;
    return true;
}

// "<host>:<port>", split at the last colon.
bool TakeHostAndPort(int argc, const char* const* argv, int& index, std::string& host, long& port, std::string& error)
{
    const std::string argument = argv[index];
    std::string value;
    if (!TakeValue(argc, argv, index, value, error))
        return false;
    // The last colon is the separator, so a host may contain colons itself: "::1:7000" gives the
    // host "::1" and the port 7000. A colon at position 0 means an empty host and is refused.
    const size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0)
    {
        error = argument + " needs <host>:<port>, not \"" + value + "\"";
        return false;
    }
    host = value.substr(0, colon);
    return TakePort(argument, value.substr(colon + 1), port, error);
}

// Takes fractions, unlike the frame numbers, but the whole text must still be one number.
bool TakeCoordinate(const char* text, double& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    // strtod also reads words such as "inf" and "nan" without an error, so the isfinite test is
    // what refuses them.
    return errno == 0 && end != text && *end == '\0' && std::isfinite(value) && value >= 0;
}

bool TakeTap(int argc, const char* const* argv, int& index, PlayerTap& tap, std::string& error)
{
    // Checked for all three arguments at once, because the code below reads argv[index + 1] and
    // argv[index + 2] without another bounds check.
    if (index + 3 >= argc)
    {
        error = "--tap needs a frame number and a point x y";
        return false;
    }
    if (!TakeFrameNumber(argc, argv, index, tap.frame, error))
        return false;
    // TakeFrameNumber has moved the index on to the frame number, so x and y are the next two
    // arguments. The index passes them only after both have parsed, and the error text relies on
    // that to quote them.
    if (!TakeCoordinate(argv[index + 1], tap.x) || !TakeCoordinate(argv[index + 2], tap.y))
    {
        error = std::string("--tap needs a point of two numbers of 0 or more, not \"") + argv[index + 1] + " " +
                argv[index + 2] + "\"";
        return false;
    }
    index += 2;
    return true;
}
bool TakeDrag(int argc, const char* const* argv, int& index, PlayerDrag& drag, std::string& error)
{
    // Six arguments must follow: the frame, four coordinates and the count of frames. The optional
    // words after them have a bounds check of their own.
    if (index + 6 >= argc)
    {
        error = "--drag needs a frame number, two points x y and a number of frames";
        return false;
    }
    if (!TakeFrameNumber(argc, argv, index, drag.frame, error))
        return false;
    if (!TakeCoordinate(argv[index + 1], drag.x0) || !TakeCoordinate(argv[index + 2], drag.y0) ||
        !TakeCoordinate(argv[index + 3], drag.x1) || !TakeCoordinate(argv[index + 4], drag.y1))
    {
        error = std::string("--drag needs two points of numbers of 0 or more, not \"") + argv[index + 1] + " " +
                argv[index + 2] + " " + argv[index + 3] + " " + argv[index + 4] + "\"";
        return false;
    }
    // Now on y1, which puts the count of frames at index + 1.
    index += 4;
    // The drag's last step must also be a valid frame number. A drag from frame 2147483640 can
    // take at most 6 frames, and the error text gives that remaining number as the limit.
    if (!TakeWholeInRange(argv[index + 1], drag.frames) || drag.frame + drag.frames > kLargestFrameNumber)
    {
        error = std::string("--drag needs a number of frames from 1 to ") + std::to_string(kLargestFrameNumber - drag.frame) +
                ", not \"" + argv[index + 1] + "\"";
        return false;
    }
    index += 1;
    // The words "mouse" (the mouse's left button drags instead of a finger) and "quick" (the first
    // step comes with the press) after the count, in either order.
    for (int word = 0; word < 2 && index + 1 < argc; ++word)
    {
        const std::string next = argv[index + 1];
        bool* flag = next == "mouse" ? &drag.mouse : next == "quick" ? &drag.quick : nullptr;
        // A word that is neither of the two, or one already given, ends the drag and is left for
        // the main loop to read as the next argument.
        if (flag == nullptr || *flag)
            break;
        *flag = true;
        index += 1;
    }
    return true;
}
// The keys by the names the window's keyboard rules know.
bool TakeKey(int argc, const char* const* argv, int& index, PlayerKey& key, std::string& error)
{
    if (index + 2 >= argc)
    {
        error = "--key needs a frame number and a key name";
        return false;
    }
    if (!TakeFrameNumber(argc, argv, index, key.frame, error))
        return false;
    // The index is on the frame number here, so stepping first lands on the name.
    key.name = argv[++index];
    // Names are compared exactly, in lower case, so a mistyped one stops the parse instead of
    // giving a key press that does nothing.
    if (key.name != "escape" && key.name != "return" && key.name != "backspace")
    {
        error = "--key names escape (the back key), return or backspace, not \"" + key.name + "\"";
        return false;
    }
    return true;
}

bool TakeText(int argc, const char* const* argv, int& index, PlayerText& text, std::string& error)
{
    if (index + 2 >= argc)
    {
        error = "--text needs a frame number and a text";
        return false;
    }
    if (!TakeFrameNumber(argc, argv, index, text.frame, error))
        return false;
    text.text = argv[++index];
    // An argument can be present and still empty, which the count check above does not catch.
    if (text.text.empty())
    {
        error = "--text needs a text that is not empty";
        return false;
    }
    return true;
}

// Switches without a value: each sets its flag.
struct FlagSwitch
{
    const char* name;
    // A pointer to member lets one loop set any of the bool fields, so a new flag needs only its
    // field and a row in the table.
    bool PlayerOptions::*flag;
};
constexpr FlagSwitch kFlagSwitches[] = {
    {"--help", &PlayerOptions::help},
    {"-h", &PlayerOptions::help},
    {"--headless", &PlayerOptions::headless},
    {"--gles2", &PlayerOptions::gles2},
    {"--metal", &PlayerOptions::metal},
    {"--verbose", &PlayerOptions::verbose},
    {"--threaded", &PlayerOptions::threaded},
    {"--debug-panel", &PlayerOptions::debugPanel},
};

// False means only that the argument is not in the table, so there is no error text to fill.
// Giving a flag twice changes nothing.
bool TakeFlagSwitch(const std::string& argument, PlayerOptions& options)
{
    for (const FlagSwitch& candidate : kFlagSwitches)
        if (argument == candidate.name)
        {
            options.*candidate.flag = true;
            return true;
        }
    return false;
}

// Switches whose one value is kept as it is given.
struct TextSwitch
{
    const char* name;
    // The field is overwritten at each use, so the last of several equal switches wins.
    std::string PlayerOptions::*value;
};
constexpr TextSwitch kTextSwitches[] = {
    {"--bundle", &PlayerOptions::bundle},
    {"--audio-wav", &PlayerOptions::audioFile},
    {"--png", &PlayerOptions::pngFolder},
    {"--frame-digests", &PlayerOptions::frameDigestFile},
    {"--cloud-server", &PlayerOptions::cloudServer},
};

bool TakeScreenshot(int argc, const char* const* argv, int& index, PlayerOptions& options, std::string& error)
{
    // Both arguments are checked for up front, so the file name can be read below without another
    // test.
    if (index + 2 >= argc)
    {
        error = "--screenshot needs a frame number and a file";
        return false;
    }
    if (!TakeFrameNumber(argc, argv, index, options.screenshotFrame, error))
        return false;
    options.screenshotFile = argv[++index];
    return true;
}

bool TakePromoServer(int argc, const char* const* argv, int& index, PlayerOptions& options, std::string& error)
{
    if (index + 2 >= argc)
    {
        error = "--promo-server needs a port and a folder";
        return false;
    }
    // The index still stands on the switch here, unlike in the helpers that start with
    // TakeFrameNumber, so argv[index] names it in the error text and the port and folder are at +
    // 1 and + 2.
    if (!TakePort(argv[index], argv[index + 1], options.promoServerPort, error))
        return false;
    options.promoFolder = argv[index + 2];
    index += 2;
    return true;
}

// A scripted input, read and added to its list.
template <class Input>
bool TakeInput(bool (*take)(int, const char* const*, int&, Input&, std::string&), int argc, const char* const* argv,
               int& index, std::vector<Input>& inputs, std::string& error)
{
    // A fresh object for each switch, so the "mouse" and "quick" of one drag do not carry over to
    // the next.
    Input input;
    if (!take(argc, argv, index, input, error))
        return false;
    // Appended in command-line order without sorting by frame, and only after the whole input has
    // parsed.
    inputs.push_back(input);
    return true;
}

// The switches with values; false (with the error) for a bad value, known false for any other argument.
bool TakeValueSwitch(int argc, const char* const* argv, int& index, PlayerOptions& options, std::string& error,
                     bool& known)
{
    const std::string argument = argv[index];
    for (const TextSwitch& candidate : kTextSwitches)
        if (argument == candidate.name)
            return TakeValue(argc, argv, index, options.*candidate.value, error);
    if (argument == "--png-frames")
        return TakeFrameRanges(argc, argv, index, options.pngFrames, error);
    if (argument == "--frames")
        return TakeFrameNumber(argc, argv, index, options.frames, error);
    if (argument == "--screenshot")
        return TakeScreenshot(argc, argv, index, options, error);
    if (argument == "--tap")
        return TakeInput(TakeTap, argc, argv, index, options.taps, error);
    if (argument == "--key")
        return TakeInput(TakeKey, argc, argv, index, options.keys, error);
    if (argument == "--text")
        return TakeInput(TakeText, argc, argv, index, options.texts, error);
    if (argument == "--drag")
        return TakeInput(TakeDrag, argc, argv, index, options.drags, error);
    if (argument == "--net-server")
    {
        std::string value;
        return TakeValue(argc, argv, index, value, error) && TakePort(argument, value, options.netServerPort, error);
    }
    if (argument == "--net-connect")
        return TakeHostAndPort(argc, argv, index, options.netConnectHost, options.netConnectPort, error);
    if (argument == "--net-master")
        return TakeHostAndPort(argc, argv, index, options.netMasterHost, options.netMasterPort, error);
    if (argument == "--promo-server")
        return TakePromoServer(argc, argv, index, options, error);
    // This is the one place that clears known, so the caller must set it to true before each call.
    // Returning true here keeps an unrecognised argument apart from a bad value.
    known = false;
    return true;
}

// Switches that need or exclude each other, and the bundle every run but --help needs.
bool CheckSwitchCombinations(const PlayerOptions& options, std::string& error)
{
    // A port of 0 or an empty host means that the switch was not given.
    if (options.netServerPort != 0 && !options.netConnectHost.empty())
    {
        error = "--net-server and --net-connect exclude each other";
        return false;
    }
    if (!options.netMasterHost.empty() && options.netServerPort == 0)
    {
        error = "--net-master lists a server: it needs --net-server";
        return false;
    }
    if (!options.pngFrames.empty() && options.pngFolder.empty())
    {
        error = "--png-frames names the frames --png writes: it needs --png";
        return false;
    }
    if (options.promoServerPort != 0 && !options.cloudServer.empty())
    {
        error = "--promo-server and --cloud-server exclude each other";
        return false;
    }
    // --help waives only the bundle; the conflicts above are still reported with it.
    if (!options.help && options.bundle.empty())
    {
        error = "no bundle folder given (--bundle <folder>)";
        return false;
    }
    return true;
}
}  // namespace

const char* PlayerUsage()
{
    // The included file supplies further string literals, which the compiler joins to this one;
    // the semicolon after the include ends the statement. The result is static text that the
    // caller does not free.
    return "Usage: player --bundle <folder> [switches] [engine options]\n"
           "\n"
           "Runs the game whose data folder is <folder>/Data (compiled by scenecompiler).\n"
           "A window opens when a display is there; otherwise the player runs headless\n"
           "and stops after 300 frames unless --frames says otherwise.\n"
           "\n"
// The switch list lives in a file of its own, which scripts/run.sh prints too.
#include "Classes/PlayerSwitches.inc"
        ;
}

// Looks only at the ranges, not at whether a PNG folder was given, so with no ranges it returns
// true for any frame.
bool WritesPngFrame(const PlayerOptions& options, long frame)
{
    if (options.pngFrames.empty())
        return true;
    for (const PlayerFrameRange& range : options.pngFrames)
        if (frame >= range.first && frame <= range.last)
            return true;
    return false;
}

bool ParsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error)
{
    // Starts at 1 because argv[0] is the program's name. TakeValueSwitch gets i by reference and
    // moves it over the values it reads.
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (TakeFlagSwitch(argument, options))
            continue;
        bool known = true;
        if (!TakeValueSwitch(argc, argv, i, options, error, known))
            return false;
        // Only an unknown argument with two dashes is an error. In "-fixedDeltaTime 0.02" both
        // parts pass through here untouched, for the engine to read.
        if (!known && argument.compare(0, 2, "--") == 0)
        {
            error = "unknown switch " + argument;
            return false;
        }
    }
    return CheckSwitchCombinations(options, error);
}
