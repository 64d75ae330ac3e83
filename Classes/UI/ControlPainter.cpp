/*
 * Paints one view at a time by handing rectangles, pictures and plain fills to a SceneWriter.
 * PaintControl picks the painter by the view's dynamic type; that painter works out its layout in
 * the view's own points, gets its pictures from ViewPictures under a slot number, and writes them
 * back to front. PaintText, PaintStretched and PaintPicture are the shared steps that turn a box
 * and a picture into a placed one. Nothing is kept here between calls: blinking and turning follow
 * from the time passed in, and the kept pictures belong to ViewPictures.
 */
#include "Classes/UI/ControlPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/UI/ControlPictures.h"
#include "Classes/UI/SceneWriter.h"
#include "Classes/UI/ViewPictures.h"
#include "Platform/UIKit/ActivityIndicatorView.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/ProgressView.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/TextView.h"

namespace controlpainter_detail
{
using uikit::Rect;

// Picture slots of a view.
enum Slot
{
    // Pictures of one view that are on show together need different slots: a button uses the text,
    // image and background slots at once.
    kSlotText = 0,
    kSlotImage = 1,
    kSlotBackground = 2,
    kSlotPattern = 3,
    // Picker rows count up from here, which keeps them clear of the fixed slots above however many
    // rows show.
    kSlotFirstRow = 16,
};

// The text field uses this on its left and right only, the text view on all four sides.
constexpr double kFieldInset = 4.0;
constexpr double kCaretWidth = 2.0;
// Half of the blink: the caret shows for this long, then is gone for as long.
constexpr double kCaretBlinkSeconds = 0.5;
const uikit::Color kCaretColor{0.0, 0.48, 1.0, 1.0};
const uikit::Color kPlaceholderColor{0.7, 0.7, 0.73, 1.0};
const uikit::Color kHighlightShade{0.0, 0.0, 0.0, 0.25};
// Applied to a disabled button's background, image and title alike, so that the whole button fades
// evenly.
constexpr double kDisabledOpacity = 0.45;

// Takes each inset off its own edge: a rectangle 100 wide with 10 on the left and 20 on the right
// starts 10 further in and is 70 wide. Insets larger than the rectangle give a negative size, so
// callers have to treat a size below 0 as no room.
Rect Inset(Rect rect, const uikit::EdgeInsets& insets)
{
    return Rect{rect.x + insets.left, rect.y + insets.top, rect.width - insets.left - insets.right,
                rect.height - insets.top - insets.bottom};
}

// Text drawn into the box as a label draws it, cut to what can show.
void PaintText(uikit::View& view, int slot, uikit::TextDrawing drawing, Rect box, SceneWriter& writer,
               ViewPictures& pictures, double opacity = 1.0)
{
    // Written as a negated test so that a size that is not a number is turned away along with zero
    // and negative ones.
    if (drawing.text.empty() || !(box.width > 0.0) || !(box.height > 0.0))
        return;
    // Only the part that can show is drawn, so a long text mostly out of sight costs no more than
    // its visible piece. Snapping it to whole pixels keeps the glyphs from being blurred between
    // two pixels.
    const Rect visible = writer.SnappedToPixels(writer.VisiblePart(box));
    if (visible.width <= 0.0 || visible.height <= 0.0)
        return;
    // The layout still uses the full box, so line breaks and alignment do not change as the
    // visible part moves. The visible part is given relative to the box: a box at x -10 that shows
    // from x 0 on has its visible part start at 10.
    drawing.box = box.GetSize();
    drawing.scale = writer.GetScale();
    drawing.visible = Rect{visible.x - box.x, visible.y - box.y, visible.width, visible.height};
    const VersionedPicture picture = pictures.Text(view, slot, drawing);
    if (picture.picture == nullptr)
        return;
    // The size comes from the picture that was returned, turned back into points by the scale it
    // was drawn at. The text therefore keeps its own size even where the picture's size differs
    // from the visible part's.
    const Rect placed{visible.x, visible.y, picture.picture->width / drawing.scale,
                      picture.picture->height / drawing.scale};
    writer.Picture(placed, 0.0, placed, SceneRect{0.0f, 0.0f, 1.0f, 1.0f}, picture, opacity);
}

// The image stretched over the rectangle, its caps kept at their size (shrunk when they do not fit).
void PaintStretched(uikit::View& view, int slot, const uikit::ImagePtr& image, Rect rect, bool disabled,
                    SceneWriter& writer, ViewPictures& pictures, double opacity = 1.0)
{
    // No image is a normal case, such as a button without a background, and leaves nothing drawn.
    if (image == nullptr)
        return;
    const VersionedPicture picture = pictures.Image(view, slot, image, disabled);
    if (picture.picture == nullptr)
        return;
    // Sizes and caps are counted in the image's pixels here; dividing by the image's scale below
    // turns them into points.
    const double pixelsWide = image->GetPixelWidth();
    const double pixelsHigh = image->GetPixelHeight();
    const double left = image->GetLeftCapWidth();
    const double top = image->GetTopCapHeight();
    // A stretchable image's middle is one pixel wide; its far caps are the rest.
    const double right = left > 0.0 ? std::max(0.0, pixelsWide - left - 1.0) : 0.0;
    // Without a cap on the near side the image has no fixed middle pixel, and the far cap is 0
    // too. For example, an image 21 pixels high with a top cap of 10 has a bottom cap of 21 - 10 -
    // 1 = 10.
    const double bottom = top > 0.0 ? std::max(0.0, pixelsHigh - top - 1.0) : 0.0;
    const double scale = image->GetScale();
    // The two caps shrink together when they need more than the rectangle has: caps of 10 and 10
    // points in a width of 10 give 0.5, so each becomes 5 wide. The tiny lower bound avoids a
    // division by zero when there are no caps, and the factor is then 1 for any ordinary width.
    const double fitX = std::min(1.0, rect.width / std::max(1e-9, (left + right) / scale));
    const double fitY = std::min(1.0, rect.height / std::max(1e-9, (top + bottom) / scale));
    // The four cuts across the rectangle. With caps of 10 points in a rectangle 100 wide at x 0
    // they fall at 0, 10, 90 and 100, so only the middle column stretches.
    const double xs[4] = {rect.x, rect.x + left / scale * fitX, rect.x + rect.width - right / scale * fitX,
                          rect.x + rect.width};
    const double ys[4] = {rect.y, rect.y + top / scale * fitY, rect.y + rect.height - bottom / scale * fitY,
                          rect.y + rect.height};
    // The same cuts as shares of the picture. They use the unshrunk caps, since a shrunk cap still
    // shows all of its pixels.
    const float us[4] = {0.0f, static_cast<float>(left / pixelsWide), static_cast<float>(1.0 - right / pixelsWide), 1.0f};
    const float vs[4] = {0.0f, static_cast<float>(top / pixelsHigh), static_cast<float>(1.0 - bottom / pixelsHigh), 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const Rect cell{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            // Columns and rows without extent drop out here. An image without caps has empty outer
            // cells, which leaves the one middle cell stretched over the whole rectangle.
            if (cell.width <= 0.0 || cell.height <= 0.0)
                continue;
            const SceneRect uv{us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]};
            writer.Picture(cell, 0.0, cell, uv, picture, opacity);
        }
}

// Draw has to come before GetLastTextRect is read below, because that rectangle is where the text
// goes. The font is taken at the displayed point size, which may differ from the size set on the
// label.
bool PaintLabel(uikit::Label& label, SceneWriter& writer, ViewPictures& pictures)
{
    // A label of its own may move its text (DrawTextInRect).
    label.Draw();
    uikit::TextDrawing drawing;
    drawing.text = label.GetText();
    drawing.font = label.GetFont().WithSize(label.GetDisplayedPointSize());
    drawing.color = label.GetTextColor();
    drawing.alignment = label.GetTextAlignment();
    drawing.numberOfLines = label.GetNumberOfLines();
    drawing.lineBreakMode = label.GetLineBreakMode();
    PaintText(label, kSlotText, drawing, label.GetLastTextRect(), writer, pictures);
    return true;
}

// The image's natural size, cut down to the room where it does not fit (it is stretched to that).
uikit::Size FittedImageSize(uikit::Size natural, uikit::Size room)
{
    // Each axis is cut on its own, so proportions may change: 40 by 20 in a room of 30 by 30
    // becomes 30 by 20. The inner maximum keeps the upper limit from falling below the lower one,
    // which std::clamp requires, and a negative room gives 0.
    return uikit::Size{std::clamp(room.width, 0.0, std::max(0.0, natural.width)),
                       std::clamp(room.height, 0.0, std::max(0.0, natural.height))};
}

bool PaintButton(uikit::Button& button, SceneWriter& writer, ViewPictures& pictures)
{
    const Rect bounds = button.GetBounds();
    const bool disabled = !button.IsEnabled();
    const double opacity = disabled ? kDisabledOpacity : 1.0;
    // The background covers the full bounds and ignores the content insets. It is written first so
    // that the image and title lie over it.
    PaintStretched(button, kSlotBackground, button.GetCurrentBackgroundImage(), bounds, false, writer, pictures, opacity);

    // Image and title lie side by side at their natural sizes, centred in the content; each one's
    // insets narrow the room it is centred in, so they move it without shrinking it.
    const Rect content = Inset(bounds, button.GetContentEdgeInsets());
    const Rect imageRoom = Inset(content, button.GetImageEdgeInsets());
    const Rect titleRoom = Inset(content, button.GetTitleEdgeInsets());
    const uikit::ImagePtr image = button.GetCurrentImage();
    const uikit::Size imageSize =
        image != nullptr ? FittedImageSize(image->GetSize(), imageRoom.GetSize()) : uikit::Size();
    const std::string title = button.GetCurrentTitle();
    const uikit::Font font = button.GetTitleLabel().GetFont();
    uikit::Size titleSize = title.empty() ? uikit::Size() : uikit::TextSize(title, font);
    // The image has first claim on the width and the title gets what is left, never less than 0. A
    // title cut to 0 is skipped by PaintText.
    titleSize.width = std::min(titleSize.width, std::max(0.0, titleRoom.width - imageSize.width));
    // Image and title are centred as one block. In a room 100 wide, an image of 20 and a title of
    // 60 make 80, so the image starts at 10 and the title at 30.
    const double together = imageSize.width + titleSize.width;
    if (image != nullptr)
    {
        const Rect imageRect{imageRoom.x + (imageRoom.width - together) / 2.0,
                             imageRoom.y + (imageRoom.height - imageSize.height) / 2.0, imageSize.width,
                             imageSize.height};
        PaintPicture(imageRect, 0.0, uikit::ContentsGravity::kResize, pictures.Image(button, kSlotImage, image, disabled),
                     writer, opacity);
    }
    uikit::TextDrawing drawing;
    drawing.text = title;
    drawing.font = font;
    drawing.color = button.GetCurrentTitleColor();
    drawing.alignment = uikit::kTextAlignmentCenter;
    // The title starts after the image's width even though it is centred in its own room, so with
    // equal insets the two touch without overlapping.
    const Rect titleRect{titleRoom.x + (titleRoom.width - together) / 2.0 + imageSize.width,
                         titleRoom.y + (titleRoom.height - titleSize.height) / 2.0, titleSize.width, titleSize.height};
    PaintText(button, kSlotText, drawing, titleRect, writer, pictures, opacity);
    // Pressed: shaded, unless a picture of its own shows the press.
    const bool ownHighlight = button.GetBackgroundImage(uikit::kControlStateHighlighted) !=
                              button.GetBackgroundImage(uikit::kControlStateNormal);
    // The shade goes on last, over the title too, and follows the layer's rounded corners. A
    // disabled button is not shaded even when it is highlighted.
    if (button.IsHighlighted() && !disabled && !ownHighlight && button.GetAdjustsImageWhenHighlighted())
        writer.Fill(bounds, button.GetLayer().GetCornerRadius(), kHighlightShade);
    return true;
}

// Steps through the text by code point, not by byte, so a character stored in two bytes becomes
// one dot. The real text never reaches the drawing this way.
std::string Dots(const std::string& text)
{
    std::string dots;
    for (size_t offset = 0; offset < text.size();)
    {
        uikit::NextCodePoint(text, offset);
        dots += "\xE2\x80\xA2";
    }
    return dots;
}

bool PaintTextField(uikit::TextField& field, SceneWriter& writer, ViewPictures& pictures, double time)
{
    const Rect bounds = field.GetBounds();
    PaintStretched(field, kSlotBackground, field.GetBackground(), bounds, false, writer, pictures);
    double rightRoom = 0.0;
    // The right view takes room only in the mode that always shows it; in other modes the text may
    // run the full width.
    if (field.GetRightView() != nullptr && field.GetRightViewMode() == uikit::kTextFieldViewModeAlways)
        rightRoom = field.GetRightView()->GetFrame().width;
    // A field 200 wide with a right view of 30 leaves 200 - 8 - 30 = 162 for the text, starting at
    // 4. A field too narrow for that gets a width of 0, and PaintText then draws nothing.
    const Rect textRect{kFieldInset, 0.0, std::max(0.0, bounds.width - 2.0 * kFieldInset - rightRoom), bounds.height};
    const bool empty = field.GetText().empty();
    uikit::TextDrawing drawing;
    drawing.text = empty ? field.GetPlaceholder() : (field.IsSecureTextEntry() ? Dots(field.GetText()) : field.GetText());
    drawing.font = field.GetFont();
    drawing.color = empty ? kPlaceholderColor : field.GetTextColor();
    drawing.lineBreakMode = uikit::kLineBreakClip;
    const double width = uikit::TextSize(drawing.text, drawing.font).width;
    // A text 200 wide in a room of 150 has its font cut to 0.75 of its size. The test for a width
    // above 0 guards the division.
    if (field.GetAdjustsFontSizeToFitWidth() && width > textRect.width && width > 0.0)
        drawing.font.pointSize *= textRect.width / width;
    // Measured again because the font may just have shrunk; the old width would put the caret in
    // the wrong place.
    const double shownWidth = uikit::TextSize(drawing.text, drawing.font).width;
    // While it is edited, the end of a text too long for the field shows, with the caret.
    const bool editing = field.IsFirstResponder();
    if (editing && shownWidth > textRect.width)
        drawing.alignment = uikit::kTextAlignmentRight;
    PaintText(field, kSlotText, drawing, textRect, writer, pictures);
    // Over a full blink of 1 second the caret shows in the first half: at 1.2 seconds the
    // remainder is 0.2 and it is drawn, at 1.7 it is 0.7 and it is not. A negative time counts as
    // 0.
    if (!editing || std::fmod(std::max(0.0, time), 2.0 * kCaretBlinkSeconds) >= kCaretBlinkSeconds)
        return true;
    // In an empty field the caret stands at the start, before the placeholder. Otherwise it
    // follows the text and stops at the right edge of the room when the text is longer.
    const double caretX = textRect.x + (empty ? 0.0 : std::min(shownWidth, textRect.width));
    const double lineHeight = uikit::FontLineHeight(drawing.font);
    writer.Fill(Rect{caretX, (bounds.height - lineHeight) / 2.0, kCaretWidth, lineHeight}, 0.0, kCaretColor);
    return true;
}

bool PaintImageView(uikit::ImageView& view, SceneWriter& writer, ViewPictures& pictures)
{
    const uikit::ImagePtr image = view.GetDisplayedImage();
    // Still counts as painted: returning false would tell the caller that this view is not a
    // control drawn here.
    if (image == nullptr)
        return true;
    const uikit::Layer& layer = view.GetLayer();
    // The corner radius cuts the image only when the view clips to its bounds; otherwise the image
    // keeps square corners.
    PaintPicture(view.GetBounds(), view.GetClipsToBounds() ? layer.GetCornerRadius() : 0.0, layer.GetContentsGravity(),
                 pictures.Image(view, kSlotImage, image, false), writer);
    return true;
}

bool PaintActivityIndicator(uikit::ActivityIndicatorView& view, SceneWriter& writer, ViewPictures& pictures,
                            double time)
{
    // A stopped spinner that hides is done without drawing. One that stays visible is drawn below
    // at step 0, so it stands still.
    if (!view.IsAnimating() && view.GetHidesWhenStopped())
        return true;
    const SpinnerLook look = SpinnerLookOf(view.GetStyle());
    const Rect bounds = view.GetBounds();
    const Rect box = writer.SnappedToPixels(
        Rect{(bounds.width - look.side) / 2.0, (bounds.height - look.side) / 2.0, look.side, look.side});
    const int step = view.IsAnimating() ? SpinnerStep(time) : 0;
    // Taken from the snapped box, so that one pixel of the picture falls on one pixel of the
    // screen. Rounding removes the small error of the multiplication before the cast.
    const int pixels = static_cast<int>(std::lround(box.width * writer.GetScale()));
    // The key names everything the drawing depends on: the style gives the look, the step the
    // brightest spoke, and the pixels the size. Anything new that changes the picture has to join
    // it, or a kept picture could be taken for the wrong one.
    const std::string key = std::to_string(view.GetStyle()) + "|" + std::to_string(step) + "|" + std::to_string(pixels);
    const VersionedPicture picture =
        pictures.Drawn(view, kSlotImage, key, [&]() { return DrawSpinner(look, step, pixels); });
    writer.Picture(box, 0.0, box, SceneRect{0.0f, 0.0f, 1.0f, 1.0f}, picture);
    return true;
}

bool PaintProgress(uikit::ProgressView& view, SceneWriter& writer)
{
    const Rect bounds = view.GetBounds();
    // Half the height as radius gives the track and the bar fully round ends.
    const double radius = bounds.height / 2.0;
    writer.Fill(bounds, radius, uikit::Color{0.72, 0.72, 0.75, 1.0});
    // Written after the track so that it covers it. At a progress of 0.25 a view 200 wide gets a
    // bar 50 wide.
    writer.Fill(Rect{0.0, 0.0, bounds.width * view.GetProgress(), bounds.height}, radius, view.GetProgressTintColor());
    return true;
}

bool PaintPicker(uikit::PickerView& picker, SceneWriter& writer, ViewPictures& pictures)
{
    const Rect bounds = picker.GetBounds();
    // The wheel shows only what turns within its bounds.
    const ViewPlacement placement = writer.GetPlacement();
    writer.SetPlacement(ClippedToRect(placement, Rect{0.0, 0.0, bounds.width, bounds.height}));
    const double rowHeight = uikit::PickerView::kRowHeight;
    const double middle = (bounds.height - rowHeight) / 2.0;
    writer.Fill(Rect{0.0, middle, bounds.width, rowHeight}, 0.0, uikit::Color{0.0, 0.0, 0.0, 0.08});
    const int selected = picker.GetSelectedRow();
    // How many rows fit above the middle one, counting a partly visible one. With bounds 200 high
    // and rows of 40, the middle row starts at 80 and the reach is 2, so offsets -2 to 2 give five
    // rows.
    const int reach = static_cast<int>(std::ceil(middle / rowHeight));
    const int rows = picker.GetRowCount();
    for (int offset = -reach; offset <= reach; ++offset)
    {
        const int row = selected + offset;
        // Near the start or end of the list some places on the wheel have no row and stay empty.
        if (row < 0 || row >= rows)
            continue;
        uikit::TextDrawing drawing;
        drawing.text = picker.GetTitle(row);
        drawing.font = uikit::Font{"OpenSans", 20.0};
        drawing.color = offset == 0 ? uikit::Color::Black() : uikit::Color{0.55, 0.55, 0.58, 1.0};
        drawing.alignment = uikit::kTextAlignmentCenter;
        // The slot follows the place on the wheel, not the row number, so a long list uses no more
        // slots than there are places. Adding the reach makes the smallest offset land on the
        // first row slot.
        PaintText(picker, kSlotFirstRow + offset + reach, drawing,
                  Rect{0.0, middle + offset * rowHeight, bounds.width, rowHeight}, writer, pictures);
    }
    writer.SetPlacement(placement);
    return true;
}

bool PaintTextView(uikit::TextView& view, SceneWriter& writer, ViewPictures& pictures)
{
    const Rect bounds = view.GetBounds();
    const Rect box{kFieldInset, kFieldInset, bounds.width - 2.0 * kFieldInset, bounds.height - 2.0 * kFieldInset};
    uikit::TextDrawing drawing;
    // An empty view shows its placeholder, and the colour below is chosen by the same test.
    drawing.text = view.GetText().empty() ? view.GetPlaceholder() : view.GetText();
    drawing.font = view.GetFont();
    drawing.color = view.GetText().empty() ? kPlaceholderColor : view.GetTextColor();
    drawing.numberOfLines = 0;
    drawing.lineBreakMode = uikit::kLineBreakWordWrap;
    // Its text starts at the top: the box is as tall as the text that shows.
    const uikit::Size text = uikit::TextSizeInBox(drawing.text, drawing.font, box.GetSize(), 0);
    PaintText(view, kSlotText, drawing, Rect{box.x, box.y, box.width, std::min(box.height, text.height)}, writer,
              pictures);
    return true;
}
}  // namespace controlpainter_detail

