/*
 * Keeps typed values by key in memory and saves them as one XML file, optionally encrypted behind
 * a digest, which several running instances may share. Setters change `entries` and note in
 * `changes` what a key held at the last load or save. Save takes the lock, reads the file again,
 * applies the noted changes to it, replaces it and adopts the merged result. Load takes the first
 * candidate that reads and forgets the changes. NoteChange therefore has to run before an entry is
 * altered, and changes may be forgotten only once `entries` matches what was read or written.
 */
#include "Game/Utility/SaveFileStore.h"

#include <filesystem>
#include <memory>
#include <type_traits>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SaveFolder.h"
#include "Platform/Files/ReplaceKeepingBackup.h"
#include "Platform/Files/SetAside.h"
#include "Platform/Files/StaleTemporaries.h"
#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/IO/MemoryStream.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/Managed/Xml/XmlDocument.h"
#include "Platform/Managed/Xml/XmlWriter.h"

MANAGED_REGISTER(Game::SaveFileStore, Game::kGameImage, "", "SaveFileStore")
{
    builder.Sealed();
    MANAGED_FIELD(path).Private();
    MANAGED_FIELD(encrypted).Private();
    MANAGED_FIELD(entries).Private();
    MANAGED_FIELD(dirty).Private();
    MANAGED_FIELD(cipher).Private();
    MANAGED_NATIVE_FIELD(changes);
    MANAGED_NATIVE_FIELD(cleared);
    MANAGED_NATIVE_FIELD(saveNotice);
    MANAGED_METHOD(SetInt);
    MANAGED_METHOD(SetFloat);
    MANAGED_METHOD(SetBool);
    MANAGED_METHOD(SetString);
    MANAGED_METHOD(SetValue);
    MANAGED_METHOD(GetInt);
    MANAGED_METHOD(GetFloat);
    MANAGED_METHOD(GetBool);
    MANAGED_METHOD(GetString);
    MANAGED_METHOD(AddInt);
    MANAGED_METHOD(HasKey);
    MANAGED_METHOD(DeleteKey);
    MANAGED_METHOD(DeleteAll);
    MANAGED_METHOD(Save);
    MANAGED_METHOD(Load);
    MANAGED_METHOD(MakeBackupCopy);
    MANAGED_METHOD(IsDirty);
    MANAGED_METHOD(get_Path);
    MANAGED_METHOD(set_Path);
}

