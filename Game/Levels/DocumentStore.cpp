/*
 * Saves and loads built contraptions and recorded runs as XML, with the contraptions' own saves
 * encrypted and the runs, exports and built-in assets kept plain. SaveContraption and SaveGhost go
 * through SaveOrHold, which first retries held writes, then builds the path and bytes, then hands
 * them to the shared HeldDocumentWrites. Loading from a path goes through ReadBounded, which asks
 * that same holder before the disk, so a save still waiting to be written is loaded as it was last
 * made. SaveContraptionAt and SaveGhostAt write straight to disk instead.
 */
#include "Game/Levels/DocumentStore.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/HeldDocumentWrites.h"
#include "Game/Utility/SaveFailureNotice.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/IO/Path.h"
#include "Platform/Managed/Xml/XmlDocument.h"
#include "Platform/Managed/Xml/XmlObjectSerializer.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::DocumentStore, Game::kGameImage, "", "DocumentStore")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(documentCipher);
    MANAGED_METHOD(SaveContraption);
    MANAGED_METHOD(LoadContraption);
    MANAGED_METHOD(LoadContraptionFromAsset);
    MANAGED_METHOD(ExportContraption);
    MANAGED_METHOD(SaveGhost);
    MANAGED_METHOD(LoadGhost);
    MANAGED_METHOD(FileNameFor);
    MANAGED_METHOD(Cipher);
}

