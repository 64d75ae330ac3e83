/*
 * Turns the JSON text of the promotion panel's configuration into plain data, stopping at the
 * first value that breaks a rule. Parse builds the value tree, then hands the layout, the items
 * and the assets, in that order, to the Read functions, which pull members out through a
 * PromoFieldReader. A failure sets the one problem string they share by reference and travels back
 * as false. The document is filled in place, so after a failure it holds whatever had been read by
 * then.
 */
#include "Game/Utility/PromoDocument.h"

#include <cmath>

#include "Platform/Managed/Json/JsonValue.h"

namespace Game
{
using managed::JsonValue;

namespace
{
// Counted in UTF-16 units, not bytes or characters; exactly 2048 still passes.
constexpr size_t kMaxTextLength = 2048;
// Applies to either sign. The bound is far inside the range of a float, so the narrowing in Float
// cannot overflow.
constexpr double kLargestNumber = 1e6;

// Typed reads from one JSON object. It keeps references only, so the object and the problem string
// must outlive it. Int, Double, Float and Text leave the target untouched on failure, while
// Positive and Token store the value before their last checks.
class PromoFieldReader
{
public:
    PromoFieldReader(const JsonValue& object, std::string& problem) : m_Object(object), m_Problem(problem) {}

    bool Int(const char16_t* key, int32_t& value, int32_t lowest, int32_t highest)
    {
        const JsonValue* member = Member(key, JsonValue::kNumber);
        if (member == nullptr)
            return false;
        // The range is tested on the double, because converting one that does not fit int32_t is
        // undefined. Both ends are allowed: for "columns", 1 and 16 pass, 0, 17 and 2.5 fail.
        if (!member->integral || member->number < lowest || member->number > highest)
            return Fail(key, "is not a whole number in range");
        value = int32_t(member->number);
        return true;
    }
    bool Double(const char16_t* key, double& value)
    {
        const JsonValue* member = Member(key, JsonValue::kNumber);
        if (member == nullptr)
            return false;
        // The finite test is needed for NaN, which would slip through the comparison after it.
        if (!std::isfinite(member->number) || std::fabs(member->number) > kLargestNumber)
            return Fail(key, "is out of range");
        value = member->number;
        return true;
    }
    bool Float(const char16_t* key, float& value)
    {
        double number = 0;
        if (!Double(key, number))
            return false;
        value = float(number);
        return true;
    }
    bool Positive(const char16_t* key, float& value)
    {
        if (!Float(key, value))
            return false;
        // Zero fails too. The float is tested, not the double, so a value as small as 1e-60, which
        // rounds to 0, is refused.
        return value > 0 ? true : Fail(key, "is not positive");
    }
    bool Text(const char16_t* key, std::u16string& value)
    {
        const JsonValue* member = Member(key, JsonValue::kString);
        if (member == nullptr)
            return false;
        if (member->text.size() > kMaxTextLength)
            return Fail(key, "is too long");
        value = member->text;
        return true;
    }
    // Letters, digits and "+-._", starting with a letter unless empty is allowed.
    bool Token(const char16_t* key, std::u16string& value, bool emptyAllowed)
    {
        if (!Text(key, value))
            return false;
        if (value.empty())
            return emptyAllowed ? true : Fail(key, "is empty");
        // A tighter limit than the one Text has already applied; 128 units pass, 129 fail.
        if (value.size() > 128)
            return Fail(key, "is too long");
        for (char16_t c : value)
        {
            const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
            const bool digit = c >= u'0' && c <= u'9';
            if (!letter && !digit && c != u'+' && c != u'-' && c != u'.' && c != u'_')
                return Fail(key, "holds a character that is not allowed");
        }
        return true;
    }
    // Finds a member and checks its kind, recording the reason when either fails. The typed reads
    // go through it, and Parse and ReadAssets call it directly for nested objects and arrays.
    const JsonValue* Member(const char16_t* key, JsonValue::Kind kind)
    {
        const JsonValue* member = m_Object.Find(key);
        if (member == nullptr)
        {
            Fail(key, "is missing");
            return nullptr;
        }
        if (member->kind != kind)
        {
            Fail(key, "has the wrong type");
            return nullptr;
        }
        return member;
    }

private:
    // Returns false in every case, so a caller can record the reason and fail in one return
    // statement.
    bool Fail(const char16_t* key, const char* what)
    {
        std::string name;
        // The narrowing keeps the name intact because the keys passed in are plain ASCII literals;
        // a missing "rows" gives the text "rows" is missing, with the quotes around the name.
        for (const char16_t* c = key; *c; ++c)
            name += char(*c);
        m_Problem = "\"" + name + "\" " + what;
        return false;
    }

