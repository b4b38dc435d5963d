/*
 * Builds the twelve display object kinds of the designer, binds each kind's stored properties,
 * recolours them for a controller and registers them. Each constructor reads a DisplayContext for
 * its colours, for the grid that scales base sizes and font size, for the measurer behind minimum
 * sizes and for the naming service. Each ends with FinishConstruction or FinishDisplayObject,
 * which set the kind's property set and name. The BindProperties methods serve both reading and
 * writing through one PropertyBinder, and shared helpers keep the common leading properties in one
 * order. RegisterObjectKinds runs once and puts one factory per kind into both the class and block
 * registries.
 */
#include "model/objects/DisplayObjects.h"
#include "diagram/Diagram.h"
#include "diagram/DiagramPainter.h"
#include "diagram/PropertyBinder.h"
#include "diagram/Registry.h"
#include "model/files/Bitmaps.h"
#include "platform/FileError.h"
#include "platform/Folders.h"
#include <QFile>
#include <algorithm>
#include <utility>

namespace pw {

// Kept in the order _taLeft, _taCenter, _taRight, which UpdateCaptionAlignment also uses as an
// index.
const QStringList& TextAlignmentNames()
{
    static const QStringList names = {QStringLiteral("_taLeft"), QStringLiteral("_taCenter"),
                                      QStringLiteral("_taRight")};
    return names;
}

const QStringList& ProgressBarAlignmentNames()
{
    static const QStringList names = {QStringLiteral("_pbHorizontal"), QStringLiteral("_pbVertical")};
    return names;
}

// Only display objects give an extension of their own.
DisplayObject* AsDisplayObject(DiagramControl* control)
{
    // static_cast of a null extension stays null, so a control without an extension gives null
    // too.
    return control ? static_cast<DisplayObject*>(control->Extension()) : nullptr;
}

const DisplayObject* AsDisplayObject(const DiagramControl* control)
{
    return control ? static_cast<const DisplayObject*>(control->Extension()) : nullptr;
}

namespace {

// The press colour given to buttons, check boxes and radio buttons, and the fill of a new image.
constexpr TColor kPressGrey = 0xC0C0C0;

// Fill, selection colour and outline of a filled kind; the gradient off.
void SetLooks(Block& b, TColor fill, TColor pen, int penWidth)
{
    // Fill and selection colour are the same, so selecting the object does not change its look.
    // With the gradient off, the fill shows flat.
    b.Color = fill;
    b.SelColor = fill;
    b.Pen.Color = pen;
    b.Pen.Width = penWidth;
    b.Gradient.Visible = false;
}

void SetSize(Block& b, const DisplayContext& ctx, double widthSteps, double heightSteps)
{
    // Without a current screen the base size stays. Otherwise steps are multiplied by the grid: 30
    // x 15 steps at grid 2 x 2 give 60 x 30 pixels.
    if (!ctx.HasCurrentScreen)
        return;
    b.SetWidth(widthSteps * ctx.GridSizeX);
    b.SetHeight(heightSteps * ctx.GridSizeY);
}

void HideSideHandles(DiagramControl& c)
{
    // Hides the stretch handles with keys 2, 4, 6 and 8; the other handles stay.
    for (int key : {2, 4, 6, 8})
        c.HideStretchHandle(key);
}

void HideAllHandles(DiagramControl& c)
{
    // Hides all nine handle keys; used by the image and label kinds, which also carry crNoResize.
    for (int key = 1; key <= 9; ++key)
        c.HideStretchHandle(key);
}

void RecolorFilled(Block& b, TColor draw)
{
    // Fill, selection and outline all take the lit colour, so no outline shows apart from the
    // fill.
    b.Color = draw;
    b.SelColor = draw;
    b.Pen.Color = draw;
}

// The four event routine names every kind stores first among its own properties.
void BindDisplayEvents(PropertyBinder& b, DisplayObject& o)
{
    b.String(QStringLiteral("OnUp"), o.OnUp);
    b.String(QStringLiteral("OnDown"), o.OnDown);
    b.String(QStringLiteral("OnClick"), o.OnClick);
    b.String(QStringLiteral("OnPress"), o.OnPress);
}

void SetCaptionColor(DiagramControl& c, TColor color)
{
    // A control without text cells has no caption, so nothing changes.
    if (!c.TextCells.empty())
        c.TextCells[0].Font.Color = color;
}

// What every kind's constructor ends with: Static_ off, the kind's property set, the name from
// the context's naming service.
void FinishDisplayObject(DisplayObject& o, const DisplayContext& context)
{
    // A context without a naming service leaves the name untouched. Controls read back from
    // storage get such a context, so their stored name is what stands.
    o.Static_ = false;
    o.PropertySet = PropertySetOf(o.Kind());
    if (context.UniqueName)
        o.control().Name = context.UniqueName(o.control().ClassName());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Common bases

void TDgrBlock::SetIsActive(bool active)
{
    // The active flag is kept in cell 0's RotateFont; without a cell it is not stored.
    if (!TextCells.empty())
        TextCells[0].RotateFont = active;
}

void TDgrBlock::SetTransparentKeepingGradient(bool transparent)
{
    // Without a gradient backup only Transparent changes. With one, going transparent saves
    // Gradient.Visible into GradientBackup and hides the gradient, and going opaque restores it.
    // For example, a visible gradient, then transparent, then opaque, ends visible again.
    if (!HasGradientBackup()) {
        Transparent = transparent;
        return;
    }
    if (transparent) {
        GradientBackup = Gradient.Visible;
        Gradient.Visible = false;
        Transparent = true;
    } else {
        Transparent = false;
        Gradient.Visible = GradientBackup;
    }
}

void TDgrBlock::FinishConstruction(const DisplayContext& context)
{
    // Visibility and the active flag are set before FinishDisplayObject fixes the property set and
    // name.
    SetIsVisible(true);
    SetIsActive(true);
    FinishDisplayObject(*this, context);
}

void TDgrBlock::BindBlockAndEvents(PropertyBinder& b)
{
    // The base block's properties come first, then the four event names.
    Block::BindProperties(b);
    BindDisplayEvents(b, *this);
}

void TDgrBlock::BindShadowFields(PropertyBinder& b, int& hOffset, int& transparency)
{
    // Each kind decides which two of its integers fill the Shadow property's offset and
    // transparency slots. Text blocks pass their max length, shapes their shadow offset, images
    // their picture-chosen flag and picture ratio.
    b.Shadow(QStringLiteral("Shadow"),
             ShadowFields{m_shadowVisible, hOffset, m_visible, m_pressColorValue, transparency});
}

void TDgrBlock::BindProperties(PropertyBinder& b)
{
    BindBlockAndEvents(b);
    // Storing GradientBackup keeps the gradient restorable after a save and reopen.
    b.Bool(QStringLiteral("GradientBackup"), GradientBackup);
    b.Color(QStringLiteral("PressColor"), PressColor);
    b.Bool(QStringLiteral("Static_"), Static_);
}

void TDgrBlock::ApplyDisplayColors(const DisplayColors& colors)
{
    RecolorFilled(*this, colors.Draw);
}

void TDgrTextBlock::SetMaxLength(int length)
{
    // Kept within 0..65535, so -5 becomes 0 and 70000 becomes 65535.
    m_maxLength = std::clamp(length, 0, 65535);
}

void TDgrTextBlock::BindShadow(PropertyBinder& b)
{
    BindShadowFields(b, m_maxLength, m_shadowTransparency);
}

TTextCell& TDgrTextBlock::CaptionCell()
{
    // Creates cell 0 on demand, so callers can always write the caption.
    if (TextCells.empty())
        TextCells.emplace_back();
    return TextCells[0];
}

void TDgrTextBlock::InitCaption(const DisplayContext& context, const QString& caption)
{
    TTextCell& cell = CaptionCell();
    // Font size is 7 times the grid Y rounded half to even. Grid 1 gives 7, and grid 2.5 gives 7 x
    // 2 = 14.
    if (context.HasCurrentScreen)
        cell.Font.Size = 7 * RoundHalfEven(context.GridSizeY);
    cell.Text = caption;
    cell.Font.Style = 0;
    cell.WordWrap = false;
    cell.VertAlign = CellVertAlignment::vaCenter;
    StartChar = 32;
    EndChar = 127;
}

void TDgrTextBlock::BindCharRange(PropertyBinder& b)
{
    b.Integer(QStringLiteral("StartChar"), StartChar);
    b.Integer(QStringLiteral("EndChar"), EndChar);
}

void TDgrTextButton::InitButton(const DisplayContext& context, const QString& caption,
                                TControlRestrictions restrictions, int penWidth)
{
    // The caption gets the unlit colour over a lit fill and outline, so the text shows against the
    // button.
    const DisplayColors col = context.Colors();
    InitCaption(context, caption);
    Restrictions = restrictions;
    SetLooks(*this, col.Draw, col.Draw, penWidth);
    TTextCell& cell = CaptionCell();
    cell.Font.Color = col.Clear;
    cell.Alignment = CellAlignment::taCenter;
    // Copied after the caption's colour and alignment are set, so the block font matches the
    // caption.
    Font = cell.Font;
    PressColorEnabled = true;
    SetMaxLength(0);
    m_textAlign = _taCenter;
}

void TDgrTextButton::InitChoice(const DisplayContext& context, BlockShape shape, TColor penColor)
{
    InitCaption(context, QStringLiteral("Text"));
    SetSize(*this, context, 30, 10);
    Restrictions = crNoRotation | crKeepRatio;
    SelColor = Color; // the base's fill, taken before the fill changes
    Color = context.Colors().Draw;
    Pen.Color = penColor;
    Pen.Width = 0;
    Gradient.Visible = false;
    Shape = shape;
    PressColorEnabled = true;
    m_textAlign = _taLeft;
    SetMaxLength(0);
    SetPressColorValue(kPressGrey);
    MinHeight = 7;
    HideSideHandles(*this);
}

void TDgrTextButton::BindButtonProperties(PropertyBinder& b, TColor* backColor)
{
    // The binding order is fixed: block and events, GradientBackup, then BackColor only when a
    // pointer is given (check box, radio button), then the press colour, Static_, character range
    // and TextAlign. The progress bar binds its own BackColor later, with its other properties.
    BindBlockAndEvents(b);
    b.Bool(QStringLiteral("GradientBackup"), GradientBackup);
    if (backColor)
        b.Color(QStringLiteral("BackColor"), *backColor);
    b.Color(QStringLiteral("PressColor"), PressColor);
    b.Bool(QStringLiteral("PressColorEnabled"), PressColorEnabled);
    b.Bool(QStringLiteral("Static_"), Static_);
    BindCharRange(b);
    b.Enum(QStringLiteral("TextAlign"), m_textAlign, TextAlignmentNames());
}

void TDgrTextButton::BindProperties(PropertyBinder& b)
{
    BindButtonProperties(b);
}

void TDgrTextButton::BindTag(PropertyBinder& b)
{
    // Here Tag holds m_tag; shapes and labels bind Tag to other fields.
    b.Integer(QStringLiteral("Tag"), m_tag, 0);
}

void TDgrTextButton::ApplyDisplayColors(const DisplayColors& colors)
{
    RecolorFilled(*this, colors.Draw);
    SetCaptionColor(*this, colors.Clear);
}

void TDgrTextButton::SetTextAlign(TTextAlignment align)
{
    m_textAlign = align;
    // The caption cell's alignment is updated at once to follow the stored value.
    UpdateCaptionAlignment();
}

void TDgrTextButton::UpdateCaptionAlignment()
{
    // Indexed by the stored value; a value outside _taLeft.._taRight leaves the alignment as it
    // was.
    static const CellAlignment cellAlign[] = {CellAlignment::taLeftJustify, CellAlignment::taCenter,
                                              CellAlignment::taRightJustify};
    if (!TextCells.empty() && m_textAlign >= _taLeft && m_textAlign <= _taRight)
        TextCells[0].Alignment = cellAlign[m_textAlign];
}

// ---------------------------------------------------------------------------------------------
// Button kinds

TDgrButton::TDgrButton(const DisplayContext& ctx)
{
    // Square corners with pen width 0, 30 x 15 grid steps, and a minimum of 10 x 10 pixels.
    InitButton(ctx, QStringLiteral("Text"), crNoRotation, 0);
    Shape = BlockShape::bsRectangle;
    SetSize(*this, ctx, 30, 15);
    SetPressColorValue(kPressGrey);
    MinWidth = 10;
    MinHeight = 10;
    Hint = QStringLiteral("This is a button");
    FinishConstruction(ctx);
}

TDgrButtonRound::TDgrButtonRound(const DisplayContext& ctx)
{
    InitButton(ctx, QStringLiteral("Text"), crNoRotation, 1);
    // A second, empty text cell is added; the caption stays in cell 0.
    TextCells.emplace_back();
    Shape = BlockShape::bsRoundRect;
    SetSize(*this, ctx, 30, 15);
    CornerRadius = 3;
    // The minimum width is the tight width of the caption "Text" in the caption font, rounded.
    MinWidth = RoundHalfEven(MeasureTightTextWidth(*this, ctx.measurer()));
    MinHeight = 15;
    FinishConstruction(ctx);
}

void TDgrButtonRound::BindProperties(PropertyBinder& b)
{
    BindButtonProperties(b);
    b.Integer(QStringLiteral("CornerRadius"), CornerRadius);
}

TDgrCircleButton::TDgrCircleButton(const DisplayContext& ctx)
{
    // Keeps its ratio: 30 x 30 grid steps, resized only through the handles left visible.
    InitButton(ctx, QStringLiteral("Text"), crNoRotation | crKeepRatio, 0);
    TextCells.emplace_back();
    Shape = BlockShape::bsEllipse;
    SetSize(*this, ctx, 30, 30);
    HideSideHandles(*this);
    FinishConstruction(ctx);
}

// ---------------------------------------------------------------------------------------------
// Shapes

void TDgrShape::InitShape(const DisplayContext& context, BlockShape shape, TControlRestrictions restrictions,
                          int penWidth)
{
    // Fill and outline both take the lit colour.
    const TColor draw = context.Colors().Draw;
    Restrictions = restrictions;
    SetLooks(*this, draw, draw, penWidth);
    Shape = shape;
    // Also sets the flag that BindTag stores as this kind's Tag.
    SetPressColorFlagEnabled(true);
}

void TDgrShape::BindTag(PropertyBinder& b)
{
    b.Integer(QStringLiteral("Tag"), m_pressColorFlag, 0);
}

void TDgrShape::BindShadow(PropertyBinder& b)
{
    BindShadowFields(b, m_shadowHOffset, m_shadowTransparency);
}

TDgrBox::TDgrBox(const DisplayContext& ctx)
{
    InitShape(ctx, BlockShape::bsNoShape, crNoRotation, 0);
    SetSize(*this, ctx, 30, 15);
    MinWidth = 1;
    MinHeight = 1;
    FinishConstruction(ctx);
}

TDgrBoxRound::TDgrBoxRound(const DisplayContext& ctx)
{
    // Passes its current Pen.Width, so SetLooks leaves the width unchanged.
    InitShape(ctx, BlockShape::bsRoundRect, crNoRotation, Pen.Width);
    SetSize(*this, ctx, 30, 15);
    CornerRadius = 3;
    // With CornerRadius 3 the minimum is 2 x 3 + 4 = 10 pixels each way.
    MinWidth = 2 * CornerRadius + 4;
    MinHeight = 2 * CornerRadius + 4;
    FinishConstruction(ctx);
}

void TDgrBoxRound::BindProperties(PropertyBinder& b)
{
    TDgrBlock::BindProperties(b);
    b.Integer(QStringLiteral("CornerRadius"), CornerRadius);
}

TDgrCircle::TDgrCircle(const DisplayContext& ctx)
{
    InitShape(ctx, BlockShape::bsEllipse, crNoRotation | crKeepRatio, 0);
    if (ctx.HasCurrentScreen) {
        // An odd number of pixels, so that the circle has a centre pixel: 21 at grid 1, 41 at 2.
        SetWidth(20 * ctx.GridSizeX + 1);
        SetHeight(20 * ctx.GridSizeY + 1);
    }
    MinWidth = 1;
    MinHeight = 1;
    HideSideHandles(*this);
    FinishConstruction(ctx);
}

// ---------------------------------------------------------------------------------------------
// Image

namespace {
constexpr const char* kPlaceholderPicture = "Images/no_image_GLCD.bmp";

QByteArray ReadPictureFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened throws FileError naming the path.
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file %1").arg(path));
    return file.readAll();
}
} // namespace

PlaceholderPicture FindPlaceholderPicture()
{
    // When the data file is not found, the error names where it was expected under the program
    // data folder.
    const QString path = FindDataFile(QString::fromLatin1(kPlaceholderPicture));
    if (path.isEmpty())
        throw FileError(
            QStringLiteral("Cannot open file %1/%2").arg(ProgramDataDir(), QString::fromLatin1(kPlaceholderPicture)));
    return {path, ReadPictureFile(path)};
}

const PlaceholderPicture& ImageReading::Placeholder()
{
    // The lookup happens once per ImageReading and later calls return the kept picture. A lookup
    // that throws leaves nothing kept, so the next call tries again.
    if (!m_placeholder)
        m_placeholder = FindPlaceholderPicture();
    return *m_placeholder;
}

TDgrImage::TDgrImage(const DisplayContext& ctx)
{
    // A fixed 37 x 31 frame, not scaled by the grid, and not resizable.
    SetBounds(0, 0, 37, 31);
    Restrictions = crNoResize | crNoRotation;
    Color = kPressGrey;
    Transparent = true;
    Pen.Style = PenStyle::psClear;
    Pen.Width = 0;
    Shape = BlockShape::bsRectangle;
    SetPictureRatio(1);
    MinWidth = 1;
    MinHeight = 1;
    HideAllHandles(*this);
    // With a Reading the shared placeholder is used; otherwise the file is found and read for this
    // image. Either way FileError can escape the constructor.
    const PlaceholderPicture placeholder = ctx.Reading ? ctx.Reading->Placeholder() : FindPlaceholderPicture();
    Picture = placeholder.Bytes;
    PicturePath = placeholder.Path;
    PictureMode = BitmapMode::bmStretch;
    // The display-size matrix is made unless the file's reader fills the pixels itself later.
    if (!ctx.Reading || !ctx.Reading->FillsPixels())
        PixelMatrix.Resize(ctx.DisplayWidth, ctx.DisplayHeight);
    FinishConstruction(ctx);
}

void TDgrImage::BindProperties(PropertyBinder& b)
{
    // Read, the picture is the one stored: an image that stores none does not take the no-picture
    // image it was made with for its own (which a save would then store, with its size), so that
    // its picture file is looked for and, where none can be read, the opening names it.
    const QByteArray made = b.writing() ? QByteArray() : std::exchange(Picture, QByteArray());
    BindBlockAndEvents(b);
    b.String(QStringLiteral("PictureName"), PictureName);
    b.Color(QStringLiteral("PressColor"), PressColor);
    b.Integer(QStringLiteral("Ratio"), Ratio);
    b.String(QStringLiteral("PicturePath"), PicturePath);
    b.Bool(QStringLiteral("Static_"), Static_);
    b.Integer(QStringLiteral("PictureWidth"), PictureWidth);
    b.Integer(QStringLiteral("PictureHeight"), PictureHeight);
    // With neither a stored picture nor a file named, it shows the no-picture image as it always has.
    if (!b.writing() && Picture.isEmpty() && PicturePath.isEmpty())
        Picture = made;
}

void TDgrImage::BindTag(PropertyBinder& b)
{
    b.Integer(QStringLiteral("Tag"), m_tag, 0);
}

void TDgrImage::BindShadow(PropertyBinder& b)
{
    // The picture-chosen flag and picture ratio travel in the Shadow property's slots.
    BindShadowFields(b, m_pictureChosen, m_pictureRatio);
}

void TDgrImage::SetPictureRatio(int ratio)
{
    // Kept within 1..5000.
    m_pictureRatio = std::clamp(ratio, 1, 5000);
}

void TDgrImage::LoadPictureFile(const QString& path)
{
    // When the file cannot be opened, FileError is thrown before Picture is assigned, so the old
    // bytes stay.
    Picture = ReadPictureFile(path);
}

void TDgrImage::SizePixelMatrix(int columns, int rows, const DisplayContext& context)
{
    // Never larger than the display: a 200 x 40 picture on a 128 x 64 display gives a 128 x 40
    // matrix.
    PixelMatrix.Resize(std::min(columns, context.DisplayWidth), std::min(rows, context.DisplayHeight));
}

void TDgrImage::ClearPixelMatrix()
{
    // An empty matrix has nothing to clear.
    if (PixelMatrix.Columns() == 0)
        return;
    // Clears the area given by the block's width and height, each rounded half to even.
    PixelMatrix.ClearArea(RoundHalfEven(Width()), RoundHalfEven(Height()));
}

void TDgrImage::AfterRestore()
{
    // A picture whose pixels were never read keeps the constructor's cleared display-size matrix.
    if (PictureWidth <= 0 || PictureHeight <= 0)
        return;
    // An image outside any diagram uses the default context's display size.
    const DisplayContext& ctx = DisplayContext::Of(diagram() ? diagram()->Context.get() : nullptr);
    SizePixelMatrix(PictureWidth, PictureHeight, ctx);
    FillPixelMatrix(*this, ctx, Picture);
}

// ---------------------------------------------------------------------------------------------
// Label

TDgrLabel::TDgrLabel(const DisplayContext& ctx)
{
    const DisplayColors col = ctx.Colors();
    InitCaption(ctx, QStringLiteral("Text"));
    // Fixed size and no drawn shape; only the caption shows.
    Restrictions = crNoResize | crNoRotation;
    Shape = BlockShape::bsNoShape;
    TTextCell& cell = CaptionCell();
    cell.Font.Color = col.Draw;
    cell.Alignment = CellAlignment::taCenter;
    cell.VertAlign = CellVertAlignment::vaCenter;
    cell.Clip = false;
    Font = cell.Font;
    SetMaxLength(0);
    // Code 1 stands for the draw colour (see FontColor).
    SetFontColorCode(1);
    HideAllHandles(*this);
    FinishConstruction(ctx);
}

void TDgrLabel::BindProperties(PropertyBinder& b)
{
    BindBlockAndEvents(b);
    b.Color(QStringLiteral("PressColor"), PressColor);
    b.Bool(QStringLiteral("Static_"), Static_);
    BindCharRange(b);
}

void TDgrLabel::ApplyDisplayColors(const DisplayColors& colors)
{
    // A label has no fill, so only the caption takes the lit colour.
    SetCaptionColor(*this, colors.Draw);
}

void TDgrLabel::BindTag(PropertyBinder& b)
{
    // A label's Tag holds its font colour code.
    b.Integer(QStringLiteral("Tag"), m_fontColorCode, 0);
}

int TDgrLabel::FontColorCode() const
{
    // Codes 1 and 2 stand as they are, and every other value reads as 3. For example, 0 and 7 both
    // give 3, so FontColor returns _clClear.
    return m_fontColorCode == 1 || m_fontColorCode == 2 ? m_fontColorCode : 3;
}

TGLCDColor TDgrLabel::FontColor() const
{
    switch (FontColorCode()) {
    case 1: return _clDraw;
    case 2: return _clInvert;
    default: return _clClear;
    }
}

void TDgrLabel::SetFontColor(TGLCDColor color)
{
    // The reverse of FontColor, so a set colour reads back the same.
    m_fontColorCode = color == _clDraw ? 1 : color == _clInvert ? 2 : 3;
}

std::optional<TGLCDColor> TDgrLabel::FontColorChoice() const
{
    // Stored codes outside 0..3 give no choice. Code 0 still gives _clClear through code 3.
    if (m_fontColorCode < 0 || m_fontColorCode > 3)
        return std::nullopt;
    return FontColor();
}

// ---------------------------------------------------------------------------------------------
// Check box and radio button

TDgrCheckBox::TDgrCheckBox(const DisplayContext& ctx)
{
    const DisplayColors col = ctx.Colors();
    // The outline takes the unlit colour; the caption below is set to the lit one.
    InitChoice(ctx, BlockShape::bsRectangle, col.Clear);
    TTextCell& cell = CaptionCell();
    cell.Font.Color = col.Draw;
    cell.Alignment = CellAlignment::taRightJustify;
    cell.AutoFrame = true;
    Checked = true;
    Rounded = true;
    CornerRadius = 3;
    // Caption width plus the box height. For example, a 20-pixel caption at height 10 gives 30.
    MinWidth = RoundHalfEven(MeasureTightTextWidth(*this, ctx.measurer()) + Height());
    Hint = QStringLiteral("This is a CheckBox");
    FinishConstruction(ctx);
}

void TDgrCheckBox::BindProperties(PropertyBinder& b)
{
    BindButtonProperties(b, &BackColor);
    b.Bool(QStringLiteral("Checked"), Checked);
    b.Integer(QStringLiteral("CornerRadius"), CornerRadius);
    b.Bool(QStringLiteral("Rounded"), Rounded);
}

void TDgrCheckBox::ApplyDisplayColors(const DisplayColors& colors)
{
    RecolorFilled(*this, colors.Draw);
    SetCaptionColor(*this, colors.Draw);
}

void TDgrCheckBox::UpdateCaptionAlignment()
{
    // Any alignment but centre left-justifies the caption; centre leaves it as it was.
    if (!TextCells.empty() && m_textAlign != _taCenter)
        TextCells[0].Alignment = CellAlignment::taLeftJustify;
}

TDgrRadioButton::TDgrRadioButton(const DisplayContext& ctx)
{
    const DisplayColors col = ctx.Colors();
    // The outline takes the lit colour; the background below is unlit.
    InitChoice(ctx, BlockShape::bsEllipse, col.Draw);
    CaptionCell().Alignment = CellAlignment::taLeftJustify;
    Checked = true;
    BackColor = col.Clear;
    MinWidth = 10;
    Hint = QStringLiteral("This is a Radio Button");
    FinishConstruction(ctx);
}

void TDgrRadioButton::BindProperties(PropertyBinder& b)
{
    BindButtonProperties(b, &BackColor);
    b.Bool(QStringLiteral("Checked"), Checked);
}

void TDgrRadioButton::ApplyDisplayColors(const DisplayColors& colors)
{
    SetCaptionColor(*this, colors.Draw);
}

void TDgrRadioButton::UpdateCaptionAlignment()
{
    if (TextCells.empty())
        return;
    // Left and right are mirrored in the cell; centre leaves the cell unchanged.
    if (m_textAlign == _taLeft)
        TextCells[0].Alignment = CellAlignment::taRightJustify;
    else if (m_textAlign == _taRight)
        TextCells[0].Alignment = CellAlignment::taLeftJustify;
}

// ---------------------------------------------------------------------------------------------
// Progress bar

TDgrProgressBar::TDgrProgressBar(const DisplayContext& ctx)
{
    // The caption starts from m_position's initial value, which is set before the constructor body
    // runs.
    InitButton(ctx, QString::number(m_position), crNoRotation, 0);
    TextCells.emplace_back();
    // 60 x 7.5 grid steps, so at grid 2 the bar is 120 x 15 pixels.
    SetSize(*this, ctx, 60, 7.5);
    BackColor = ctx.Colors().Clear;
    Orientation = _pbHorizontal;
    Rounded = true;
    CornerRadius = 3;
    Smooth = true;
    MinWidth = 10;
    // The minimum height is the caption's text height, rounded.
    MinHeight = RoundHalfEven(MeasureTextHeight(*this, ctx.measurer()));
    FinishConstruction(ctx);
}

void TDgrProgressBar::BindProperties(PropertyBinder& b)
{
    BindButtonProperties(b);
    b.Integer(QStringLiteral("Position"), m_position);
    b.Enum(QStringLiteral("Orientation"), Orientation, ProgressBarAlignmentNames());
    b.Integer(QStringLiteral("MinPos"), m_minPos);
    b.Integer(QStringLiteral("MaxPos"), m_maxPos);
    b.Color(QStringLiteral("BackColor"), BackColor);
    b.Bool(QStringLiteral("Rounded"), Rounded);
    b.Integer(QStringLiteral("CornerRadius"), CornerRadius);
    b.Bool(QStringLiteral("ShowPercentage"), m_showPercentage);
    b.Bool(QStringLiteral("ShowPosition"), m_showPosition);
    b.Bool(QStringLiteral("Smooth"), Smooth);
}

void TDgrProgressBar::ApplyDisplayColors(const DisplayColors& colors)
{
    SetCaptionColor(*this, colors.Clear);
}

void TDgrProgressBar::SetPosition(int v)
{
    // Each setter below recomputes the caption, so the text never lags behind the values.
    m_position = v;
    UpdateCaption();
}
void TDgrProgressBar::SetMinPos(int v)
{
    m_minPos = v;
    UpdateCaption();
}
void TDgrProgressBar::SetMaxPos(int v)
{
    m_maxPos = v;
    UpdateCaption();
}
void TDgrProgressBar::SetShowPercentage(bool v)
{
    m_showPercentage = v;
    UpdateCaption();
}
void TDgrProgressBar::SetShowPosition(bool v)
{
    m_showPosition = v;
    UpdateCaption();
}

double TDgrProgressBar::Fraction() const
{
    // Equal ends would divide by zero, so the fraction is 0.
    if (m_minPos == m_maxPos)
        return 0;
    const double q = (double(m_position) - m_minPos) / (double(m_maxPos) - m_minPos);
    if (!(q > 0)) // negative, or not a number
        return 0;
    // Capped at 1. With ends 0 and 200, position 50 gives 0.25 and position 300 gives 1.
    return std::min(q, 1.0);
}

QString TDgrProgressBar::ComputedCaption() const
{
    // With the position hidden, the caption is empty whatever ShowPercentage says.
    if (!m_showPosition)
        return QString();
    if (m_showPercentage)
        return QString::number(RoundHalfEven(Fraction() * 100)) + QLatin1Char('%');
    return QString::number(m_position);
}

void TDgrProgressBar::UpdateCaption()
{
    // Writes cell 0, creating it when absent.
    CaptionCell().Text = ComputedCaption();
}

// ---------------------------------------------------------------------------------------------
// Line

TDgrLine::TDgrLine(const DisplayContext& ctx)
{
    const DisplayColors col = ctx.Colors();
    // From (0,0) to (5,5) in pixels, not scaled by the grid.
    X0 = 0;
    Y0 = 0;
    X1 = 5;
    Y1 = 5;
    Restrictions = crNoLink;
    Pen.Width = 1;
    Pen.Color = col.Draw;
    SelPen.Color = col.Draw;
    // Lines are not blocks, so only FinishDisplayObject runs, without the block's visibility and
    // active steps.
    FinishDisplayObject(*this, ctx);
}

void TDgrLine::BindProperties(PropertyBinder& b)
{
    // The line's own properties come first, then the events, then Static_.
    DiagramLine::BindProperties(b);
    BindDisplayEvents(b, *this);
    b.Bool(QStringLiteral("Static_"), Static_);
}

void TDgrLine::ApplyDisplayColors(const DisplayColors& colors)
{
    Pen.Color = colors.Draw;
    SelPen.Color = colors.Draw;
}

void TDgrLine::SetIsVisible(bool visible)
{
    // The visibility flag is kept in cell 0's DControlAngle, with the cell created if absent.
    if (TextCells.empty())
        TextCells.emplace_back();
    TextCells[0].DControlAngle = visible;
}

// ---------------------------------------------------------------------------------------------
// Creation and registration

std::unique_ptr<DiagramControl> CreateDisplayObject(ObjectKind kind, const DisplayContext& context)
{
    // One case per kind; a value outside the enumeration gives null.
    switch (kind) {
    case ObjectKind::Label: return std::make_unique<TDgrLabel>(context);
    case ObjectKind::Button: return std::make_unique<TDgrButton>(context);
    case ObjectKind::ButtonRound: return std::make_unique<TDgrButtonRound>(context);
    case ObjectKind::CircleButton: return std::make_unique<TDgrCircleButton>(context);
    case ObjectKind::Image: return std::make_unique<TDgrImage>(context);
    case ObjectKind::CheckBox: return std::make_unique<TDgrCheckBox>(context);
    case ObjectKind::RadioButton: return std::make_unique<TDgrRadioButton>(context);
    case ObjectKind::ProgressBar: return std::make_unique<TDgrProgressBar>(context);
    case ObjectKind::Box: return std::make_unique<TDgrBox>(context);
    case ObjectKind::BoxRound: return std::make_unique<TDgrBoxRound>(context);
    case ObjectKind::Circle: return std::make_unique<TDgrCircle>(context);
    case ObjectKind::Line: return std::make_unique<TDgrLine>(context);
    }
    return nullptr;
}

void RegisterObjectKinds()
{
    // A second call returns at once, so neither registry gets duplicate entries.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The surface draws pictures as the code generator reads them (bad bytes: the no-picture image).
    SetPictureDecoder(&DesignPictureImage);
    struct Entry {
        ObjectKind kind;
        const char* caption;
        const char* category;
    };
    static const Entry entries[] = {
        {ObjectKind::Label, "Label", "Common"},
        {ObjectKind::Button, "Button", "Common"},
        {ObjectKind::ButtonRound, "Rounded Button", "Common"},
        {ObjectKind::CircleButton, "Circle Button", "Common"},
        {ObjectKind::Image, "Image", "Common"},
        {ObjectKind::CheckBox, "CheckBox", "Common"},
        {ObjectKind::RadioButton, "Radio Button", "Common"},
        {ObjectKind::ProgressBar, "ProgressBar", "Common"},
        {ObjectKind::Box, "Box", "Basic"},
        {ObjectKind::BoxRound, "Rounded Box", "Basic"},
        {ObjectKind::Circle, "Circle", "Basic"},
        {ObjectKind::Line, "Line", "Basic"},
    };
    for (const Entry& e : entries) {
        const ObjectKind kind = e.kind;
        // The factory captures the kind by value and resolves the context through Of, so a null
        // context builds with Default().
        ControlFactory factory = [kind](const CreationContext* c) {
            return CreateDisplayObject(kind, DisplayContext::Of(c));
        };
        const QString className = ObjectKindClassName(kind);
        // The same factory goes under the class name into the class registry, and with its caption
        // and category into the block registry, which the palette reads.
        ClassRegistry::Instance().Register(className, factory);
        BlockRegistry::Instance().Register(
            {className, QString::fromLatin1(e.caption), QString::fromLatin1(e.category), factory, QString()});
    }
}

} // namespace pw
