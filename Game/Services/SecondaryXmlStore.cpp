/*
 * Keeps a table of achievement progress in memory and mirrors it to one file. Open sets the path
 * and the file format, indexes the definitions, then loads the file or starts from zero entries;
 * until it has run, Save writes nothing. SetEntry changes the table and saves, and a save first
 * merges what the file holds, then writes the whole table. The second half turns the table into
 * bytes and back: XML, then cipher text with a digest in front, checked in the reverse order on
 * reading. Errors in the bytes travel as exceptions up to ReadFileBytes, which turns them into a
 * null table and a reason.
 */
#include "Game/Services/SecondaryXmlStore.h"

#include <algorithm>
#include <string>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/InstallationKey.h"
#include "Game/Services/MissingKeyException.h"
#include "Game/Utility/SaveFolder.h"
#include "Platform/Files/SetAside.h"
#include "Platform/Files/StaleTemporaries.h"
#include "Platform/Managed/Crypto/HashAlgorithm.h"
#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/IO/MemoryStream.h"
#include "Platform/Managed/IO/Path.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/Managed/Xml/XmlDocument.h"
#include "Platform/Managed/Xml/XmlWriter.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::AchievementProgress, Game::kGameImage, "", "AchievementProgress")
{
    MANAGED_FIELD(Percent);
    MANAGED_FIELD(Completed);
    MANAGED_FIELD(Announced);
}

MANAGED_REGISTER(Game::AchievementProgressFile, Game::kGameImage, "", "AchievementProgressFile")
{
    builder.Sealed();
    MANAGED_FIELD(Encrypted);
    MANAGED_FIELD(Cipher);
    MANAGED_FIELD(DigestKey).Private();
    MANAGED_METHOD(FileBytes);
}

MANAGED_REGISTER(Game::AchievementDefinition, Game::kGameImage, "", "AchievementDefinition")
{
    // The definitions are the store's scene data.
    builder.Serializable();
    MANAGED_FIELD(Id);
    MANAGED_FIELD(Entry);
    MANAGED_FIELD(IconName);
    MANAGED_FIELD(Threshold);
    MANAGED_FIELD(DebugThreshold);
}

MANAGED_REGISTER(Game::SecondaryXmlStore, Game::kGameImage, "", "SecondaryXmlStore")
{
    MANAGED_FIELD(DefinitionsIndexed).Private();
    MANAGED_FIELD(FilePath).Private();
    MANAGED_FIELD(Encrypted).Private();
    MANAGED_FIELD(Format).Private();
    MANAGED_FIELD(Progress).Private();
    MANAGED_FIELD(Definitions);
    MANAGED_FIELD(DefinitionsById).Private();
    MANAGED_FIELD(DigestKey).Private();
    MANAGED_NATIVE_FIELD(SaveNotice);
    MANAGED_METHOD(get_FilePath);
    MANAGED_METHOD(set_FilePath);
    MANAGED_METHOD(get_DefinitionsById);
    MANAGED_METHOD(SetEntry);
    MANAGED_METHOD(DictionaryLookupOrDefault);
    MANAGED_METHOD(GetProgressSnapshot);
    MANAGED_METHOD(GetThreshold);
    MANAGED_METHOD(IndexDefinitions);
    MANAGED_METHOD(Save);
    MANAGED_METHOD(Load);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnApplicationPause);
}

