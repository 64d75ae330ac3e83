#include "Platform/Managed/IO/IOLibrary.h"

#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/IO/MemoryStream.h"
#include "Platform/Managed/IO/Path.h"

namespace managed {

void RegisterIOLibrary() {
    Path::StaticClass();
    File::StaticClass();
    Directory::StaticClass();
    MemoryStream::StaticClass();
    ClassOf<SeekOrigin>();
}

}  // namespace managed
