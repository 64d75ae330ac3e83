#pragma once
// The store's page of a product (another application), presented modally;
// its delegate hears when the user closes it. There is no store to buy from:
// the page shows what the local catalogue knows of the product (its picture
// from the bundle, its name and price line; a product it lacks by its
// identifier alone), says it cannot be bought here, and offers Done (the back
// key too), in the user's language (English or German). Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

namespace uikit
{
class Button;
class ImageView;
class Label;
class StoreProductViewController;

class StoreProductViewControllerDelegate
{
public:
    virtual void ProductViewControllerDidFinish(StoreProductViewController& controller) = 0;

protected:
    ~StoreProductViewControllerDelegate() = default;
};

// What the local store knows of a product: its name and its price in hundredths of its
// currency (0: free). Its picture is the bundle's "vantordata/images/store/product-<identifier>".
struct StoreProduct
{
    std::string name;
    int64_t priceHundredths = 0;
    std::string currency;
};

class StoreProductViewController : public ViewController
{
public:
    // The local store's catalogue, which a run or a test fills; main thread.
    static void SetCatalogProduct(const std::string& identifier, const StoreProduct& product);
    static void ClearCatalog();

    explicit StoreProductViewController(const std::string& productIdentifier);
    ~StoreProductViewController() override;

    const std::string& GetProductIdentifier() const { return m_Product; }
    // Not owned.
    void SetDelegate(StoreProductViewControllerDelegate* delegate) { m_Delegate = delegate; }
    // The user closes the page.
    void Done();

    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;

    // What the page shows.
    Button& GetDoneButton() { return *m_DoneButton; }
    Label& GetTitleLabel() { return *m_TitleLabel; }
    Label& GetProductLabel() { return *m_ProductLabel; }
    Label& GetPriceLabel() { return *m_PriceLabel; }
    Label& GetNoteLabel() { return *m_NoteLabel; }
    ImageView& GetPictureView() { return *m_Picture; }

private:
    void LayOut();

    View m_PageView;
    View m_Bar;
    std::unique_ptr<Label> m_TitleLabel;
    std::unique_ptr<Button> m_DoneButton;
    std::unique_ptr<ImageView> m_Picture;
    std::unique_ptr<Label> m_ProductLabel;
    std::unique_ptr<Label> m_PriceLabel;
    std::unique_ptr<Label> m_NoteLabel;
    std::string m_Product;
    StoreProductViewControllerDelegate* m_Delegate = nullptr;
    BackKeyResponder m_BackKey{[this]() { Done(); }};
};
}  // namespace uikit
