/*
 * Splits, joins and rewrites paths as UTF-16 text, without asking the system about them except
 * where GetFullPath needs the current folder. A path argument goes through Checked, which rejects
 * null and NUL and hands back a view into the caller's string. The helpers cut that view by index,
 * and String::New turns the chosen piece into a new string. Methods that let null through test for
 * it before they call Checked, so that order decides between a quiet result and an exception.
 */
#include "Platform/Managed/IO/Path.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Utf.h"

MANAGED_REGISTER(managed::Path, ::managed::kCorlibImageName, "System.IO", "Path")
{
    using S = const ::managed::Ref<::managed::String>&;
    using R = ::managed::Ref<::managed::String>;
    builder.Abstract().Sealed();
    // Combine is overloaded, so the cast to an exact signature picks the function each entry
    // binds. The macro below takes a bare name and serves the methods that have one form.
    builder.Method<static_cast<R (*)(S, S)>(&Self::Combine)>("Combine");
    builder.Method<static_cast<R (*)(S, S, S)>(&Self::Combine)>("Combine");
    MANAGED_METHOD(GetFileName);
    MANAGED_METHOD(GetFileNameWithoutExtension);
    MANAGED_METHOD(GetExtension);
    MANAGED_METHOD(HasExtension);
    MANAGED_METHOD(ChangeExtension);
    MANAGED_METHOD(GetDirectoryName);
    MANAGED_METHOD(IsPathRooted);
    MANAGED_METHOD(GetFullPath);
    MANAGED_METHOD(GetTempPath);
    MANAGED_METHOD(GetRandomFileName);
}

namespace managed {

namespace {
using View = std::u16string_view;

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// The view borrows the string's characters, so it holds only while the caller's Ref keeps the
// string alive. A NUL is refused because C file calls would take it as the end of the path.
View Checked(const Ref<String>& path, const char* name = "path") {
    if (path.IsNull()) Throw<ArgumentNullException>(std::string("Value cannot be null.\nParameter name: ") + name);
    if (path->View().find(u'\0') != View::npos) Throw<ArgumentException>("Illegal characters in path.");
    return path->View();
}

std::size_t LastSeparator(View path) {
    // The test runs before the decrement, so the unsigned index goes from size() - 1 down to 0 and
    // an empty path skips the loop.
    for (std::size_t i = path.size(); i-- > 0;)
        if (IsSeparator(path[i])) return i;
    return View::npos;
}

View FileNameOf(View path) {
    std::size_t separator = LastSeparator(path);
    return separator == View::npos ? path : path.substr(separator + 1);
}

// Where the extension's point sits in the file name part; npos when there is no extension.
std::size_t ExtensionStart(View path) {
    // In "dir.d/file" the name starts at 6 and the last point is at 3, so that point belongs to
    // the folder and is dropped.
    std::size_t nameStart = path.size() - FileNameOf(path).size();
    std::size_t point = path.rfind(u'.');
    if (point == View::npos || point < nameStart || point + 1 == path.size()) return View::npos;
    return point;
}
}  // namespace

Ref<String> Path::Combine(const Ref<String>& a, const Ref<String>& b) {
    View first = Checked(a, "path1"), second = Checked(b, "path2");
    // Tested first so that second.front() below has a character to read.
    if (second.empty()) return a;
    if (first.empty() || IsSeparator(second.front())) return b;
    std::u16string combined(first);
    if (!IsSeparator(combined.back())) combined += DirectorySeparatorChar;
    combined += second;
    return String::New(combined);
}

Ref<String> Path::Combine(const Ref<String>& a, const Ref<String>& b, const Ref<String>& c) { return Combine(Combine(a, b), c); }

Ref<String> Path::GetFileName(const Ref<String>& path) {
    if (path.IsNull()) return {};
    return String::New(FileNameOf(Checked(path)));
}

Ref<String> Path::GetFileNameWithoutExtension(const Ref<String>& path) {
    if (path.IsNull()) return {};
    View name = FileNameOf(Checked(path));
    // A closing point is cut here too: "trailing." gives "trailing", although GetExtension finds
    // no extension in it.
    std::size_t point = name.rfind(u'.');
    return String::New(point == View::npos ? name : name.substr(0, point));
}

Ref<String> Path::GetExtension(const Ref<String>& path) {
    if (path.IsNull()) return {};
    View view = Checked(path);
    std::size_t point = ExtensionStart(view);
    return String::New(point == View::npos ? View() : view.substr(point));
}

bool Path::HasExtension(const Ref<String>& path) { return !path.IsNull() && ExtensionStart(Checked(path)) != View::npos; }

Ref<String> Path::ChangeExtension(const Ref<String>& path, const Ref<String>& extension) {
    if (path.IsNull()) return {};
    View view = Checked(path);
    std::size_t nameStart = view.size() - FileNameOf(view).size();
    // A closing point counts here, unlike in ExtensionStart, so "name." with "png" gives
    // "name.png" and not "name..png".
    std::size_t point = view.rfind(u'.');
    std::u16string changed(point == View::npos || point < nameStart ? view : view.substr(0, point));
    if (!extension.IsNull()) {
        View added = extension->View();
        if (added.empty() || added.front() != u'.') changed += u'.';
        changed += added;
    }
    return String::New(changed);
}

Ref<String> Path::GetDirectoryName(const Ref<String>& path) {
    View view = Checked(path);
    if (view.empty()) Throw<ArgumentException>("The path is not of a legal form.");
    std::size_t separator = LastSeparator(view);
    if (separator == View::npos) return Ref<String>(String::Empty());
    if (separator + 1 == view.size() && view.find_first_not_of(u"/\\") == View::npos) return {};  // the root
    // Repeated separators go together: "a/b//c" is cut at 4 to "a/b/", then trimmed to "a/b".
    View directory = view.substr(0, separator);
    while (directory.size() > 1 && IsSeparator(directory.back())) directory.remove_suffix(1);
    // For "/top" nothing stands before the separator at 0, so the root is the directory.
    if (directory.empty()) directory = view.substr(0, 1);
    return String::New(directory);
}

bool Path::IsPathRooted(const Ref<String>& path) {
    if (path.IsNull()) return false;
    View view = Checked(path);
    return !view.empty() && IsSeparator(view.front());
}

Ref<String> Path::GetFullPath(const Ref<String>& path) {
    View view = Checked(path);
    if (view.empty()) Throw<ArgumentException>("The path is not of a legal form.");
    std::error_code error;
    // lexically_normal folds "." and ".." by text alone, so symbolic links are not followed.
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(Utf16ToUtf8(view)), error).lexically_normal();
    return String::FromUtf8(full.string());
}

Ref<String> Path::GetTempPath() {
    const char* directory = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, which also gives back() a character to read.
    std::string path = directory != nullptr && *directory != '\0' ? directory : "/tmp";
    if (path.back() != '/') path += '/';
    return String::FromUtf8(path);
}

Ref<String> Path::GetRandomFileName() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz012345";
    std::random_device source;
    std::string name;
    for (int i = 0; i < 11; ++i) {
        // The table has 32 entries, so % 32 reaches each one and favours none.
        if (i == 8) name += '.';
        name += kLetters[source() % 32];
    }
    return String::FromUtf8(name);
}

}  // namespace managed
