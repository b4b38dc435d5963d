/*
 * Converts the diagram's value types to and from their component-text names, and rounds diagram
 * values to integers. Bit and enumeration names come from static lists whose positions match the
 * enumerators, so a name's position is its value. Bit n of a restriction set is
 * ControlRestrictionNames()[n], and each PW_NAMES list works the same way.
 */
#include "diagram/DiagramTypes.h"
#include <cfenv>
#include <climits>
#include <cmath>

namespace pw {

int RoundHalfEven(double value)
{
    // NaN and infinities have no integer value, so they give 0 instead of reaching an undefined
    // conversion.
    if (!std::isfinite(value))
        return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    const double r = std::nearbyint(value);
    // Results outside the int range are clamped, because converting such a double to int is
    // undefined: 3e9 gives INT_MAX and -3e9 gives INT_MIN.
    if (r >= double(INT_MAX))
        return INT_MAX;
    if (r <= double(INT_MIN))
        return INT_MIN;
    return int(r);
}

const QStringList& ControlRestrictionNames()
{
    // The order must follow the TControlRestriction bits, from crNoMove at bit 0 to crNoDelete at
    // bit 7.
    static const QStringList names = {
        QStringLiteral("crNoMove"),    QStringLiteral("crNoResize"), QStringLiteral("crNoRotation"),
        QStringLiteral("crKeepRatio"), QStringLiteral("crNoLink"),   QStringLiteral("crNoEdit"),
        QStringLiteral("crNoSelect"),  QStringLiteral("crNoDelete"),
    };
    return names;
}

QStringList RestrictionNames(TControlRestrictions restrictions)
{
    QStringList names;
    // For 0x05 this yields crNoMove and crNoRotation. Bits above the eighth have no name and are
    // dropped.
    for (int i = 0; i < ControlRestrictionNames().size(); ++i)
        if (restrictions & (1u << i))
            names << ControlRestrictionNames()[i];
    return names;
}

TControlRestrictions RestrictionsFromNames(const QStringList& names)
{
    TControlRestrictions r = 0;
    for (const QString& n : names) {
        // Names match without regard to case, so "crnomove" sets bit 0. Several matching names
        // simply OR their bits together.
        for (int i = 0; i < ControlRestrictionNames().size(); ++i)
            if (n.compare(ControlRestrictionNames()[i], Qt::CaseInsensitive) == 0)
                r |= 1u << i;
    }
    return r;
}

QFont DiagramFont::ToQFont() const
{
    QFont f(Name);
    // QFont needs a positive point size, so a stored size of 0 or less paints at 1 point.
    f.setPointSize(Size > 0 ? Size : 1);
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setUnderline(Style & fsUnderline);
    f.setStrikeOut(Style & fsStrikeOut);
    return f;
}

// Each list is built once, on its first call. Its order must follow the enum's declaration order,
// because readers turn a name's position into the enumerator value.
#define PW_NAMES(fn, ...)                                                                                              \
    const QStringList& fn()                                                                                            \
    {                                                                                                                  \
        static const QStringList names = {__VA_ARGS__};                                                                \
        return names;                                                                                                  \
    }

PW_NAMES(PenStyleNames, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear")
PW_NAMES(GradientDirectionNames, "gdHorizontal", "gdVertical", "gdForwardDiagonal", "gdBackwardDiagonal")
PW_NAMES(CellAlignmentNames, "taLeftJustify", "taCenter", "taRightJustify")
PW_NAMES(CellVertAlignmentNames, "vaTop", "vaCenter", "vaBottom")
PW_NAMES(BlockShapeNames, "bsNoShape", "bsRectangle", "bsEllipse", "bsRoundRect")
PW_NAMES(BitmapModeNames, "bmCenter", "bmStretch", "bmTile")
PW_NAMES(SelectionModeNames, "slmMultiple", "slmGroup")
PW_NAMES(GridStyleNames, "gsLines", "gsDots")
PW_NAMES(PageOrientationNames, "poPortrait", "poLandscape")
PW_NAMES(FontStyleNames, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")

#undef PW_NAMES

} // namespace pw