namespace Game
{
using managed::ByteArray;
using managed::Ref;
using managed::String;

namespace
{
Ref<String> XmlStoreText(const char* text) { return String::FromUtf8(text); }
}  // namespace

void SecondaryXmlStore::Construct()
{
    Progress = managed::New<ProgressTable>();
    Definitions = managed::New<DefinitionList>();
    DefinitionsById = managed::New<DefinitionTable>();
}

// The value goes into memory first, so a failed write does not lose it. The save then merges the
// file into the table: setting 30 percent while a readable file holds 50 leaves 50, and a
// completed or announced mark on disk comes back too.
void SecondaryXmlStore::SetEntry(Ref<String> id, AchievementProgress value)
{
    Progress->set_Item(std::move(id), value);
    SaveOrTell();
}

AchievementProgress SecondaryXmlStore::DictionaryLookupOrDefault(Ref<String> id)
{
    AchievementProgress value;
    // A null id counts as one never stored and does not reach the table.
    if (id && Progress->TryGetValue(id, value))
        return value;
    return AchievementProgress();
}

// Copies the percentages into a dictionary of its own, so later changes to the progress do not
// show in a snapshot already handed out.
Ref<SecondaryXmlStore::Snapshot> SecondaryXmlStore::GetProgressSnapshot()
{
    Ref<Snapshot> snapshot = managed::New<Snapshot>();
    for (const auto& [id, value] : *Progress)
        snapshot->set_Item(id, value.Percent);
    return snapshot;
}

int32_t SecondaryXmlStore::GetThreshold(Ref<String> id)
{
    // Lets thresholds be asked for before Open has built the index.
    if (!DefinitionsIndexed)
        IndexDefinitions();
    Ref<AchievementDefinition> definition;
    // A null id and an index entry without a definition end in the same exception as an unknown
    // id; the message names a null id as "null".
    if (!id || !DefinitionsById->TryGetValue(id, definition) || !definition)
        managed::Throw<MissingKeyException>(std::string(kMissingPrefix) + (id ? id->ToUtf8() : std::string("null")));
    double threshold = ZelvoEngine::Debug::get_isDebugBuild() ? definition->DebugThreshold : definition->Threshold;
    // The cast cuts toward zero: a threshold of 12.9 gives 12.
    return static_cast<int32_t>(threshold);
}

// Definitions that are null or have no id are left out, and of two with the same id the later one
// wins. The table is not cleared first, so a second run adds and replaces entries but removes
// none.
void SecondaryXmlStore::IndexDefinitions()
{
    for (const Ref<AchievementDefinition>& definition : *Definitions)
        if (definition && definition->Id)
            DefinitionsById->set_Item(definition->Id, definition);
    DefinitionsIndexed = true;
}

// Failures to open the file are caught here, those in its contents inside ReadFileBytes; either
// way the callers need only test for null.
Ref<SecondaryXmlStore::ProgressTable> SecondaryXmlStore::ReadFile(std::string& error, bool& olderForm)
{
    try
    {
        return Format->ReadFileBytes(managed::File::ReadAllBytes(FilePath), error, olderForm);
    }
    catch (const managed::ManagedException&)
    {
        error = "The file could not be opened.";
        return nullptr;
    }
}

void SecondaryXmlStore::MergeFromFile()
{
    if (!managed::File::Exists(FilePath))
        return;
    std::string error;
    bool olderForm = false;
    // The older form needs no attention here, as the save that follows writes the present form
    // anyway.
    Ref<ProgressTable> onDisk = ReadFile(error, olderForm);
    if (!onDisk)
        return;
    // Walks the file's table and changes only the one in memory, so the loop's own table stays
    // untouched. Entries that exist only in memory are kept as they are.
    for (const auto& [id, stored] : *onDisk)
    {
        AchievementProgress mine;
        if (!Progress->TryGetValue(id, mine))
        {
            Progress->set_Item(id, stored);
            continue;
        }
        // Each part is merged by itself: 40 percent not completed in memory and 25 percent
        // completed on disk give 40 percent completed.
        Progress->set_Item(id, AchievementProgress(std::max(mine.Percent, stored.Percent), mine.Completed || stored.Completed,
                                                   mine.Announced || stored.Announced));
    }
}

// Only managed exceptions become a notice; anything else thrown still reaches the caller. Save
// remains the variant for callers that handle the failure themselves.
void SecondaryXmlStore::SaveOrTell()
{
    try
    {
        Save();
        SaveNotice.Saved();
    }
    catch (const managed::ManagedException& failure)
    {
        SaveNotice.Failed(failure);
    }
}

void SecondaryXmlStore::Save()
{
    // Not opened yet: the entries wait in memory for the file.
    if (!Format || !FilePath)
        return;
    // Another copy of the game may share the file: under the lock beside it, what that copy wrote
    // is merged in first, so a save never drops its progress.
    MakeSaveFolderOf(FilePath);
    // The folder has to exist before this, since the lock file lies in it. The lock object lives
    // to the end of the function, so the read, the merge and the write all happen under it.
    managed::FileLock lock(FilePath + XmlStoreText(kLockSuffix));
    MergeFromFile();
    // Built after the merge, or the other copy's entries would be missing from the file.
    Ref<ByteArray> bytes = Format->FileBytes(Progress);
    // A temporary file of its own, synced and renamed into place.
    managed::File::WriteAllBytes(FilePath, bytes);
}

bool SecondaryXmlStore::Load()
{
    // An unopened store or a missing file returns without a log entry; the error below is for a
    // file that exists but does not read.
    if (!Format || !managed::File::Exists(FilePath))
        return false;
    std::string error;
    bool olderForm = false;
    Ref<ProgressTable> read = ReadFile(error, olderForm);
    if (!read)
    {
        ZelvoEngine::Debug::LogError(XmlStoreText("The achievement file '") + FilePath + XmlStoreText("' was not read: ") +
                                     String::FromUtf8(error));
        return false;
    }
    // A load replaces the table, where a save merges into it. This must come before the rewrite
    // below, which writes out Progress.
    Progress = read;
    if (olderForm)
        SaveOrTell();
    return true;
}

// Takes its ids from the index, so IndexDefinitions must have run; otherwise the table ends up
// empty.
void SecondaryXmlStore::SeedZeroEntries()
{
    Progress->Clear();
    for (const auto& [id, definition] : *DefinitionsById)
        Progress->set_Item(id, AchievementProgress());
}

// The order matters: Load and Save return early without Format, and the zero entries need the
// index.
void SecondaryXmlStore::Open(Ref<String> path)
{
    FilePath = std::move(path);
    Encrypted = true;
    // A key set beforehand is kept, so the installation's key is fetched only when there is none.
    if (!DigestKey)
        DigestKey = InstallationKey::Get(kKeyAccount);
    Format = managed::New<AchievementProgressFile>();
    Format->Encrypted = Encrypted;
    Format->Cipher = managed::New<SaveFileCipher>(GameConfig::Current()->AchievementsPassword);
    Format->DigestKey = DigestKey;
    IndexDefinitions();
    files::RemoveStaleTemporaries(FilePath->ToUtf8());
    if (Load())
        return;
    // Load returns false both for a missing file and for one that does not read; this test tells
    // them apart. Once the unreadable file is moved away, the save below finds nothing to merge
    // and writes plain zero entries.
    if (managed::File::Exists(FilePath))
    {
        // Kept beside the new file under a name of its own; while it cannot be, nothing replaces it.
        std::string keptAs;
        files::FileError error;
        if (!files::SetAside(FilePath->ToUtf8(), kUnreadableSuffix, keptAs, error))
            managed::Throw<managed::IOException>(error.Describe(FilePath->ToUtf8()));
    }
    SeedZeroEntries();
    SaveOrTell();
}

void SecondaryXmlStore::Awake()
{
    SetPersistentInstance();
    // kFileName begins with a slash, so joining the two texts gives a full path.
    Open(ZelvoEngine::Application::get_persistentDataPath() + XmlStoreText(kFileName));
}

void SecondaryXmlStore::OnApplicationPause(bool paused)
{
    // Writes on the way into the pause, when the system may end the game without further notice,
    // and not on the way back. It also retries entries that an earlier failed save left in memory.
    if (paused)
        SaveOrTell();
}

// ---- The file's bytes ----

namespace
{
// Writer and reader share these names, and existing files depend on them. With another root name
// those files would be refused; with another child name their entries would be skipped; with
// another percent name the value would count as absent.
const char* const kProgressRoot = "achievements";
const char* const kProgressChild = "achievement";
const char* const kIdAttribute = "id";
const char* const kPercentAttribute = "percent";
const char* const kCompletedAttribute = "completed";
const char* const kAnnouncedAttribute = "announced";
const char* const kProgressIndent = "  ";

Ref<String> ProgressFileText(const char* text) { return String::FromUtf8(text); }

// The strings are built from views that carry their length, so zero bytes inside the digest or
// cipher text do not cut them short.
Ref<ByteArray> JoinBytes(const Ref<ByteArray>& first, const Ref<ByteArray>& second)
{
    return managed::NewByteArray(std::string(managed::BytesOf(first)) + std::string(managed::BytesOf(second)));
}

Ref<String> BooleanText(bool value) { return ProgressFileText(value ? "True" : "False"); }

// False when absent; an error for a text that is not a boolean.
bool ReadBooleanAttribute(const Ref<managed::XmlElement>& element, const Ref<String>& name)
{
    if (!element->HasAttribute(name))
        return false;
    bool value = false;
    if (!managed::Boolean::TryParse(element->GetAttribute(name), value))
        managed::Throw<managed::FormatException>("The attribute '" + name->ToUtf8() + "' is not a boolean.");
    return value;
}
}  // namespace

// Covers the bytes from offset to the end. The writer passes bare cipher text with offset 0, the
// reader a whole file with the digest's length, so both cover the same bytes: with a 20-byte
// HMAC-SHA1 digest, a 120-byte file leaves 100. Without a key, a keyed request falls back to the
// unkeyed digest.
Ref<ByteArray> AchievementProgressFile::Digest(const Ref<ByteArray>& bytes, int32_t offset, bool keyed)
{
    int32_t count = bytes->GetLength() - offset;
    if (keyed && DigestKey)
        return managed::New<managed::HMACSHA1>(DigestKey)->ComputeHash(bytes, offset, count);
    return SaveFileCipher::ComputeDigest(bytes, offset, count);
}

Ref<ByteArray> AchievementProgressFile::FileBytes(const Ref<ProgressTable>& entries)
{
    Ref<managed::MemoryStream> stream = managed::New<managed::MemoryStream>();
    Ref<managed::XmlWriterSettings> settings = managed::New<managed::XmlWriterSettings>();
    settings->set_Indent(true);
    settings->set_IndentChars(ProgressFileText(kProgressIndent));
    Ref<managed::XmlWriter> writer = managed::XmlWriter::Create(stream, settings);
    writer->WriteStartDocument();
    writer->WriteStartElement(ProgressFileText(kProgressRoot));
    for (const auto& [id, value] : *entries)
    {
        writer->WriteStartElement(ProgressFileText(kProgressChild));
        writer->WriteAttributeString(ProgressFileText(kIdAttribute), id);
        writer->WriteAttributeString(ProgressFileText(kPercentAttribute), managed::Double::ToString(value.Percent));
        writer->WriteAttributeString(ProgressFileText(kCompletedAttribute), BooleanText(value.Completed));
        writer->WriteAttributeString(ProgressFileText(kAnnouncedAttribute), BooleanText(value.Announced));
        writer->WriteEndElement();
    }
    writer->WriteEndElement();
    writer->WriteEndDocument();
    // The writer may still hold text in its buffer; without the flush the array could lack the end
    // of the document.
    writer->Flush();
    Ref<ByteArray> document = stream->ToArray();
    if (!Encrypted)
        return document;
    Ref<ByteArray> cipherText = Cipher->Encrypt(document);
    // The digest is taken over the cipher text, not the XML, which lets the reader check a file
    // before deciphering it.
    return JoinBytes(Digest(cipherText, 0, true), cipherText);
}

// Reads all or nothing: one entry without an id, or with a percent or boolean that does not parse,
// throws and refuses the whole document.
Ref<AchievementProgressFile::ProgressTable> AchievementProgressFile::ParseDocument(const Ref<ByteArray>& document)
{
    Ref<managed::XmlDocument> xml = managed::New<managed::XmlDocument>();
    xml->Load(document);
    Ref<managed::XmlElement> root = xml->get_DocumentElement();
    if (!root || root->get_Name()->ToUtf8() != kProgressRoot)
        managed::Throw<managed::FormatException>(std::string("The root element is not '") + kProgressRoot + "'.");
    Ref<ProgressTable> read = managed::New<ProgressTable>();
    // The names once for the whole document: a file holds hundreds of entries.
    Ref<String> idName = ProgressFileText(kIdAttribute);
    Ref<String> percentName = ProgressFileText(kPercentAttribute);
    Ref<String> completedName = ProgressFileText(kCompletedAttribute);
    Ref<String> announcedName = ProgressFileText(kAnnouncedAttribute);
    Ref<String> childName = ProgressFileText(kProgressChild);
    Ref<managed::Array<Ref<managed::XmlElement>>> elements = root->GetChildElements();
    for (const Ref<managed::XmlElement>& element : *elements)
    {
        // Elements with other names are passed over, not treated as errors.
        if (element->get_Name()->View() != childName->View())
            continue;
        if (!element->HasAttribute(idName))
            managed::Throw<managed::FormatException>(std::string("An entry has no '") + kIdAttribute + "' attribute.");
        AchievementProgress value;
        // Only a percent that is present but not a number is an error; an absent one keeps the
        // default value.
        if (element->HasAttribute(percentName) &&
            !managed::Double::TryParse(element->GetAttribute(percentName), value.Percent))
            managed::Throw<managed::FormatException>(std::string("The attribute '") + kPercentAttribute +
                                                     "' is not a number.");
        value.Completed = ReadBooleanAttribute(element, completedName);
        value.Announced = ReadBooleanAttribute(element, announcedName);
        // If an id occurs twice, the later element replaces the earlier one.
        read->set_Item(element->GetAttribute(idName), value);
    }
    return read;
}

Ref<AchievementProgressFile::ProgressTable> AchievementProgressFile::ReadFileBytes(const Ref<ByteArray>& bytes, std::string& error,
                                                                       bool& olderForm)
{
    olderForm = false;
    try
    {
        Ref<ByteArray> document = bytes;
        if (Encrypted)
        {
            // A file of exactly the digest's length is refused too, as no cipher text would follow
            // the digest.
            if (bytes->GetLength() <= SaveFileCipher::kDigestSize)
                managed::Throw<managed::IOException>("The file is too short.");
            std::string_view stored = managed::BytesOf(bytes).substr(0, SaveFileCipher::kDigestSize);
            if (managed::BytesOf(Digest(bytes, SaveFileCipher::kDigestSize, true)) != stored)
            {
                // The second try, with the unkeyed digest, makes sense only when a key is set;
                // without one the first comparison was already unkeyed.
                if (!DigestKey || managed::BytesOf(Digest(bytes, SaveFileCipher::kDigestSize, false)) != stored)
                    managed::Throw<managed::IOException>("The file does not match its digest.");
                olderForm = true;
            }
            // Deciphering starts behind the digest, and only after one of the two comparisons has
            // matched.
            document = Cipher->Decrypt(bytes, SaveFileCipher::kDigestSize);
        }
        return ParseDocument(document);
    }
    catch (const managed::ManagedException& failure)
    {
        // An exception may carry no managed object or no message; the fixed text then ensures that
        // the caller still gets a reason.
        Ref<String> message = failure.GetException() ? failure.GetException()->get_Message() : nullptr;
        error = message ? message->ToUtf8() : std::string("The file could not be read.");
        return nullptr;
    }
}

}  // namespace Game
