/*
 * Stores a text asset's contents and path, and moves them to and from serialized data. Reading and
 * writing share one template, which keeps their field order the same, while the type tree
 * describes those fields separately. Registration hands over a callback that creates the class
 * record.
 */
#include "Runtime/Mono/TextAsset.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace textasset_detail
{
constexpr int32_t kTextFieldFlags = kInternalFieldFlag;

void RegisterTextAssetClassRecord()
{
    // The parent must be known before the record below names it as the base class.
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kTextAssetClassID, kNamedObjectClassID, "TextAsset", sizeof(TextAsset),
                          ProduceObject<TextAsset>, false);
}
}  // namespace textasset_detail

using namespace textasset_detail;

TextAsset::TextAsset(MemoryLabel label) : NamedObject(label) {}

TextAsset::~TextAsset() = default;

bool TextAsset::StoreScript(const std::string& text)
{
    m_Script = text;
    return true;
}

const std::string& TextAsset::GetScriptClassName() const
{
    // Static because the caller receives a reference, which must stay valid after the return.
    static const std::string s_Empty;
    return s_Empty;
}

// The order of fields and alignments is the stored layout, so a change here affects data already
// written.
template <class TransferFunction>
void TextAsset::TransferTextFields(TransferFunction& transfer)
{
    TransferName(transfer);
    transfer.TransferString(m_Script, "m_Script", kTextFieldFlags);
    // A string can have any length, so the stream is aligned again before the next field.
    transfer.Align();
    transfer.TransferString(m_PathName, "m_PathName", kTextFieldFlags);
    transfer.Align();
}

void TextAsset::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferTextFields(transfer);
}

void TextAsset::TransferRead(BinaryReadTransfer& transfer)
{
    TransferTextFields(transfer);
}

void TextAsset::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // Fields must be listed in the order TransferTextFields uses, or the description no longer
    // matches the data.
    transfer.BeginTransfer("Base", "TextAsset", this, kNoFieldFlags);
    TransferName(transfer);
    transfer.TransferString(m_Script, "m_Script", kTextFieldFlags);
    transfer.TransferString(m_PathName, "m_PathName", kTextFieldFlags);
    transfer.EndTransfer();
}

void RegisterTextAssetClass()
{
    RegisterClassCallbacks(kTextAssetClassID, RegisterTextAssetClassRecord, nullptr, nullptr, nullptr);
}
