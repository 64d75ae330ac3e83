/*
 * Builds the whole product page in the constructor from the catalogue entry as it stands then, so
 * a later catalogue change does not alter a page already built. The frames are set at the end of
 * construction and again before each appearance. The Done button and the back key both end in
 * Done(), which only tells the delegate; closing the page is left to it. The back key is active
 * from ViewWillAppear until ViewWillDisappear.
 */
#include "Platform/UIKit/StoreProductViewController.h"

#include <cinttypes>
#include <cstdio>
#include <map>

#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Image.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/UserDefaults.h"

namespace uikit
{
namespace
{
// Filled by position in TextsForUser, so a new or moved member has to be matched in both of its
// return statements.
struct StoreTexts
{
    const char* title;
    const char* done;
    const char* product;
    const char* free;
    char decimalPoint;
    const char* note;
};

StoreTexts TextsForUser()
{
    // Only the first preferred language counts, and only its first two letters: "de", "de_AT" and
    // "de-CH" give German, while "en" followed by "de" gives English. An empty list falls back to
    // English.
    const std::vector<std::string> languages = PreferredLanguagesFromEnvironment();
    if (!languages.empty() && languages.front().compare(0, 2, "de") == 0)
        return {"Store", "Fertig", "Produkt ", "Kostenlos", ',', "Dieses Produkt kann hier nicht gekauft werden."};
    return {"Store", "Done", "Product ", "Free", '.', "This product cannot be bought here."};
}

// The map is created on first use, so it exists whenever a run or a test first fills it. Callers
// get the map itself, not a copy.
std::map<std::string, StoreProduct>& Catalog()
{
    static std::map<std::string, StoreProduct> catalog;
    return catalog;
}

// Splits the price into whole units and two padded digits: 1299 with "EUR" becomes "12,99 EUR" in
// German and "12.99 EUR" in English, and 5 becomes "0.05". Zero and negative prices read as free,
// and an empty currency leaves no trailing space.
std::string PriceLine(const StoreProduct& product, const StoreTexts& texts)
{
    if (product.priceHundredths <= 0)
        return texts.free;
    // The largest 64-bit price needs 17 digits, the separator, two digits and the terminator, 21
    // bytes in all.
    char price[48];
    std::snprintf(price, sizeof price, "%" PRId64 "%c%02d", product.priceHundredths / 100, texts.decimalPoint,
                  static_cast<int>(product.priceHundredths % 100));
    return std::string(price) + (product.currency.empty() ? "" : " " + product.currency);
}

constexpr double kBarHeight = 48.0;
constexpr double kPictureSide = 120.0;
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

void StoreProductViewController::SetCatalogProduct(const std::string& identifier, const StoreProduct& product)
{
    // An identifier already present has its product replaced.
    Catalog()[identifier] = product;
}

void StoreProductViewController::ClearCatalog() { Catalog().clear(); }

StoreProductViewController::StoreProductViewController(const std::string& productIdentifier)
    : m_Product(productIdentifier)
{
    const StoreTexts texts = TextsForUser();
    const auto known = Catalog().find(productIdentifier);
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
    m_Picture = std::make_unique<ImageView>();
    // Only the catalogue's products have a picture: their identifiers are the run's own.
    if (known != Catalog().end())
        m_Picture->SetImage(Image::Named("vantordata/images/store/product-" + productIdentifier));
    // A product the catalogue lacks shows its identifier, such as "Product 123", and an empty
    // price line rather than "Free", since its price is unknown.
    m_ProductLabel = MakeLabel(known != Catalog().end() ? known->second.name : texts.product + productIdentifier,
                               Font{"OpenSans-CondensedBold", 26.0}, kInk);
    m_PriceLabel = MakeLabel(known != Catalog().end() ? PriceLine(known->second, texts) : std::string(), Font{"OpenSans-CondensedBold", 20.0},
                             kBlue);
    m_NoteLabel = MakeLabel(texts.note, Font{"OpenSans", 18.0}, Color{0.35, 0.35, 0.4, 1.0});
    // The views are handed over as raw pointers; the controller's members keep owning them.
    m_Bar.AddSubview(m_TitleLabel.get());
    m_Bar.AddSubview(m_DoneButton.get());
    m_PageView.AddSubview(&m_Bar);
    m_PageView.AddSubview(m_Picture.get());
    m_PageView.AddSubview(m_ProductLabel.get());
    m_PageView.AddSubview(m_PriceLabel.get());
    m_PageView.AddSubview(m_NoteLabel.get());
    // Has to follow the picture's SetImage, because the layout depends on whether there is an
    // image.
    LayOut();
    SetView(&m_PageView);
}

// The page view is a member and so is destroyed before the base class. Dismissing and clearing the
// view first keeps the base from holding a pointer to a dead view.
StoreProductViewController::~StoreProductViewController()
{
    DismissViewController(false);
    SetView(nullptr);
}

void StoreProductViewController::LayOut()
{
    const Rect screen = Screen::Main().GetBounds();
    m_PageView.SetFrame(screen);
    // The bar reaches one point past the left, top and right screen edges, so only its bottom
    // border shows, ending at y = 48. Its title and button start at y = 1 to make up for that
    // shift.
    m_Bar.SetFrame(Rect{-1.0, -1.0, screen.width + 2.0, kBarHeight + 1.0});
    m_TitleLabel->SetFrame(Rect{100.0, 1.0, screen.width - 200.0, kBarHeight});
    m_DoneButton->SetFrame(Rect{screen.width - 110.0, 1.0, 100.0, kBarHeight});
    // The picture, the name, the price line and the notice, one under another, the whole in the
    // middle of the page; without a picture the rest moves up into its place.
    const double pictureHeight = m_Picture->GetImage() ? kPictureSide + 16.0 : 0.0;
    // The 150 is the height of the text block: the notice starts 90 below the name's top and is 60
    // high. On a 960 by 640 screen, top is 48 + (640 - 48 - 136 - 150) / 2 = 201 with a picture
    // and 269 without.
    const double top = kBarHeight + (screen.height - kBarHeight - pictureHeight - 150.0) / 2.0;
    m_Picture->SetHidden(!m_Picture->GetImage());
    m_Picture->SetFrame(Rect{(screen.width - kPictureSide) / 2.0, top, kPictureSide, kPictureSide});
    m_ProductLabel->SetFrame(Rect{20.0, top + pictureHeight, screen.width - 40.0, 40.0});
    m_PriceLabel->SetFrame(Rect{20.0, top + pictureHeight + 40.0, screen.width - 40.0, 30.0});
    m_NoteLabel->SetFrame(Rect{40.0, top + pictureHeight + 90.0, screen.width - 80.0, 60.0});
}

void StoreProductViewController::Done()
{
    if (m_Delegate != nullptr)
        m_Delegate->ProductViewControllerDidFinish(*this);
}

void StoreProductViewController::ViewWillAppear(bool)
{
    // The screen's bounds may have changed since the constructor laid the page out.
    LayOut();
    m_BackKey.SetActive(true);
}

void StoreProductViewController::ViewWillDisappear(bool) { m_BackKey.SetActive(false); }
}  // namespace uikit