namespace Game
{
using managed::ByteArray;
using managed::Ref;
using managed::String;

namespace
{
// The texts of the file. Readers accept exactly the type tags the writer produces.
const char* const kRootName = "data";
const char* const kKeyAttribute = "key";
const char* const kValueAttribute = "value";
// These tags are part of the file format: an element with a tag that ParsedValue does not know is
// skipped, so renaming one drops the values of that type from files already written.
const char* const kIntTag = "Int32";
const char* const kFloatTag = "Single";
const char* const kBoolTag = "Boolean";
const char* const kStringTag = "String";
const char* const kIndent = "\t";
// Each suffix is appended to the whole path. The lock is held through a save, the backup is kept
// by the replacing write, the copy is made by MakeBackupCopy, and the last one marks files that
// did not read.
const char* const kLockSuffix = ".lock";
const char* const kBackupSuffix = ".bak";
const char* const kCopySuffix = ".copy";
const char* const kUnreadableSuffix = ".unreadable";

Ref<String> Text(const char* text) { return String::FromUtf8(text); }
Ref<String> WithSuffix(const Ref<String>& path, const char* suffix) { return path + Text(suffix); }

// The file's names as script strings, made once.
struct FileNames
{
    Ref<String> root = Text(kRootName);
    Ref<String> key = Text(kKeyAttribute);
    Ref<String> value = Text(kValueAttribute);
    Ref<String> intTag = Text(kIntTag);
    Ref<String> floatTag = Text(kFloatTag);
    Ref<String> boolTag = Text(kBoolTag);
    Ref<String> stringTag = Text(kStringTag);
};

const FileNames& Names()
{
    // Made on the first call and not during static initialisation, so no script string is created
    // before it is needed.
    static const FileNames s_Names;
    return s_Names;
}

// The tag and the text an entry's value is written with; a null string is written empty.
std::pair<Ref<String>, Ref<String>> TaggedText(const Ref<managed::Object>& value)
{
    const FileNames& names = Names();
    // The null does not survive a round trip: the entry reads back as an empty string.
    if (value.IsNull())
        return {names.stringTag, String::Empty()};
    managed::Class* klass = value->GetClass();
    if (klass == managed::ClassOf<int32_t>())
        return {names.intTag, managed::Int32::ToString(managed::Unbox<int32_t>(value.Get()))};
    if (klass == managed::ClassOf<float>())
        return {names.floatTag, managed::Single::ToString(managed::Unbox<float>(value.Get()))};
    if (klass == managed::ClassOf<bool>())
        return {names.boolTag, managed::Boolean::ToString(managed::Unbox<bool>(value.Get()))};
    if (Ref<String> text = managed::As<String>(value))
        return {names.stringTag, text};
    // SetValue accepts any object, so a wrong type first shows here. The exception leaves Save
    // before the file is replaced, and the noted changes are kept.
    managed::Throw<managed::InvalidOperationException>("A save file entry holds a value of type '" + klass->GetFullName() +
                                                       "', which the file cannot hold.");
}

// The value an element stands for; null (the element is skipped) when its tag is unknown or its
// text does not parse.
Ref<managed::Object> ParsedValue(const Ref<String>& tag, const Ref<String>& text)
{
    const FileNames& names = Names();
    const std::u16string_view name = tag->View();
    if (name == names.intTag->View())
    {
        // The text has to parse as the tag's own type: an Int32 element with the value "1.5" gives
        // null and is left out, while the elements around it are still read.
        int32_t value = 0;
        return managed::Int32::TryParse(text, value) ? managed::Box(value) : nullptr;
    }
    if (name == names.floatTag->View())
    {
        float value = 0;
        return managed::Single::TryParse(text, value) ? managed::Box(value) : nullptr;
    }
    if (name == names.boolTag->View())
    {
        bool value = false;
        return managed::Boolean::TryParse(text, value) ? managed::Box(value) : nullptr;
    }
    if (name == names.stringTag->View())
        return text;
    return nullptr;
}

Ref<ByteArray> Concatenate(const Ref<ByteArray>& first, const Ref<ByteArray>& second)
{
    std::string bytes(managed::BytesOf(first));
    bytes.append(managed::BytesOf(second));
    return managed::NewByteArray(bytes);
}

// The number a counter's term stands for: a missing key is 0; false for a value of another type.
template <class T>
bool CounterTerm(bool present, const Ref<managed::Object>& value, T& number)
{
    // A missing key succeeds with 0, so a counter that only one side has yet still adds up. A key
    // that holds null is not missing and fails.
    number = T{};
    if (!present)
        return true;
    if (value.IsNull() || value->GetClass() != managed::ClassOf<T>())
        return false;
    number = managed::Unbox<T>(value.Get());
    return true;
}

// The sum of a counter's terms: within the bounds of its last AddInt, else wrapping at 32 bits as
// the adds themselves.
int32_t IntCounterSum(int32_t theirs, int32_t base, int32_t mine, const SaveFileStore::Change& change)
{
    // The arithmetic is unsigned because overflow of signed integers is undefined in C++, while
    // unsigned wraps.
    if (!change.bounded)
        return static_cast<int32_t>(static_cast<uint32_t>(theirs) + static_cast<uint32_t>(mine) - static_cast<uint32_t>(base));
    // With 7 in the file, 5 at the last load and 8 now, the sum is 7 + (8 - 5) = 10, and a max of
    // 9 makes it 9. The 64 bits keep a large sum from wrapping before it meets the bounds:
    // 2000000000 + 500000000 is cut to max and does not turn negative.
    const int64_t sum = int64_t{theirs} + (int64_t{mine} - int64_t{base});
    // The lower bound first, as AddInt tests it.
    return static_cast<int32_t>(sum < change.min ? change.min : (sum > change.max ? change.max : sum));
}

template <class T>
Ref<managed::Object> TypedCounterSum(bool onDisk, const Ref<managed::Object>& disk, const SaveFileStore::Change& change,
                                     const Ref<managed::Object>& now)
{
    T theirs, base, mine;
    // The three terms must share the type of the current value. If the key held a string at the
    // last load and is an integer counter now, there is no difference to add, and null tells the
    // merge to keep this store's value.
    if (!CounterTerm(onDisk, disk, theirs) || !CounterTerm(change.hadValue, change.before, base) ||
        !CounterTerm(true, now, mine))
        return nullptr;
    // Only integers have bounds. A float counter is the plain sum: 1.5 in the file, 1.0 before and
    // 1.25 now give 1.75.
    if constexpr (std::is_same_v<T, int32_t>)
        return managed::Box(IntCounterSum(theirs, base, mine, change));
    else
        return managed::Box(theirs + (mine - base));
}

// The file's value of a counter plus this store's change to it since the last load or save; null
// when one of them is no number of the counter's type (this store's value then wins whole).
Ref<managed::Object> CounterSum(bool onDisk, const Ref<managed::Object>& disk, const SaveFileStore::Change& change,
                                const Ref<managed::Object>& now)
{
    if (now.IsNull())
        return nullptr;
    // The type of the value held now decides which sum is tried; a bool or a string has none.
    if (now->GetClass() == managed::ClassOf<int32_t>())
        return TypedCounterSum<int32_t>(onDisk, disk, change, now);
    if (now->GetClass() == managed::ClassOf<float>())
        return TypedCounterSum<float>(onDisk, disk, change, now);
    return nullptr;
}

// Moves a file that did not read out of the way of later saves; one that cannot be moved stays.
void SetAside(const Ref<String>& candidate)
{
    std::string keptAs;
    files::FileError error;
    files::SetAside(candidate->ToUtf8(), kUnreadableSuffix, keptAs, error);
}
}  // namespace

// The path parameter is moved into the member of the same name, so the notice reads it through
// `this->path`; the member has to be declared before `saveNotice` for that. The cipher is made for
// plain files too, so a null password throws even when `encrypted` is false. The key is not
// derived until something is encrypted or decrypted.
SaveFileStore::SaveFileStore(Ref<String> path, bool encrypted, const Ref<String>& password)
    : path(std::move(path)), encrypted(encrypted), entries(managed::New<Entries>()),
      cipher(managed::New<SaveFileCipher>(password)),
      saveNotice("the save file " + std::filesystem::path(this->path ? this->path->ToUtf8() : std::string()).filename().string())
{
}

void SaveFileStore::SetInt(Ref<String> key, int32_t value) { SetValue(std::move(key), managed::Box(value)); }
void SaveFileStore::SetFloat(Ref<String> key, float value) { SetValue(std::move(key), managed::Box(value)); }
void SaveFileStore::SetBool(Ref<String> key, bool value) { SetValue(std::move(key), managed::Box(value)); }
void SaveFileStore::SetString(Ref<String> key, Ref<String> value) { SetValue(std::move(key), std::move(value)); }

void SaveFileStore::SetValue(Ref<String> key, Ref<managed::Object> value)
{
    // Runs before the entry is overwritten, since it reads the old value out of `entries`.
    NoteChange(key);
    entries->set_Item(std::move(key), std::move(value));
    dirty = true;
}

void SaveFileStore::SetIntCounter(Ref<String> key, int32_t value)
{
    // The value is set first because NoteChange, called on the way, clears the counter mark that
    // the next line sets.
    SetInt(key, value);
    MarkCounter(key);
}

void SaveFileStore::SetFloatCounter(Ref<String> key, float value)
{
    SetFloat(key, value);
    MarkCounter(key);
}

void SaveFileStore::NoteChange(const Ref<String>& key)
{
    if (key.IsNull())
        return;
    // try_emplace inserts only for the first change of a key since the last load or save, so
    // `before` keeps the value from then. A counter loaded as 5 and set to 6 and then 8 still has
    // 5 as its base, and the merge adds 3.
    auto [change, first] = changes.try_emplace(std::u16string(key->View()));
    if (first)
        change->second.hadValue = entries->TryGetValue(key, change->second.before);
    // Each change starts as a plain one: setting a value directly after counting makes that value
    // win whole in the merge. Callers that count set the marks again afterwards.
    change->second.counter = false;
    change->second.bounded = false;
}

void SaveFileStore::MarkCounter(const Ref<String>& key)
{
    if (!key.IsNull())
        changes[std::u16string(key->View())].counter = true;
}

int32_t SaveFileStore::GetInt(Ref<String> key, int32_t fallback) { return Get<int32_t>(key, fallback); }
float SaveFileStore::GetFloat(Ref<String> key, float fallback) { return Get<float>(key, fallback); }
bool SaveFileStore::GetBool(Ref<String> key, bool fallback) { return Get<bool>(key, fallback); }
Ref<String> SaveFileStore::GetString(Ref<String> key, Ref<String> fallback) { return Get<Ref<String>>(key, fallback); }

int32_t SaveFileStore::AddInt(Ref<String> key, int32_t delta, int32_t min, int32_t max)
{
    // A missing key counts as 0, so the sum is the delta itself, and it is clamped like any other.
    int32_t value = delta;
    Ref<managed::Object> stored;
    if (entries->TryGetValue(key, stored))
    {
        if (stored.IsNull())
            managed::Throw<managed::InvalidCastException>("Specified cast is not valid.");
        // The add wraps at 32 bits, and the bounds apply to the wrapped result.
        value = static_cast<int32_t>(static_cast<uint32_t>(managed::Unbox<int32_t>(stored.Get())) +
                                     static_cast<uint32_t>(delta));
    }
    // The clamped value is what counts as the change. With 95 stored, a delta of 10 and a max of
    // 100, the counter has moved by 5, and that 5 is what a save adds to the file's number.
    const int32_t clamped = value < min ? min : (value > max ? max : value);
    SetIntCounter(key, clamped);
    if (!key.IsNull())
    {
        // The bounds are stored after SetIntCounter, whose NoteChange resets them. The merge needs
        // them again, because the file's number plus this change may lie outside them.
        Change& change = changes[std::u16string(key->View())];
        change.bounded = true;
        change.min = min;
        change.max = max;
    }
    return clamped;
}

bool SaveFileStore::HasKey(Ref<String> key) { return entries->ContainsKey(key); }

void SaveFileStore::DeleteKey(Ref<String> key)
{
    // The key is noted even if it is not held here. The merge finds the change without an entry
    // and removes the key from what the file holds.
    NoteChange(key);
    entries->Remove(key);
    dirty = true;
}

void SaveFileStore::DeleteAll()
{
    entries->Clear();
    // The single changes have no meaning once everything is gone; `cleared` makes the merge start
    // from nothing, so entries that another instance wrote go too. Keys set after this are noted
    // afresh, with no earlier value.
    changes.clear();
    cleared = true;
    dirty = true;
}

void SaveFileStore::ForgetChanges()
{
    // To be called only when `entries` has just been read from a file or written to one, because
    // it is the base that later changes are measured from.
    changes.clear();
    cleared = false;
}

Ref<ByteArray> SaveFileStore::WriteDocument(const Ref<Entries>& written)
{
    Ref<managed::MemoryStream> stream = managed::New<managed::MemoryStream>();
    Ref<managed::XmlWriterSettings> settings = managed::New<managed::XmlWriterSettings>();
    settings->set_Indent(true);
    settings->set_IndentChars(Text(kIndent));
    Ref<managed::XmlWriter> writer = managed::XmlWriter::Create(stream, settings);
    const FileNames& names = Names();
    writer->WriteStartDocument();
    writer->WriteStartElement(names.root);
    for (const auto& [key, value] : *written)
    {
        // An entry "coins" holding 12 becomes an element named Int32 with the attributes key =
        // "coins" and value = "12".
        auto [tag, text] = TaggedText(value);
        writer->WriteStartElement(tag);
        writer->WriteAttributeString(names.key, key);
        writer->WriteAttributeString(names.value, text);
        writer->WriteEndElement();
    }
    writer->WriteEndElement();
    writer->WriteEndDocument();
    // The writer may still buffer text, so it is flushed before the stream's bytes are taken.
    writer->Flush();
    return stream->ToArray();
}

bool SaveFileStore::Save()
{
    // Declared outside the try so that the lock is held until Save returns. Reading, merging and
    // replacing then form one step for every instance that takes the lock, and none loses a change
    // made in between.
    std::unique_ptr<managed::FileLock> lock;
    try
    {
        MakeSaveFolderOf(path);
        lock = std::make_unique<managed::FileLock>(WithSuffix(path, kLockSuffix));
    }
    catch (const managed::ManagedException& failure)
    {
        // Without the folder or the lock nothing is written; entries, changes and the dirty flag
        // stay for the next attempt.
        saveNotice.Failed(failure);
        return false;
    }
    Ref<Entries> merged = MergedWithFile();
    Ref<ByteArray> bytes = WriteDocument(merged);
    if (encrypted)
    {
        Ref<ByteArray> cipherText = cipher->Encrypt(bytes);
        // The digest covers the cipher text and not the plain text, so a reader can check it
        // before decrypting. ReadFileBytes expects it in the first kDigestSize bytes.
        bytes = Concatenate(SaveFileCipher::ComputeDigest(cipherText), cipherText);
    }
    if (!WriteFileSafely(bytes))
        return false;
    // Only after the write has gone through: had it failed, the changes would still be needed for
    // the next merge. From here on the store also sees the entries that other instances saved.
    entries = merged;
    ForgetChanges();
    return true;
}

Ref<SaveFileStore::Entries> SaveFileStore::MergedWithFile()
{
    // With no file there is nothing to merge, and all entries are written, changed or not.
    if (!managed::File::Exists(path))
        return entries;
    Ref<Entries> onDisk = ReadCandidate(path);
    if (onDisk.IsNull())
    {
        // Another instance may have left nothing readable: it goes out of the way, and this store's
        // entries are the file.
        SetAside(path);
        return entries;
    }
    // The merge is built on what was just read and not in `entries`, so a failed write leaves this
    // store as it was. A key without a noted change takes the file's value: with A=1 and B=5 in
    // the file and only A set to 3 here, the result is A=3 and B=5.
    Ref<Entries> merged = cleared ? managed::New<Entries>() : onDisk;
    for (const auto& [name, change] : changes)
    {
        Ref<String> key = String::New(name);
        Ref<managed::Object> value;
        // A noted key that is no longer held was deleted here.
        if (!entries->TryGetValue(key, value))
        {
            merged->Remove(key);
            continue;
        }
        if (change.counter)
        {
            Ref<managed::Object> theirs;
            const bool theyHaveIt = merged->TryGetValue(key, theirs);
            // Without a sum `value` stays this store's own. With one, both instances' counting is
            // kept: 5 at the load, 8 here and 7 in the file give 10.
            if (Ref<managed::Object> sum = CounterSum(theyHaveIt, theirs, change, value))
                value = sum;
        }
        merged->set_Item(key, value);
    }
    return merged;
}

bool SaveFileStore::WriteFileSafely(const Ref<ByteArray>& bytes)
{
    files::AtomicFileOptions options;
    // The owner may read and write the file, everyone else may only read it.
    options.mode = 0644;
    files::FileError error;
    const std::string_view written = managed::BytesOf(bytes);
    if (!files::ReplaceFileKeepingBackup(path->ToUtf8(), written.data(), written.size(),
                                         WithSuffix(path, kBackupSuffix)->ToUtf8(), error, options))
    {
        saveNotice.Failed(error.Describe(path->ToUtf8()));
        return false;
    }
    saveNotice.Saved();
    // Cleared only on success, so a failed save still shows as unsaved.
    dirty = false;
    return true;
}

void SaveFileStore::Load()
{
    std::unique_ptr<managed::FileLock> lock;
    try
    {
        lock = std::make_unique<managed::FileLock>(WithSuffix(path, kLockSuffix));
    }
    catch (const managed::ManagedException&)
    {
        // Read all the same; only setting aside and clearing need the lock.
    }
    if (lock)
        RemoveStaleTemporaries();
    // The first candidate that reads wins, with the backup tried before the copy. If none does,
    // entries, changes and the dirty flag stay as they were.
    for (const char* suffix : {"", kBackupSuffix, kCopySuffix})
    {
        Ref<String> candidate = WithSuffix(path, suffix);
        if (!managed::File::Exists(candidate))
            continue;
        if (Ref<Entries> read = ReadCandidate(candidate))
        {
            entries = read;
            ForgetChanges();
            // Loaded entries count as unsaved whichever candidate they came from, so those
            // recovered from a backup get written to the main path by the next save.
            dirty = true;
            return;
        }
        if (lock)
            SetAside(candidate);
    }
}

void SaveFileStore::RemoveStaleTemporaries()
{
    // Only the names a save writes: its own temporary file and the backup's second name.
    if (path.IsNull() || path->get_Length() == 0)
        return;
    // Load calls this only while it holds the lock. Saves write their temporaries under the same
    // lock, so none is in use by a running save.
    files::RemoveStaleTemporaries(path->ToUtf8());
    files::RemoveStaleTemporaries(WithSuffix(path, kBackupSuffix)->ToUtf8());
}

Ref<SaveFileStore::Entries> SaveFileStore::ReadCandidate(const Ref<String>& candidate)
{
    try
    {
        // The size is tested before reading, so an oversized file is not brought into memory. A
        // file of exactly kMaxFileSize is still read.
        if (managed::New<managed::FileInfo>(candidate)->get_Length() > kMaxFileSize)
            return nullptr;
        return ReadFileBytes(managed::File::ReadAllBytes(candidate));
    }
    catch (const managed::ManagedException&)
    {
        return nullptr;
    }
}

Ref<SaveFileStore::Entries> SaveFileStore::ReadFileBytes(const Ref<ByteArray>& bytes)
{
    try
    {
        Ref<ByteArray> document = bytes;
        if (encrypted)
        {
            const int32_t length = bytes->GetLength();
            // Without this test the count passed to the digest below would be negative.
            if (length < SaveFileCipher::kDigestSize)
                managed::Throw<managed::IOException>("The save file is too short.");
            // Covers the bytes after the stored digest: in a file of 84 bytes, the 64 from offset
            // 20 on. Damage is found here, before the cipher or the XML reader sees the data.
            Ref<ByteArray> digest = SaveFileCipher::ComputeDigest(bytes, SaveFileCipher::kDigestSize,
                                                                 length - SaveFileCipher::kDigestSize);
            for (int32_t i = 0; i < SaveFileCipher::kDigestSize; ++i)
                if (digest->Data()[i] != bytes->Data()[i])
                    managed::Throw<managed::IOException>("The save file does not match its digest.");
            document = cipher->Decrypt(bytes, SaveFileCipher::kDigestSize);
        }
        Ref<managed::XmlDocument> xml = managed::New<managed::XmlDocument>();
        xml->Load(document);
        const FileNames& names = Names();
        Ref<managed::XmlElement> root = xml->get_DocumentElement();
        // A document with another root is not a save file and is refused whole.
        if (root.IsNull() || root->get_Name()->View() != names.root->View())
            return nullptr;
        Ref<Entries> read = managed::New<Entries>();
        const Ref<String>& keyName = names.key;
        const Ref<String>& valueName = names.value;
        Ref<managed::Array<Ref<managed::XmlElement>>> elements = root->GetChildElements();
        for (const Ref<managed::XmlElement>& element : *elements)
        {
            // A missing attribute refuses the whole file, so Load goes on to the next candidate,
            // while a value that does not parse costs only its own element.
            if (!element->HasAttribute(keyName) || !element->HasAttribute(valueName))
                return nullptr;
            if (Ref<managed::Object> value = ParsedValue(element->get_Name(), element->GetAttribute(valueName)))
                read->set_Item(element->GetAttribute(keyName), value);
        }
        return read;
    }
    catch (const managed::ManagedException&)
    {
        // A bad digest, a failed decryption and malformed XML all end as null, which callers treat
        // as an unreadable file.
        return nullptr;
    }
}

void SaveFileStore::MakeBackupCopy()
{
    try
    {
        Ref<managed::FileInfo> file = managed::New<managed::FileInfo>(path);
        // An empty file is not copied, since the copy replaces the earlier one and would leave
        // Load without its last candidate. A failure is ignored: the copy is an extra, and the
        // save file itself is not touched.
        if (file->get_Exists() && file->get_Length() >= 1)
            managed::File::Copy(path, WithSuffix(path, kCopySuffix), true);
    }
    catch (const managed::ManagedException&)
    {
    }
}
}  // namespace Game
