/*
 * Maps result codes to fixed English texts; the strings are literals, so callers may keep the
 * pointer and must not free it.
 */
#include "Platform/Audio/AudioKitTypes.h"

namespace audiokit
{
const char* ResultText(Result result)
{
    switch (result)
    {
    case kOk: return "No errors.";
    case kErrChannelAlloc: return "No free channel could be found for the sound.";
    case kErrCouldNotSeek: return "The audio data could not be positioned.";
    case kErrFileEof: return "The end of the audio data was reached.";
    case kErrFileNotFound: return "The audio file could not be found.";
    case kErrFileWrite: return "The audio output file could not be written.";
    case kErrFormat: return "Unsupported file or audio format.";
    case kErrInitialization: return "The audio system is not initialised.";
    case kErrInvalidHandle: return "The handle is stale or was never valid.";
    // This text ends in a space, which an exact comparison has to include.
    case kErrInvalidParam: return "An invalid parameter was passed to this function. ";
    case kErrMemory: return "Not enough memory for the audio data.";
    case kErrNotReady: return "The audio data is not ready yet.";
    case kErrOutputInit: return "The audio output could not be started.";
    case kErrUnsupported: return "The operation is not supported here.";
    default: break;
    }
    // Codes from 0 to 95 without a text of their own get the general failure below: 40 gives "The
    // audio operation failed.", while 96 and -1 give "Unknown error.".
    if (result < 0 || result > 95)
        return "Unknown error.";
    return "The audio operation failed.";
}
}  // namespace audiokit
