/*
 * Replaces a text mesh's text with the localised entry for its key. TakeMesh reads the authored
 * text and sizes and adds the language listener; Apply then looks up the entry and sets font, text
 * and sizes from it, at Start, on a language change and on request. The entry is kept so that
 * SetSuffix can rebuild the text without another lookup. A language code passed to Apply is not
 * remembered, so the next language change shows the current language again.
 */
#include "Game/Utility/TextLabel.h"

#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/RendererMaterials.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/LocalizationManager.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"

MANAGED_REGISTER(Game::TextLabel, Game::kGameImage, "", "TextLabel")
{
    MANAGED_FIELD(textMesh).Private();
    MANAGED_FIELD(key).Private();
    MANAGED_FIELD(baseCharacterSize).Private();
    MANAGED_FIELD(baseLineSpacing).Private();
    MANAGED_FIELD(suffix).Private();
    MANAGED_FIELD(entry).Private();
    MANAGED_FIELD(arguments).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnLanguageChanged);
    MANAGED_METHOD(Apply);
    MANAGED_METHOD(LocalizeCurrentText);
    MANAGED_METHOD(SetSuffix);
    MANAGED_METHOD(SetArguments);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Font;
using ZelvoEngine::TextMesh;

namespace
{
Ref<TypedEventHub<LanguageChanged>::Handler> LanguageHandler(TextLabel* label)
{
    return TypedEventHub<LanguageChanged>::Handler::FromMethod(Ref<TextLabel>(label), &TextLabel::OnLanguageChanged);
}

[[noreturn]] void ThrowNullReference()
{
    managed::Throw<managed::NullReferenceException>("Object reference not set to an instance of an object");
}
}  // namespace

void TextLabel::Construct()
{
    MonoBehaviour::Construct();
    key = String::New(u"");
    suffix = String::New(u"");
}

void TextLabel::Awake() { TakeMesh(); }

// Once only: a screen may localise its labels from its own OnEnable, which the engine calls before
// the labels below it wake.
void TextLabel::TakeMesh()
{
    // Without this return a second call would take the localised text as the key, add a second
    // listener and read scaled sizes as authored ones: 0.1 at a factor of 0.8 would become 0.08,
    // then 0.064. A mesh held from another object does not count and is replaced by this object's
    // own.
    if (textMesh && textMesh->get_gameObject().Get() == get_gameObject().Get())
        return;
    textMesh = GetComponent<TextMesh>();
    if (!textMesh)
    {
        ZelvoEngine::Debug::Break();
        ThrowNullReference();
    }
    baseCharacterSize = textMesh->get_characterSize();
    baseLineSpacing = textMesh->get_lineSpacing();
    key = textMesh->get_text();
    TypedEventHub<LanguageChanged>::AddListener(LanguageHandler(this));
}

void TextLabel::Start() { Apply(nullptr); }

void TextLabel::OnDestroy() { TypedEventHub<LanguageChanged>::RemoveListener(LanguageHandler(this)); }

void TextLabel::OnLanguageChanged(LanguageChanged) { Apply(nullptr); }

void TextLabel::Apply(Ref<String> code)
{
    TakeMesh();
    Ref<LocalizationManager> manager = LocalizationManager::get_Instance();
    if (!manager)
        ThrowNullReference();
    entry = manager->GetEntry(key, code);
    // As gives null for an object that is not a Font, which UseFont treats as no font.
    UseFont(managed::As<Font>(LocalizationManager::GetFontFor(code)));
    textMesh->set_text(ShownText());
    get_gameObject()->SendMessageUpwards(String::FromUtf8(kTextChangedMessage), get_gameObject(),
                                         ZelvoEngine::SendMessageOptions::DontRequireReceiver);
    textMesh->set_characterSize(baseCharacterSize * entry->sizeFactor);
    textMesh->set_lineSpacing(baseLineSpacing * entry->spacingFactor);
}

// A missing or destroyed font keeps the mesh's font and material; a live one brings its material,
// and the label keeps its colour across the change.
void TextLabel::UseFont(const Ref<Font>& font)
{
    if (!ZelvoEngine::Object::op_Implicit(font.Get()))
        return;
    RendererMaterials& materials = RendererMaterials::Get();
    Ref<ZelvoEngine::Renderer> renderer = GetComponent<ZelvoEngine::Renderer>();
    // Read before the material is swapped, because it is the old colour that has to be written
    // back.
    const ZelvoEngine::Color colour = materials.GetColor(renderer);
    textMesh->set_font(font);
    materials.SetSharedMaterial(renderer, font->get_material());
    materials.SetColor(renderer, colour);
}

void TextLabel::LocalizeCurrentText(Ref<String> code)
{
    TakeMesh();
    // TakeMesh reads the text only when it first takes the mesh, so it is read again here.
    // Whatever the mesh shows now, a suffix included, becomes the key.
    key = textMesh->get_text();
    Apply(std::move(code));
}

void TextLabel::SetSuffix(Ref<String> value)
{
    // Stored before the check, so a suffix set too early still throws but is shown by the next
    // Apply.
    suffix = std::move(value);
    if (!entry)
        ThrowNullReference();
    textMesh->set_text(ShownText());
}

Ref<String> TextLabel::ShownText()
{
    // Without arguments the text skips formatting, so braces in it stay as they are. With
    // arguments 3 and 10 and the suffix !, the text {0} of {1} becomes 3 of 10!
    if (!arguments || arguments->GetLength() == 0 || !entry->text)
        return managed::Concat(entry->text, suffix);
    std::vector<managed::FormatArg> values(arguments->begin(), arguments->end());
    return managed::Concat(managed::FormatToString(entry->text->View(), values.data(), arguments->GetLength()), suffix);
}
}  // namespace Game