using namespace controlpainter_detail;

void PaintPicture(Rect bounds, double radius, uikit::ContentsGravity gravity, const VersionedPicture& picture,
                  SceneWriter& writer, double opacity)
{
    // Also keeps the divisions by the picture's width and height below from dividing by zero.
    if (picture.picture == nullptr || picture.picture->width <= 0 || picture.picture->height <= 0)
        return;
    Rect placed = bounds;
    if (gravity != uikit::ContentsGravity::kResize)
    {
        const double across = bounds.width / picture.picture->width;
        const double down = bounds.height / picture.picture->height;
        // The smaller factor shows the whole picture, the larger one covers the bounds; any
        // gravity other than the two named here covers. For a picture 200 by 200 in bounds 100 by
        // 50 the factors are 0.5 and 0.25: the first case gives 50 by 50 at x 25, the second 100
        // by 100 at y -25.
        const double scale = gravity == uikit::ContentsGravity::kResizeAspect ? std::min(across, down)
                                                                               : std::max(across, down);
        const double width = picture.picture->width * scale;
        const double height = picture.picture->height * scale;
        placed = Rect{bounds.x + (bounds.width - width) / 2.0, bounds.y + (bounds.height - height) / 2.0, width, height};
    }
    // The shape is what gets painted, while the placement keeps the picture's full extent. A
    // picture larger than the bounds is therefore cut at their edge and not squeezed into them.
    const Rect shape = IntersectRects(placed, bounds);
    writer.Picture(shape, radius, placed, SceneRect{0.0f, 0.0f, 1.0f, 1.0f}, picture, opacity);
}

