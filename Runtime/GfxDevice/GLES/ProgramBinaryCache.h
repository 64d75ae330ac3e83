#pragma once
// Linked programs kept as GL binaries in files under the temporary cache
// folder: a later build of the same program hands the stored binary to the GL
// instead of compiling. An entry file holds the binary format (uint32, native
// byte order) and then the binary. Every failure falls back silently to
// building from source.

#include <cstdint>
#include <string>

struct DeviceCaps;

// Run once per context by the capability set-up; builds the folder path and
// creates the folder when missing. False when the GL cannot hand out binaries.
bool EnableProgramBinaryCache(const DeviceCaps& caps);
// The folder path, ending in a slash; empty before the cache was enabled.
const std::string& GetProgramBinaryCacheFolder();

// One name per build: both texts as compiled plus the renderer and version strings.
std::string MakeProgramBinaryEntryName(const std::string& vertexText, const std::string& fragmentText,
                                       const DeviceCaps& caps);

// Gives the entry's binary to the program; true when the GL then reports it
// linked. Attributes must be bound before. A missing, short or rejected entry is false.
bool LoadProgramBinary(uint32_t program, const std::string& entryName);
// Writes the linked program's binary to a temporary file and renames it into place.
void StoreProgramBinary(uint32_t program, const std::string& entryName);
