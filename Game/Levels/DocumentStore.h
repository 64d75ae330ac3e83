#pragma once
// DocumentStore: saved contraptions (enciphered XML in the persistent data folder, named by a digest
// of the caller's name), a level's built-in contraptions (plain XML in a text asset), the authoring
// export, and recorded runs (plain XML named by the caller's name).
//
// Readers never fail on a damaged file: a contraption that is missing, does not decrypt or does not
// parse gives an empty dataset (the damaged file is named in the log), a ghost the same as an empty
// recording. A save goes to a temporary file renamed into place, so a failed write keeps the old
// save; the game's saves (SaveContraption, SaveGhost) tell a failed write once (SaveFailureNotice)
// and the game plays on, the document held and written with the next save that can be made
// (HeldDocumentWrites), while the ones on explicit paths raise it. Documents larger than
// kMaxDocumentBytes or with more than kMaxItems units are not read.
#include "Game/Levels/ContraptionDataset.h"
#include "Game/Levels/GhostPlayer.h"
#include "Game/Utility/SaveFileCipher.h"
#include "ScriptApi/Rendering/TextAsset.h"

namespace Game
{
class DocumentStore final : public managed::Object
{
    MANAGED_CLASS(DocumentStore, managed::Object)
public:
    static constexpr int64_t kMaxDocumentBytes = 16 * 1024 * 1024;
    static constexpr size_t kMaxItems = 100000;

    // Made on first use from the configured document password.
    static managed::Ref<SaveFileCipher> documentCipher;

    static void SaveContraption(managed::Ref<managed::String> name, managed::Ref<ContraptionDataset> dataset);
    static managed::Ref<ContraptionDataset> LoadContraption(managed::Ref<managed::String> name);
    static managed::Ref<ContraptionDataset> LoadContraptionFromAsset(managed::Ref<ZelvoEngine::TextAsset> asset);
    static void ExportContraption(managed::Ref<managed::String> name, managed::Ref<ContraptionDataset> dataset,
                                  bool numbered, int32_t number);
    static void SaveGhost(managed::Ref<managed::String> name, managed::Ref<GhostPlayer> recording);
    static managed::Ref<GhostPlayer> LoadGhost(managed::Ref<managed::String> name);
    // Writes the game's saves that could not be written before; the progress store's saves call
    // it, so that they go with the next save that can be made. How many still wait.
    static void SaveHeldDocuments();
    static size_t HeldDocumentCount();
    // Twenty upper-case hexadecimal digits of the name's SHA-1, then the file suffix.
    static managed::Ref<managed::String> FileNameFor(managed::Ref<managed::String> name);

    // The same on explicit paths (the operations above join the persistent data folder).
    static void SaveContraptionAt(const managed::Ref<managed::String>& folder, const managed::Ref<managed::String>& name,
                                  const managed::Ref<ContraptionDataset>& dataset);
    static managed::Ref<ContraptionDataset> LoadContraptionAt(const managed::Ref<managed::String>& folder,
                                                              const managed::Ref<managed::String>& name);
    static void SaveGhostAt(const managed::Ref<managed::String>& path, const managed::Ref<GhostPlayer>& recording);
    static managed::Ref<GhostPlayer> LoadGhostAt(const managed::Ref<managed::String>& path);

    // The document bytes, plain (UTF-8 with its byte-order mark), and their readers; the readers
    // raise XmlException for what is not the document.
    static std::string WriteContraptionDocument(const managed::Ref<ContraptionDataset>& dataset);
    static managed::Ref<ContraptionDataset> ReadContraptionDocument(std::string_view bytes);
    // A saved contraption file's bytes: the document enciphered; and deciphered, then read
    // (CryptographicException or XmlException).
    static std::string WriteSavedContraption(const managed::Ref<ContraptionDataset>& dataset);
    static managed::Ref<ContraptionDataset> ReadSavedContraption(std::string_view cipherText);
    static std::string WriteGhostDocument(const managed::Ref<GhostPlayer>& recording);
    static managed::Ref<GhostPlayer> ReadGhostDocument(std::string_view bytes);
    // The cipher made from the configured password, once.
    static managed::Ref<SaveFileCipher> Cipher();
};
}  // namespace Game