    const JsonValue& m_Object;
    std::string& m_Problem;
};

bool ReadLayout(const JsonValue& object, PromoLayout& layout, std::string& problem)
{
    PromoFieldReader read(object, problem);
    std::u16string colour;
    // The && chain stops at the first failure, so the problem names the first bad member in this
    // order, not in document order. The colour goes to a local because it still has to be
    // converted.
    const bool ok = read.Int(u"columns", layout.columns, 1, PromoDocument::kMaxGridSide) &&
                    read.Float(u"rowSpacing", layout.rowSpacing) &&
                    read.Int(u"rows", layout.rows, 1, PromoDocument::kMaxGridSide) &&
                    read.Positive(u"slideTime", layout.slideTime) && read.Float(u"reserved1", layout.reserved1) &&
                    read.Text(u"dimColour", colour) && read.Positive(u"heightFraction", layout.heightFraction) &&
                    read.Positive(u"verticalPosition", layout.verticalPosition) &&
                    read.Text(u"backgroundImage", layout.backgroundImage) &&
                    read.Text(u"overlayPrefix", layout.overlayPrefix) && read.Text(u"handleImage", layout.handleImage) &&
                    read.Text(u"countImage", layout.countImage) && read.Text(u"installBadge", layout.installBadge) &&
                    read.Text(u"updateBadge", layout.updateBadge) && read.Text(u"reserved2", layout.reserved2) &&
                    read.Text(u"dotImage", layout.dotImage) && read.Text(u"activeDotImage", layout.activeDotImage) &&
                    read.Float(u"dotSpacing", layout.dotSpacing) && read.Float(u"scrollSpring", layout.scrollSpring) &&
                    read.Double(u"reserved3", layout.reserved3);
    if (!ok)
        return false;
    // Positive has already refused zero and below, so the accepted range is above 0 up to and
    // including 1.
    if (layout.heightFraction > 1)
    {
        problem = "\"heightFraction\" is above 1";
        return false;
    }
    // A malformed colour does not fail the document; it becomes white.
    layout.dimColour = PromoDocument::ParseColour(colour);
    return true;
}

bool ReadItem(const JsonValue& object, PromoItemText& item, std::string& problem)
{
    // Array elements do not pass through Member, so their kind is checked here.
    if (object.kind != JsonValue::kObject)
    {
        problem = "an item is not an object";
        return false;
    }
    PromoFieldReader read(object, problem);
    // Only the scheme suffix may be empty among the tokens; the text members may be empty as well,
    // but must be present.
    return read.Text(u"id", item.id) && read.Text(u"installedImage", item.installedImage) &&
           read.Text(u"updateImage", item.updateImage) && read.Text(u"installImage", item.installImage) &&
           read.Token(u"urlScheme", item.urlScheme, false) && read.Token(u"schemeSuffix", item.schemeSuffix, true) &&
           read.Token(u"storeId", item.storeId, false) && read.Text(u"trackingId", item.trackingId);
}

// Serves both asset lists, which differ only in the name of the first member: "document" for an
// atlas, "font" for a font.
bool ReadUrls(const JsonValue& object, const char16_t* firstKey, PromoAssetUrls& urls, std::string& problem)
{
    if (object.kind != JsonValue::kObject)
    {
        problem = "an asset entry is not an object";
        return false;
    }
    PromoFieldReader read(object, problem);
    return read.Text(firstKey, urls.first) && read.Text(u"texture", urls.second);
}

bool ReadAssets(const JsonValue& object, PromoDocument& document, std::string& problem)
{
    PromoFieldReader read(object, problem);
    const JsonValue* atlases = read.Member(u"atlases", JsonValue::kArray);
    // Fonts are looked up only when the atlases were found, so the first problem is not
    // overwritten and one null test covers both.
    const JsonValue* fonts = atlases ? read.Member(u"fonts", JsonValue::kObject) : nullptr;
    if (fonts == nullptr)
        return false;
    // Tested before anything is copied, and for each list separately: 16 atlases with 16 fonts
    // pass, 17 of either fail.
    if (atlases->items.size() > size_t(PromoDocument::kMaxAssets) || fonts->members.size() > size_t(PromoDocument::kMaxAssets))
    {
        problem = "too many assets";
        return false;
    }
    for (const JsonValue& entry : atlases->items)
    {
        document.atlases.emplace_back();
        if (!ReadUrls(entry, u"document", document.atlases.back(), problem))
            return false;
    }
    // The fonts are object members, but their names are not kept; only the two addresses of each
    // are.
    for (const managed::JsonMember& entry : fonts->members)
    {
        document.fonts.emplace_back();
        if (!ReadUrls(entry.value, u"font", document.fonts.back(), problem))
            return false;
    }
    return true;
}

// The value 0 to 15 of a digit in either case, or -1 for any other character.
int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}
}  // namespace

