#pragma once
// Colours as the system stores them: a TColor is 0x00BBGGRR (Windows order). Text form: one of
// the standard cl* names when the value has one, otherwise "$" and 8 hex digits; reading also
// accepts decimal and "$"/"0x" hex.
#include <QColor>
#include <QString>
#include <cstdint>

namespace pw {

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

QString ColorToString(TColor color);
// Returns false (and leaves *color alone) when the text names no colour.
bool StringToColor(const QString& text, TColor* color);

QColor ToQColor(TColor color);   // system colours (negative values) map to a plausible RGB
TColor FromQColor(const QColor& color);

} // namespace pw
