/*
 * Converts colours between the stored text, Qt's QColor and the TColor value. Named constants are
 * written and read by their names from one table, matched ignoring case on reading; any other
 * value is written as "$" and eight uppercase hex digits. A TColor keeps red in its low byte, then
 * green, then blue. A value whose top byte is all ones instead picks a desktop colour from the
 * system table by its low byte. clNone stands for no colour: fully transparent in Qt terms.
 */
#include "platform/ColorText.h"

#include "platform/IntText.h"

#include <array>
#include <iterator>

namespace pw {

namespace {

struct NamedColor {
    TColor value;
    const char* name;
};

// Lookup goes in table order, so where two entries share a value, writing gives the first one's
// name.
constexpr NamedColor kNamedColors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// The desktop's default colours (0xRRGGBB) by system colour index; index 25 is unused.
constexpr QRgb kSystemRgb[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x0078D7, 0xF0F0F0,
};

} // namespace

QString ColorToString(TColor color)
{
    // Every object saved names several colours: the names are made into strings once.
    static const auto names = [] {
        std::array<QString, std::size(kNamedColors)> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = QString::fromLatin1(kNamedColors[i].name);
        return made;
    }();
    for (size_t i = 0; i < names.size(); ++i) {
        if (kNamedColors[i].value == color)
            return names[i];
    }
    // An unnamed value, for example red 0x12, green 0x34, blue 0x56, is 0x00563412 and is written
    // "$00563412".
    return QStringLiteral("$%1").arg(uint(static_cast<uint32_t>(color)), 8, 16, QLatin1Char('0')).toUpper();
}

bool StringToColor(const QString& text, TColor* color)
{
    const QString t = text.trimmed();
    for (const NamedColor& c : kNamedColors) {
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            *color = c.value;
            return true;
        }
    }
    // Text that names no colour goes to IntFromText; when that fails, *color is left untouched and
    // false is returned.
    const std::optional<int32_t> value = IntFromText(t);
    if (!value)
        return false;
    *color = *value;
    return true;
}

QColor ToQColor(TColor color)
{
    if (color == clNone)
        return QColor(Qt::transparent);
    if (color == clDefault)
        color = clWindow;
    const auto bits = static_cast<uint32_t>(color);
    // A top byte of all ones marks a system colour; a low byte past the table's 31 entries gives
    // black.
    if ((bits & 0xFF000000u) == 0xFF000000u) {
        const uint32_t index = bits & 0xFFu;
        return QColor(index < std::size(kSystemRgb) ? kSystemRgb[index] : 0u);
    }
    // The low byte is red: 0x00563412 gives red 0x12, green 0x34, blue 0x56.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color)
{
    // Any alpha above zero is dropped, so a half-transparent colour is stored opaque; only full
    // transparency maps to clNone.
    if (!color.isValid() || color.alpha() == 0)
        return clNone;
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

} // namespace pw
