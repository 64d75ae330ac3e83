/*
 * Registers the text library first, then lists the classes for paths, files and streams. The list
 * is a function-local static, so this happens on the first call and later calls return the same
 * vector.
 */
#include "Platform/Managed/IO/IOLibrary.h"

#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/IO/MemoryStream.h"
#include "Platform/Managed/IO/Path.h"
#include "Platform/Managed/Text/TextLibrary.h"

namespace managed {

const std::vector<Class*>& RegisterIOLibrary() {
    static const std::vector<Class*> s_Classes = [] {
        RegisterTextLibrary();
        return std::vector<Class*>{
            Path::StaticClass(),   File::StaticClass(),         FileInfo::StaticClass(),     Directory::StaticClass(),
            Stream::StaticClass(), MemoryStream::StaticClass(), ClassOf<SeekOrigin>(),
        };
    }();
    return s_Classes;
}

}  // namespace managed