ZelvoEngine::Color PromoDocument::ParseColour(std::u16string_view text)
{
    const ZelvoEngine::Color white{1, 1, 1, 1};
    // Nine characters are the mark and eight digits, so a six-digit colour such as "#ff8000" gives
    // white.
    if (text.size() != 9 || text[0] != u'#')
        return white;
    float parts[4];
    for (int i = 0; i < 4; ++i)
    {
        // Pair i sits at 1 + 2i and 2 + 2i. For "#ff8000ff" the pairs give 255, 128, 0 and 255, so
        // the colour is about (1, 0.502, 0, 1).
        const int high = HexDigit(text[size_t(1 + 2 * i)]), low = HexDigit(text[size_t(2 + 2 * i)]);
        if (high < 0 || low < 0)
            return white;
        parts[i] = float(high * 16 + low) / 255.0f;
    }
    return ZelvoEngine::Color{parts[0], parts[1], parts[2], parts[3]};
}

bool PromoDocument::Parse(const std::string& utf8, PromoDocument& document, std::string& problem)
{
    // Clears what an earlier parse left, since the lists below are appended to.
    document = PromoDocument();
    JsonValue root;
    managed::JsonError error;
    if (!managed::ParseJson(utf8, root, error))
    {
        problem = "not JSON: " + error.ToString();
        return false;
    }
    if (root.kind != JsonValue::kObject)
    {
        problem = "the document is not an object";
        return false;
    }
    PromoFieldReader read(root, problem);
    const JsonValue* layout = read.Member(u"layout", JsonValue::kObject);
    if (layout == nullptr || !ReadLayout(*layout, document.layout, problem))
        return false;
    // Find is used instead of Member because a missing list is no failure. The return comes before
    // the assets are looked at, so they are neither needed nor read then.
    const JsonValue* items = root.Find(u"items");
    if (items == nullptr)
        return true;
    if (items->kind != JsonValue::kArray)
    {
        problem = "\"items\" has the wrong type";
        return false;
    }
    if (items->items.size() > size_t(kMaxItems))
    {
        problem = "too many items";
        return false;
    }
    // Set for an empty array too, which tells it apart from a document with no list.
    document.hasItems = true;
    for (const JsonValue& entry : items->items)
    {
        document.items.emplace_back();
        if (!ReadItem(entry, document.items.back(), problem))
            return false;
    }
    // Once "items" is present, even empty, the assets are required.
    const JsonValue* assets = read.Member(u"assets", JsonValue::kObject);
    return assets != nullptr && ReadAssets(*assets, document, problem);
}
}  // namespace Game
