#pragma once
// ContentUnlockPanel: the pop-up through which the menus offer an item of content for coins. It
// shows one of five pictures chosen by the content's key, and the price; the opener sets the key,
// the price, the affordability condition and the Activated handler, raised on confirming.
#include "Game/MenusTwo/PopupPanel.h"

namespace Game
{
class ContentUnlockPanel : public PopupPanel
{
    MANAGED_CLASS(ContentUnlockPanel, PopupPanel)
public:
    static constexpr int32_t kPictureCount = 5;
    // Two content keys per picture, by picture number.
    static constexpr const char* kContentKeys[kPictureCount][2] = {
        {"part_wheels", "part_wheels_big"}, {"part_engine", "part_engine_jet"}, {"part_wings", "part_rotor"},
        {"part_balloon", "part_umbrella"},  {"part_magnet", "part_rope"}};
    static constexpr const char* kPriceChild = "Price";
    static constexpr const char* kPriceShadowChild = "PriceShadow";

    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::GameObject>>> Pictures;
    managed::Ref<managed::String> ContentKey;
    int32_t Price = 0;
    managed::Ref<ZelvoEngine::TextMesh> PriceMesh;
    managed::Ref<ZelvoEngine::TextMesh> PriceShadowMesh;

    managed::Ref<managed::String> get_ContentKey() { return ContentKey; }
    void set_ContentKey(managed::Ref<managed::String> key) { ContentKey = std::move(key); }
    int32_t get_Price() { return Price; }
    void set_Price(int32_t price) { Price = price; }

    void Awake();
    void Open();
    void ShowPicture();
    void SetPriceText();
    void Dismiss() { Hide(); }
    void OnConfirm() { RaiseActivated(); }
    // The picture of a content key; -1 for a key outside the table.
    static int32_t PictureOf(const managed::Ref<managed::String>& key);
};
}  // namespace Game
