/*
 * Opens libavutil and libavcodec at run time and fills one table of function pointers for the
 * whole process. The first AvCodec() call that is not turned off runs Load through Loaded(): it
 * checks the environment, opens both libraries, resolves the calls and compares major versions. A
 * failure closes what was opened, is logged once and is remembered as null. The tests' switch is
 * read at each AvCodec() call and leaves the loaded table alone.
 */
#include "Platform/Media/AvCodecLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "Platform/Media/MediaLog.h"

// Two macros are needed because # does not expand its argument; passing through AV_LIBRARY_NAME
// expands the version first. A major version of 59 gives "libavcodec.so.59", not the macro's own
// name.
#define AV_LIBRARY_MAJOR_TEXT(x) #x
#define AV_LIBRARY_NAME(name, major) "lib" name ".so." AV_LIBRARY_MAJOR_TEXT(major)

namespace media
{
namespace
{
const char* const kCodecLibrary = AV_LIBRARY_NAME("avcodec", LIBAVCODEC_VERSION_MAJOR);
const char* const kUtilLibrary = AV_LIBRARY_NAME("avutil", LIBAVUTIL_VERSION_MAJOR);

std::atomic<bool> g_TurnedOff{false};

// The type is deduced from the table's field, so each symbol gets the signature the headers
// declare.
template <typename Call>
bool Resolve(void* library, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(dlsym(library, name));
    return call != nullptr;
}

// Each call by its own name, or the first one missing.
#define RESOLVE(library, name)                  \
    if (!Resolve(library, #name, calls.name)) \
    {                                          \
        missing = #name;                       \
        return false;                          \
    }

bool ResolveCodecCalls(void* codec, AvCodecCalls& calls, std::string& missing)
{
    RESOLVE(codec, avcodec_version)
    RESOLVE(codec, avcodec_find_decoder)
    RESOLVE(codec, avcodec_alloc_context3)
    RESOLVE(codec, avcodec_open2)
    RESOLVE(codec, avcodec_send_packet)
    RESOLVE(codec, avcodec_receive_frame)
    RESOLVE(codec, avcodec_flush_buffers)
    RESOLVE(codec, avcodec_free_context)
    RESOLVE(codec, avcodec_profile_name)
    RESOLVE(codec, av_packet_alloc)
    RESOLVE(codec, av_packet_free)
    RESOLVE(codec, av_packet_unref)
    RESOLVE(codec, av_new_packet)
    RESOLVE(codec, av_packet_ref)
    return true;
}

bool ResolveUtilCalls(void* util, AvCodecCalls& calls, std::string& missing)
{
    RESOLVE(util, avutil_version)
    RESOLVE(util, av_frame_alloc)
    RESOLVE(util, av_frame_free)
    RESOLVE(util, av_frame_unref)
    RESOLVE(util, av_malloc)
    RESOLVE(util, av_mallocz)
    RESOLVE(util, av_free)
    RESOLVE(util, av_log_set_level)
    RESOLVE(util, av_pix_fmt_desc_get)
    RESOLVE(util, av_get_pix_fmt_name)
    return true;
}
#undef RESOLVE

std::string OpenError(const char* name)
{
    // dlerror clears its message when asked, so it is called once, right after the failed dlopen,
    // and the result kept.
    const char* reason = dlerror();
    return std::string("cannot be loaded: ") + (reason != nullptr ? reason : name);
}

// The calls from the libraries' handles, or why they are not used.
bool ResolveCalls(void* util, void* codec, AvCodecCalls& calls, std::string& why)
{
    std::string missing;
    if (!ResolveUtilCalls(util, calls, missing) || !ResolveCodecCalls(codec, calls, missing))
    {
        why = "not used: it has no " + missing;
        return false;
    }
    // The versions can be asked only after the calls are resolved. They matter because the program
    // reads and writes fields of the library's structures, whose layout may change with the major
    // version.
    const unsigned codecMajor = calls.avcodec_version() >> 16;
    const unsigned utilMajor = calls.avutil_version() >> 16;
    if (codecMajor != LIBAVCODEC_VERSION_MAJOR || utilMajor != LIBAVUTIL_VERSION_MAJOR)
    {
        why = "not used: its major version is " + std::to_string(codecMajor) + " (libavutil's " + std::to_string(utilMajor) +
              "), the program's headers are of " + std::to_string(LIBAVCODEC_VERSION_MAJOR) + " (" +
              std::to_string(LIBAVUTIL_VERSION_MAJOR) + ")";
        return false;
    }
    return true;
}

// The calls, or why there are none; the libraries stay loaded only when they are used.
bool Load(AvCodecCalls& calls, std::string& why)
{
    const char* choice = std::getenv("ZELVO_VIDEO_DECODER");
    // Only this exact value turns the library off, and it does so before anything is opened.
    if (choice != nullptr && std::strcmp(choice, "openh264") == 0)
    {
        why = "not used: ZELVO_VIDEO_DECODER=openh264";
        return false;
    }
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of decoding;
    // RTLD_LOCAL keeps the libraries' symbols from being used to resolve those of others.
    void* util = dlopen(kUtilLibrary, RTLD_NOW | RTLD_LOCAL);
    if (util == nullptr)
    {
        why = OpenError(kUtilLibrary);
        return false;
    }
    void* codec = dlopen(kCodecLibrary, RTLD_NOW | RTLD_LOCAL);
    if (codec == nullptr)
    {
        why = OpenError(kCodecLibrary);
        dlclose(util);
        return false;
    }
    if (!ResolveCalls(util, codec, calls, why))
    {
        // Some pointers may be filled already, and they would point into unloaded code after the
        // closes below.
        calls = AvCodecCalls();
        dlclose(codec);
        dlclose(util);
        return false;
    }
    // Faults reach the caller as results; the library's own lines would repeat them once a frame.
    calls.av_log_set_level(AV_LOG_QUIET);
    // The handles are not kept: the libraries stay loaded until the process ends, so the pointers
    // stay valid.
    return true;
}

const AvCodecCalls* Loaded()
{
    // The language runs this initialiser once and lets other threads wait for it. A failure is not
    // tried again.
    static const AvCodecCalls* const loaded = [] {
        static AvCodecCalls calls;
        std::string why;
        if (Load(calls, why))
            return static_cast<const AvCodecCalls*>(&calls);
        LogMediaNote(std::string(kCodecLibrary) + ": " + why + "; H.264 video decodes through OpenH264");
        return static_cast<const AvCodecCalls*>(nullptr);
    }();
    return loaded;
}
}  // namespace

const AvCodecCalls* AvCodec()
{
    // Checked first, so nothing is loaded while the switch is on. A table handed out earlier goes
    // on working.
    if (g_TurnedOff.load(std::memory_order_acquire))
        return nullptr;
    return Loaded();
}

void TurnOffAvCodec(bool off) { g_TurnedOff.store(off, std::memory_order_release); }
}  // namespace media