void PaintBackgroundPattern(uikit::View& view, SceneWriter& writer, ViewPictures& pictures)
{
    const uikit::ImagePtr& pattern = view.GetBackgroundPattern();
    const Rect bounds = view.GetBounds();
    if (pattern == nullptr || pattern->GetPixelWidth() <= 0 || pattern->GetPixelHeight() <= 0 || !(bounds.width > 0.0) ||
        !(bounds.height > 0.0))
        return;
    // In the pattern's own pixels, whole tiles' worth, so that it lands at its scale.
    const double scale = pattern->GetScale();
    // Rounded up so that a last partial pixel is still covered. The limit is applied before the
    // cast, which keeps a huge view within the range of int and the picture within its largest
    // side.
    const int across = static_cast<int>(std::ceil(std::min(bounds.width * scale, double(kLargestViewPictureSide))));
    const int down = static_cast<int>(std::ceil(std::min(bounds.height * scale, double(kLargestViewPictureSide))));
    const VersionedPicture picture = pictures.Pattern(view, kSlotPattern, pattern, across, down);
    if (picture.picture == nullptr)
        return;
    // Turned back into points from the rounded count, not taken from the bounds, so the tiles are
    // not stretched. At scale 2 a width of 100.3 needs 201 pixels, which is 100.5 points; the
    // extra 0.2 is cut off by the bounds.
    const Rect placed{0.0, 0.0, across / scale, down / scale};
    writer.Picture(bounds, view.GetLayer().GetCornerRadius(), placed, SceneRect{0.0f, 0.0f, 1.0f, 1.0f}, picture);
}

