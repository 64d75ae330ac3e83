/*
 * Fills a pop-up from its content key and price just before showing it. The setters only store
 * their values, so a change made while the panel is up reaches the screen when Open, or
 * ShowPicture and SetPriceText, run again. Awake must have found the price meshes before Open,
 * which writes to them.
 */
#include "Game/MenusTwo/ContentUnlockPanel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/InlineIconText.h"
#include "Game/MenusTwo/UnlockOfferPanel.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::ContentUnlockPanel, Game::kGameImage, "", "ContentUnlockPanel")
{
    MANAGED_FIELD(Pictures);
    MANAGED_FIELD(ContentKey);
    MANAGED_FIELD(Price);
    MANAGED_FIELD(PriceMesh);
    MANAGED_FIELD(PriceShadowMesh);
    MANAGED_METHOD(get_ContentKey);
    MANAGED_METHOD(set_ContentKey);
    MANAGED_METHOD(get_Price);
    MANAGED_METHOD(set_Price);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(ShowPicture);
    MANAGED_METHOD(SetPriceText);
    MANAGED_METHOD(Dismiss);
    MANAGED_METHOD(OnConfirm);
    MANAGED_METHOD(PictureOf);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::TextMesh;

int32_t ContentUnlockPanel::PictureOf(const Ref<String>& key)
{
    // The row of the table is the picture number: "part_rotor" stands in row 2, so it gives 2.
    for (int32_t picture = 0; picture < kPictureCount; ++picture)
        for (const char* candidate : kContentKeys[picture])
            if (managed::StringEquals(key, String::FromUtf8(candidate)))
                return picture;
    return -1;
}

void ContentUnlockPanel::Awake()
{
    PriceMesh = get_transform()->Find(String::FromUtf8(kPriceChild))->GetComponent<TextMesh>();
    PriceShadowMesh = get_transform()->Find(String::FromUtf8(kPriceShadowChild))->GetComponent<TextMesh>();
    PopupPanel::Awake();
}

void ContentUnlockPanel::Open()
{
    ShowPicture();
    SetPriceText();
    Show();
}

void ContentUnlockPanel::ShowPicture()
{
    // Turns the pictures off first, as an earlier opening may have left another one on; a null or
    // unknown key then shows none.
    for (int32_t i = 0; i < Pictures->GetLength(); ++i)
        if (const Ref<ZelvoEngine::GameObject>& picture = (*Pictures)[i])
            picture->SetActive(false);
    const int32_t shown = ContentKey ? PictureOf(ContentKey) : -1;
    if (shown >= 0 && shown < Pictures->GetLength() && (*Pictures)[shown])
        (*Pictures)[shown]->SetActive(true);
}

void ContentUnlockPanel::SetPriceText()
{
    Ref<String> text = managed::Format(UnlockOfferPanel::kPriceFormat, Price);
    PriceMesh->set_text(text);
    PriceShadowMesh->set_text(text);
    // ApplyTo is given only the mesh, so the text must be in it already; the shadow is a separate
    // mesh and needs its own call.
    InlineIconText::ApplyTo(PriceMesh);
    InlineIconText::ApplyTo(PriceShadowMesh);
}
}  // namespace Game
