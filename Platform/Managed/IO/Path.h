#pragma once
// System.IO.Path on this platform: '/' separates directories (a '\\' is read as one too).
// Null arguments throw ArgumentNullException, a NUL character ArgumentException.
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace managed {

class Path final : public Object {
    MANAGED_CLASS(Path, Object)
public:
    static constexpr char16_t DirectorySeparatorChar = u'/';

    // b alone when b is rooted; otherwise a and b with one separator between them.
    static Ref<String> Combine(const Ref<String>& a, const Ref<String>& b);
    static Ref<String> Combine(const Ref<String>& a, const Ref<String>& b, const Ref<String>& c);
    static Ref<String> GetFileName(const Ref<String>& path);
    static Ref<String> GetFileNameWithoutExtension(const Ref<String>& path);
    // ".txt"; empty when the name has no extension (or ends in a point).
    static Ref<String> GetExtension(const Ref<String>& path);
    static bool HasExtension(const Ref<String>& path);
    // A null extension removes it; ".png" and "png" both give "name.png".
    static Ref<String> ChangeExtension(const Ref<String>& path, const Ref<String>& extension);
    // The part before the last separator: "" for a bare name, null for the root itself.
    static Ref<String> GetDirectoryName(const Ref<String>& path);
    static bool IsPathRooted(const Ref<String>& path);
    static Ref<String> GetFullPath(const Ref<String>& path);
    static Ref<String> GetTempPath();
    // Eight letters or digits, a point and three more, from the system's random source: a name no
    // other caller is given.
    static Ref<String> GetRandomFileName();
};

}  // namespace managed