// The first matching type wins, and a class derived from a listed control is painted as that
// control. A new type that derives from one already listed has to be tested before it. The result
// says whether the view was recognised, not whether anything was drawn.
bool PaintControl(uikit::View& view, SceneWriter& writer, ViewPictures& pictures, double time)
{
    if (auto* label = dynamic_cast<uikit::Label*>(&view))
        return PaintLabel(*label, writer, pictures);
    if (auto* button = dynamic_cast<uikit::Button*>(&view))
        return PaintButton(*button, writer, pictures);
    if (auto* field = dynamic_cast<uikit::TextField*>(&view))
        return PaintTextField(*field, writer, pictures, time);
    if (auto* image = dynamic_cast<uikit::ImageView*>(&view))
        return PaintImageView(*image, writer, pictures);
    if (auto* spinner = dynamic_cast<uikit::ActivityIndicatorView*>(&view))
        return PaintActivityIndicator(*spinner, writer, pictures, time);
    if (auto* progress = dynamic_cast<uikit::ProgressView*>(&view))
        return PaintProgress(*progress, writer);
    if (auto* picker = dynamic_cast<uikit::PickerView*>(&view))
        return PaintPicker(*picker, writer, pictures);
    if (auto* text = dynamic_cast<uikit::TextView*>(&view))
        return PaintTextView(*text, writer, pictures);
    return false;
}
