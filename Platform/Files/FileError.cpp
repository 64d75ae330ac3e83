/*
 * Turns a failed step and an error number into one readable line: StepText supplies the words
 * before the path, SystemErrorText the reason after it.
 */
#include "Platform/Files/FileError.h"

#include <cstring>

namespace files
{
namespace
{
const char* StepText(FileStep step)
{
    switch (step)
    {
    case FileStep::None: return "no failure with";
    case FileStep::Open: return "cannot open";
    case FileStep::Write: return "cannot write";
    case FileStep::Flush: return "cannot write";
    case FileStep::Sync: return "cannot sync";
    case FileStep::Close: return "cannot close";
    case FileStep::Publish: return "cannot put in place";
    case FileStep::SyncFolder: return "cannot sync the folder of";
    case FileStep::Lock: return "cannot lock";
    case FileStep::Backup: return "cannot keep the backup of";
    case FileStep::SetAside: return "cannot set aside";
    }
    // Reached only by a value outside the enumeration. With no default label, the compiler can
    // warn when a new step has no text.
    return "cannot use";
}
}  // namespace

std::string FileError::Describe(const std::string& path) const
{
    // Lock with EWOULDBLOCK on /a/b reads "cannot lock /a/b: Resource temporarily unavailable".
    return std::string(StepText(step)) + " " + path + ": " + SystemErrorText(error);
}

std::string SystemErrorText(int error)
{
    char buffer[256];
    // The GNU form returns the text, in the buffer or a static one.
    return strerror_r(error, buffer, sizeof(buffer));
}
}  // namespace files
