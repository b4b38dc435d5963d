#pragma once
// Value types shared by the controls of a diagram: pens, fonts, gradients, shadows, text cells,
// editing restrictions and the rounding that every diagram-unit computation uses. Enumeration
// values carry the names under which they appear in component text.
#include "platform/ColorText.h"
#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pw {

// Nearest integer, an exact half going to the even neighbour (2.5 gives 2, 3.5 gives 4): the
// rounding of every diagram value shown in display pixels.
int RoundHalfEven(double value);

// Editing restrictions of a control (component text: a set of these names).
enum TControlRestriction : uint32_t {
    crNoMove = 1u << 0,
    crNoResize = 1u << 1,
    crNoRotation = 1u << 2,
    crKeepRatio = 1u << 3,
    crNoLink = 1u << 4,
    crNoEdit = 1u << 5,
    crNoSelect = 1u << 6,
    crNoDelete = 1u << 7,
};
using TControlRestrictions = uint32_t;
QStringList RestrictionNames(TControlRestrictions restrictions);
// Unknown names are ignored.
TControlRestrictions RestrictionsFromNames(const QStringList& names);
const QStringList& ControlRestrictionNames(); // bit n is name n

enum class PenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

struct DiagramPen {
    TColor Color = clBlack;
    int Width = 1;
    PenStyle Style = PenStyle::psSolid;
    bool operator==(const DiagramPen&) const = default;
};

// Font style bits (component text: a set of fsBold, fsItalic, fsUnderline, fsStrikeOut).
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

// A font as blocks and text cells keep it. Size is in points.
struct DiagramFont {
    QString Name = QStringLiteral("Tahoma");
    int Size = 8;
    TColor Color = clBlack;
    TFontStyles Style = 0;
    bool operator==(const DiagramFont&) const = default;
    QFont ToQFont() const;
};

enum class GradientDirection { gdHorizontal, gdVertical, gdForwardDiagonal, gdBackwardDiagonal };

struct DiagramGradient {
    bool Visible = false;
    GradientDirection Direction = GradientDirection::gdHorizontal;
    TColor StartColor = clWhite;
    TColor EndColor = clBlack;
    bool operator==(const DiagramGradient&) const = default;
};

// The block shadow. It is never shown on the design surface; the object kinds keep values of
// their own in its other fields.
struct BlockShadow {
    bool Visible = false;
    int HOffset = 2;
    int VOffset = 2;
    TColor Color = 0x808080;
    int Transparency = 0;
    bool operator==(const BlockShadow&) const = default;
};

enum class CellAlignment { taLeftJustify, taCenter, taRightJustify };
enum class CellVertAlignment { vaTop, vaCenter, vaBottom };

// One text cell of a control. Cell 0 holds the caption. RotateFont and DControlAngle are True in a
// new cell (the object kinds keep flags of their own in them); DControlFont tells whether the cell
// follows the control's font.
struct TTextCell {
    QString Text;
    DiagramFont Font;
    CellAlignment Alignment = CellAlignment::taCenter;
    CellVertAlignment VertAlign = CellVertAlignment::vaCenter;
    bool WordWrap = true;
    bool Clip = true;
    bool AutoFrame = false;
    bool RotateFont = true;
    bool DControlAngle = true;
    bool DControlFont = true;
    bool operator==(const TTextCell&) const = default;
};

// Painting hint of a block's outline; the object kinds that draw themselves use bsNoShape.
enum class BlockShape { bsNoShape, bsRectangle, bsEllipse, bsRoundRect };
enum class BitmapMode { bmCenter, bmStretch, bmTile };

enum class SelectionMode { slmMultiple, slmGroup };
enum class GridStyle { gsLines, gsDots };
enum class PageOrientation { poPortrait, poLandscape };

// Component-text names of the enumerations above, in declaration order.
const QStringList& PenStyleNames();
const QStringList& GradientDirectionNames();
const QStringList& CellAlignmentNames();
const QStringList& CellVertAlignmentNames();
const QStringList& BlockShapeNames();
const QStringList& BitmapModeNames();
const QStringList& SelectionModeNames();
const QStringList& GridStyleNames();
const QStringList& PageOrientationNames();
const QStringList& FontStyleNames(); // fsBold, fsItalic, fsUnderline, fsStrikeOut: bit n is name n

} // namespace pw
