#pragma once
// The kit's user file callbacks over a web request's partial data: the file name handed to the kit
// is the request itself. They run on whatever thread the kit reads on and take the request's
// partial-data lock around every access, releasing it on every path. While no byte has arrived, or
// while the download reports no progress yet, open answers not ready (54) so the kit tries again;
// the expected size is the bytes arrived divided by the progress, or the bytes arrived once the
// download has finished.

#include "Platform/Audio/AudioKitTypes.h"

namespace audioclipwebfile
{
audiokit::Result Open(const char* name, unsigned* fileSize, void** handle, void** userData);
audiokit::Result Close(void* handle, void* userData);
audiokit::Result Read(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void* userData);
audiokit::Result Seek(void* handle, unsigned position, void* userData);

// Sets the four callbacks on a create-info record.
void Install(audiokit::CreateSoundInfo& info);
}  // namespace audioclipwebfile
