#include "Platform/UIKit/StoreProductViewController.h"

#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/UserDefaults.h"

namespace uikit
{
namespace
{
struct StoreTexts
{
    const char* title;
    const char* done;
    const char* product;
    const char* note;
};

StoreTexts TextsForUser()
{
    const std::vector<std::string> languages = PreferredLanguagesFromEnvironment();
    if (!languages.empty() && languages.front().compare(0, 2, "de") == 0)
        return {"Store", "Fertig", "Produkt ", "Die Seite dieses Produkts kann hier nicht geladen werden."};
    return {"Store", "Done", "Product ", "This product's page cannot be loaded here."};
}

constexpr double kBarHeight = 48.0;
const Color kInk{0.13, 0.13, 0.15, 1.0};
const Color kBlue{0.0, 0.45, 0.9, 1.0};

std::unique_ptr<Label> MakeLabel(const std::string& text, const Font& font, Color color)
{
    auto label = std::make_unique<Label>();
    label->SetText(text);
    label->SetFont(font);
    label->SetTextColor(color);
    label->SetTextAlignment(kTextAlignmentCenter);
    label->SetNumberOfLines(0);
    return label;
}
}  // namespace

StoreProductViewController::StoreProductViewController(const std::string& productIdentifier)
    : m_Product(productIdentifier)
{
    const StoreTexts texts = TextsForUser();
    m_PageView.SetBackgroundColor(Color{0.95, 0.95, 0.96, 1.0});
    m_Bar.SetBackgroundColor(Color::White());
    m_Bar.GetLayer().SetBorderWidth(1.0);
    m_Bar.GetLayer().SetBorderColor(Color{0.8, 0.8, 0.82, 1.0});
    m_TitleLabel = MakeLabel(texts.title, Font{"OpenSans-CondensedBold", 22.0}, kInk);
    m_DoneButton = std::make_unique<Button>();
    m_DoneButton->SetTitle(texts.done, kControlStateNormal);
    m_DoneButton->SetTitleColor(kBlue, kControlStateNormal);
    m_DoneButton->SetTitleColor(kBlue.WithAlpha(0.4), kControlStateHighlighted);
    m_DoneButton->GetTitleLabel().SetFont(Font{"OpenSans-CondensedBold", 20.0});
    m_DoneButton->AddTarget(kControlEventTouchUpInside, [this]() { Done(); });
    m_ProductLabel = MakeLabel(texts.product + productIdentifier, Font{"OpenSans-CondensedBold", 26.0}, kInk);
    m_NoteLabel = MakeLabel(texts.note, Font{"OpenSans", 18.0}, Color{0.35, 0.35, 0.4, 1.0});
    m_Bar.AddSubview(m_TitleLabel.get());
    m_Bar.AddSubview(m_DoneButton.get());
    m_PageView.AddSubview(&m_Bar);
    m_PageView.AddSubview(m_ProductLabel.get());
    m_PageView.AddSubview(m_NoteLabel.get());
    LayOut();
    SetView(&m_PageView);
}

StoreProductViewController::~StoreProductViewController()
{
    DismissViewController(false);
    SetView(nullptr);
}

void StoreProductViewController::LayOut()
{
    const Rect screen = Screen::Main().GetBounds();
    m_PageView.SetFrame(screen);
    m_Bar.SetFrame(Rect{-1.0, -1.0, screen.width + 2.0, kBarHeight + 1.0});
    m_TitleLabel->SetFrame(Rect{100.0, 1.0, screen.width - 200.0, kBarHeight});
    m_DoneButton->SetFrame(Rect{screen.width - 110.0, 1.0, 100.0, kBarHeight});
    const double middle = kBarHeight + (screen.height - kBarHeight) / 2.0;
    m_ProductLabel->SetFrame(Rect{20.0, middle - 60.0, screen.width - 40.0, 40.0});
    m_NoteLabel->SetFrame(Rect{40.0, middle - 10.0, screen.width - 80.0, 60.0});
}

void StoreProductViewController::Done()
{
    if (m_Delegate != nullptr)
        m_Delegate->ProductViewControllerDidFinish(*this);
}

void StoreProductViewController::ViewWillAppear(bool)
{
    LayOut();
    m_BackKey.SetActive(true);
}

void StoreProductViewController::ViewWillDisappear(bool) { m_BackKey.SetActive(false); }
}  // namespace uikit