namespace Game
{
using managed::ByteArray;
using managed::Ref;
using managed::String;

namespace
{
const char* const kContraptionFolder = "contraptions";
const char* const kSeparator = "/";
const char* const kDigestDash = "-";
const char* const kFileSuffix = ".contraption";
const char* const kExportFolderNumbered = "ExportedContraptions/Slots";
const char* const kExportFolderPlain = "ExportedContraptions";
const char* const kExportJoint = "_";
const char* const kExportNumberFormat = "slot%d";
const char* const kExportExtension = ".xml";

Ref<String> DocumentText(const char* text) { return String::FromUtf8(text); }

// The element names here are part of the file format for both writing and reading, so changing one
// affects saves already on disk.
const managed::XmlObjectSerializer& ContraptionSerializer()
{
    static const managed::XmlObjectSerializer s_Serializer("ContraptionDataset", "ContraptionDatasetList",
                                                           "ContraptionDatasetUnit", ContraptionDatasetUnit::StaticClass());
    return s_Serializer;
}

const managed::XmlObjectSerializer& GhostSerializer()
{
    static const managed::XmlObjectSerializer s_Serializer("GhostPlayer", "Coords", "Coord", Coord::StaticClass());
    return s_Serializer;
}

// The pointers are borrowed: the list must stay alive and unchanged until the serializer is done
// with them.
template <class T>
std::vector<managed::Object*> Items(managed::List<Ref<T>>& list)
{
    std::vector<managed::Object*> items;
    for (int32_t i = 0; i < list.get_Count(); ++i)
        items.push_back(list[i].Get());
    return items;
}

HeldDocumentWrites& HeldWrites()
{
    static HeldDocumentWrites s_Held;
    return s_Held;
}

// The file's bytes, or nothing when it is missing or larger than a document may be. A save of the
// path that could not be written yet is newer than the file: its bytes are read instead.
bool ReadBounded(const Ref<String>& path, std::string& bytes)
{
    if (const std::string* held = HeldWrites().HeldBytes(path->ToUtf8()))
    {
        bytes = *held;
        return true;
    }
    if (!managed::File::Exists(path))
        return false;
    // The size is tested before the bytes are loaded. Too large a file raises an exception while a
    // missing one returns false, which is why LoadContraptionAt logs the first and stays quiet
    // about the second.
    if (managed::New<managed::FileInfo>(path)->get_Length() > DocumentStore::kMaxDocumentBytes)
        managed::Throw<managed::IOException>("The file is larger than a document may be.");
    bytes = std::string(managed::BytesOf(managed::File::ReadAllBytes(path)));
    return true;
}

void LogUnreadable(const Ref<String>& path, const std::string& reason)
{
    ZelvoEngine::Debug::LogError(String::FromUtf8("The saved contraption '" + path->ToUtf8() +
                                                  "' cannot be read and is ignored: " + reason));
}

Ref<String> PersistentFolder() { return ZelvoEngine::Application::get_persistentDataPath(); }

// The game's own saves: one that cannot be written is told once and held, and written with the next
// save that can be made; what was held before goes first. The build gives the path and the bytes.
template <class Build>
void SaveOrHold(SaveFailureNotice& notice, Build build)
{
    HeldWrites().WriteHeld();
    Ref<String> path;
    std::string bytes;
    try
    {
        path = build(bytes);
    }
    catch (const managed::ManagedException& failure)
    {
        // A failure while building leaves no complete path and bytes, so it is told but nothing is
        // held for later.
        notice.Failed(failure);
        return;
    }
    HeldWrites().Write(notice, path, std::move(bytes));
}

SaveFailureNotice& ContraptionNotice()
{
    static SaveFailureNotice notice("the contraption");
    return notice;
}

SaveFailureNotice& GhostNotice()
{
    static SaveFailureNotice notice("the recorded run");
    return notice;
}
}  // namespace

Ref<SaveFileCipher> DocumentStore::documentCipher;

Ref<SaveFileCipher> DocumentStore::Cipher()
{
    // Made on first use with the password of the current configuration and then kept, so a later
    // change of that password does not reach the cipher already made.
    if (!documentCipher)
        documentCipher = managed::New<SaveFileCipher>(GameConfig::Current()->DocumentPassword);
    return documentCipher;
}

std::string DocumentStore::WriteContraptionDocument(const Ref<ContraptionDataset>& dataset)
{
    return ContraptionSerializer().Write(Items(*dataset->unitList), true);
}

Ref<ContraptionDataset> DocumentStore::ReadContraptionDocument(std::string_view bytes)
{
    Ref<ContraptionDataset> dataset = managed::New<ContraptionDataset>();
    for (Ref<managed::Object>& item : ContraptionSerializer().Read(bytes, kMaxItems))
        dataset->unitList->Add(managed::As<ContraptionDatasetUnit>(item));
    return dataset;
}

std::string DocumentStore::WriteGhostDocument(const Ref<GhostPlayer>& recording)
{
    return GhostSerializer().Write(Items(*recording->coordList), false);
}

Ref<GhostPlayer> DocumentStore::ReadGhostDocument(std::string_view bytes)
{
    Ref<GhostPlayer> recording = managed::New<GhostPlayer>();
    for (Ref<managed::Object>& item : GhostSerializer().Read(bytes, kMaxItems))
        recording->coordList->Add(managed::As<Coord>(item));
    return recording;
}

Ref<ContraptionDataset> DocumentStore::ReadSavedContraption(std::string_view cipherText)
{
    // Undoes WriteSavedContraption: that one serializes and then encrypts, so here decryption
    // comes first.
    Ref<ByteArray> plain = Cipher()->Decrypt(managed::NewByteArray(cipherText), 0);
    return ReadContraptionDocument(managed::BytesOf(plain));
}

// The name is hashed instead of used directly, so characters that a file name cannot hold do not
// matter. The same name gives the same file, which is how a load finds its save.
Ref<String> DocumentStore::FileNameFor(Ref<String> name)
{
    Ref<ByteArray> digest = SaveFileCipher::ComputeDigest(managed::NewByteArray(name->ToUtf8()));
    static const char* const kDigits = "0123456789ABCDEF";
    // Each digest byte becomes two hex digits and a dash, so 0x4F gives 4F-. The first 30
    // characters cover ten bytes, and removing the dashes leaves 20 digits. The result names files
    // already on disk: a different cut would no longer find them.
    std::string text;
    for (uint8_t byte : managed::BytesOf(digest))
        text += {kDigits[byte >> 4], kDigits[byte & 15], '-'};
    text = text.substr(0, 30);
    for (size_t at; (at = text.find(kDigestDash)) != std::string::npos;)
        text.erase(at, std::strlen(kDigestDash));
    return String::FromUtf8(text + kFileSuffix);
}

std::string DocumentStore::WriteSavedContraption(const Ref<ContraptionDataset>& dataset)
{
    return std::string(managed::BytesOf(Cipher()->Encrypt(managed::NewByteArray(WriteContraptionDocument(dataset)))));
}

void DocumentStore::SaveContraptionAt(const Ref<String>& folder, const Ref<String>& name,
                                      const Ref<ContraptionDataset>& dataset)
{
    // Encoding comes first, so a failure there creates no folder and touches no save. Failures
    // here reach the caller, unlike in SaveContraption.
    const std::string cipherText = WriteSavedContraption(dataset);
    managed::Directory::CreateDirectory(folder);
    // WriteAllBytes writes a temporary file and renames it into place: a failed write keeps the old save.
    managed::File::WriteAllBytes(folder + DocumentText(kSeparator) + FileNameFor(name), managed::NewByteArray(cipherText));
}

Ref<ContraptionDataset> DocumentStore::LoadContraptionAt(const Ref<String>& folder, const Ref<String>& name)
{
    Ref<String> path = folder + DocumentText(kSeparator) + FileNameFor(name);
    try
    {
        std::string bytes;
        if (!ReadBounded(path, bytes))
            return managed::New<ContraptionDataset>();
        return ReadSavedContraption(bytes);
    }
    catch (const managed::ManagedException& error)
    {
        // Saves that are too large, fail to decrypt or fail to parse with a managed exception end
        // here, and the caller gets an empty dataset, not null.
        LogUnreadable(path, error.GetException()->get_Message()->ToUtf8());
        return managed::New<ContraptionDataset>();
    }
}

void DocumentStore::SaveContraption(Ref<String> name, Ref<ContraptionDataset> dataset)
{
    // The lambda captures by reference, which holds because SaveOrHold runs it before returning.
    // The path must be spelled as LoadContraption spells it, since held bytes are looked up by
    // path text.
    SaveOrHold(ContraptionNotice(), [&](std::string& bytes) {
        bytes = WriteSavedContraption(dataset);
        const Ref<String> folder = managed::Path::Combine(PersistentFolder(), DocumentText(kContraptionFolder));
        return folder + DocumentText(kSeparator) + FileNameFor(name);
    });
}

// Retries the held writes without a new save to trigger them.
void DocumentStore::SaveHeldDocuments() { HeldWrites().WriteHeld(); }

size_t DocumentStore::HeldDocumentCount() { return HeldWrites().HeldCount(); }

Ref<ContraptionDataset> DocumentStore::LoadContraption(Ref<String> name)
{
    return LoadContraptionAt(managed::Path::Combine(PersistentFolder(), DocumentText(kContraptionFolder)), name);
}

Ref<ContraptionDataset> DocumentStore::LoadContraptionFromAsset(Ref<ZelvoEngine::TextAsset> asset)
{
    Ref<managed::Array<uint8_t>> bytes = asset->get_bytes();
    // An asset without bytes or above the size limit gives an empty dataset, with no log entry.
    if (!bytes || bytes->GetLength() > kMaxDocumentBytes)
        return managed::New<ContraptionDataset>();
    // A built-in contraption that does not parse is a fault of the build: it reaches the caller.
    return ReadContraptionDocument(managed::BytesOf(bytes));
}

void DocumentStore::ExportContraption(Ref<String> name, Ref<ContraptionDataset> dataset, bool numbered, int32_t number)
{
    std::string variant;
    if (numbered)
    {
        char buffer[32];
        // Slots count from 0 in the code and from 1 in the file name: number 2 gives slot3, and a
        // contraption named ramp is exported as ramp_slot3.xml.
        std::snprintf(buffer, sizeof buffer, kExportNumberFormat, number + 1);
        variant = buffer;
    }
    Ref<String> folder = managed::Path::Combine(ZelvoEngine::Application::get_dataPath(),
                                                DocumentText(numbered ? kExportFolderNumbered : kExportFolderPlain));
    managed::Directory::CreateDirectory(folder);
    Ref<String> fileName = name + String::FromUtf8(std::string(kExportJoint) + variant + kExportExtension);
    managed::File::WriteAllBytes(managed::Path::Combine(folder, fileName),
                                 managed::NewByteArray(WriteContraptionDocument(dataset)));
}

void DocumentStore::SaveGhostAt(const Ref<String>& path, const Ref<GhostPlayer>& recording)
{
    managed::File::WriteAllBytes(path, managed::NewByteArray(WriteGhostDocument(recording)));
}

Ref<GhostPlayer> DocumentStore::LoadGhostAt(const Ref<String>& path)
{
    try
    {
        std::string bytes;
        // A missing file falls through and a managed exception is swallowed, so both end in an
        // empty recording with no log entry.
        if (ReadBounded(path, bytes))
            return ReadGhostDocument(bytes);
    }
    catch (const managed::ManagedException&)
    {
    }
    return managed::New<GhostPlayer>();
}

void DocumentStore::SaveGhost(Ref<String> name, Ref<GhostPlayer> recording)
{
    SaveOrHold(GhostNotice(), [&](std::string& bytes) {
        bytes = WriteGhostDocument(recording);
        // Unlike a contraption's, the name serves as the file name as it stands, and LoadGhost
        // builds the same path to find either the file or the held bytes.
        return PersistentFolder() + DocumentText(kSeparator) + name;
    });
}

Ref<GhostPlayer> DocumentStore::LoadGhost(Ref<String> name)
{
    return LoadGhostAt(PersistentFolder() + DocumentText(kSeparator) + name);
}
}  // namespace Game
