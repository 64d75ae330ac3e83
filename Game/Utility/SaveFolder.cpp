/*
 * Tests for the folder before creating it, so a call for an existing folder changes nothing, and
 * returns without effect for a null or empty path.
 */
#include "Game/Utility/SaveFolder.h"

#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/IO/Path.h"

namespace Game
{
void MakeSaveFolderOf(const managed::Ref<managed::String>& path)
{
    if (path.IsNull() || path->get_Length() == 0)
        return;
    const managed::Ref<managed::String> folder = managed::Path::GetDirectoryName(path);
    if (folder && folder->get_Length() > 0 && !managed::Directory::Exists(folder))
        managed::Directory::CreateDirectory(folder);
}
}  // namespace Game
