#pragma once
// The twelve kinds of design objects that screens hold, their published properties (what the
// project file stores and the code generator reads) and their constructor defaults.
//
// The project file keeps some properties of the kinds in stored fields of the diagram's controls
// that mean something else there: each kind has members of its own for them, and only its
// BindTag and BindShadow (the file's reader and writer) know where they go:
//   visible flag       Shadow.VOffset (blocks; a line keeps it in TextCells[0].DControlAngle)
//   press colour       Shadow.Color
//   MaxLength          Shadow.HOffset (caption kinds)
//   picture chosen     Shadow.HOffset (image)
//   PictureRatio       Shadow.Transparency (image)
//   font colour        Tag (label)
//   press-colour flag  Tag (box, rounded box, circle)
// A stored field that a kind gives no meaning is kept as read and written back. The active flag is
// the caption cell's RotateFont (no text cells: active).
//
// Values derived from other properties (a progress bar's caption, the caption alignment of the
// button kinds, check box and radio button, the caption colour of check box, radio button and
// progress bar) are recomputed by the setters of the properties they come from and by
// ApplyDisplayColors, never while painting. Reading stored text assigns fields as stored.
#include "diagram/Control.h"
#include "model/objects/DisplayContext.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/PixelMatrix.h"
#include <optional>

namespace pw {

enum TTextAlignment { _taLeft = 0, _taCenter = 1, _taRight = 2 };
enum TProgressBarAlignment { _pbHorizontal = 0, _pbVertical = 1 };
const QStringList& TextAlignmentNames();        // "_taLeft", "_taCenter", "_taRight"
const QStringList& ProgressBarAlignmentNames(); // "_pbHorizontal", "_pbVertical"

// What every one of the twelve kinds has.
class DisplayObject : public ControlExtension {
public:
    virtual ~DisplayObject() = default;
    virtual ObjectKind Kind() const = 0;
    virtual DiagramControl& control() = 0;
    virtual const DiagramControl& control() const = 0;

    virtual bool IsVisible() const = 0;
    virtual void SetIsVisible(bool visible) = 0;
    // False when the object was read with a visible flag that is neither on nor off (it is hidden
    // then, and the inspector names no value).
    virtual bool VisibleIsSet() const { return true; }
    // Lines have no active flag and always count as active.
    virtual bool IsActive() const = 0;
    virtual void SetIsActive(bool active) = 0;

    // Recolours the object for new display colours (the designer's colour switch).
    virtual void ApplyDisplayColors(const DisplayColors& colors) = 0;

    QString OnUp;
    QString OnDown;
    QString OnClick;
    QString OnPress;
    bool Static_ = false;
    TObjProperties PropertySet; // constant per kind, not stored
};

DisplayObject* AsDisplayObject(DiagramControl* control);
const DisplayObject* AsDisplayObject(const DiagramControl* control);

// Common base of the eleven block kinds.
class TDgrBlock : public Block, public DisplayObject {
public:
    DiagramControl& control() override { return *this; }
    const DiagramControl& control() const override { return *this; }
    ControlExtension* Extension() override { return static_cast<DisplayObject*>(this); }
    const ControlExtension* Extension() const override { return static_cast<const DisplayObject*>(this); }

    bool IsVisible() const override { return m_visible == 1; }
    void SetIsVisible(bool visible) override { m_visible = visible ? 1 : 0; }
    bool VisibleIsSet() const override { return m_visible == 0 || m_visible == 1; }
    bool IsActive() const override { return TextCells.empty() || TextCells[0].RotateFont; }
    void SetIsActive(bool active) override;

    // The designer's press colour (nothing draws it).
    TColor PressColorValue() const { return m_pressColorValue; }
    void SetPressColorValue(TColor color) { m_pressColorValue = color; }

    // Whether the kind publishes GradientBackup (all block kinds but image and label).
    virtual bool HasGradientBackup() const { return true; }
    // The inspector's Transparent switch: on saves Gradient.Visible in GradientBackup and turns
    // the gradient off; off restores it. Kinds without GradientBackup only switch Transparent.
    void SetTransparentKeepingGradient(bool transparent);

    // The base block's properties, the events, GradientBackup, PressColor and Static_: the list
    // of box, rounded box and circle.
    void BindProperties(PropertyBinder& binder) override;
    // Fill, selection colour and pen in the draw colour (box, rounded box and circle).
    void ApplyDisplayColors(const DisplayColors& colors) override;

    TColor PressColor = 0; // published, kept with the object, never set
    bool GradientBackup = false;

protected:
    TDgrBlock() = default;
    // Steps every block kind's constructor ends with: visible, active, Static_ off, the kind's
    // property set, the name from the context's naming service.
    void FinishConstruction(const DisplayContext& context);
    // The base block's properties, then the four events: how every block kind's list begins.
    void BindBlockAndEvents(PropertyBinder& binder);
    // The stored shadow: the visible flag, the press colour, and the fields given for the offset
    // and the transparency, which each kind uses in its own way.
    void BindShadowFields(PropertyBinder& binder, int& hOffset, int& transparency);

private:
    // 1 shown, 0 hidden; other numbers (a file may hold any) hide the object and are kept.
    int m_visible = BlockShadow().VOffset;
    TColor m_pressColorValue = BlockShadow().Color;
    bool m_shadowVisible = false; // stored, with no meaning for any kind
};

// Box, rounded box and circle.
class TDgrShape : public TDgrBlock {
public:
    // The designer's press-colour flag (nothing draws it).
    bool PressColorFlagEnabled() const { return m_pressColorFlag == 1; }
    void SetPressColorFlagEnabled(bool enabled) { m_pressColorFlag = enabled ? 1 : 0; }

protected:
    TDgrShape() = default;
    // The shape, the restrictions, fill, selection colour and pen in the draw colour, no
    // gradient, press-colour flag on: how box, rounded box and circle begin.
    void InitShape(const DisplayContext& context, BlockShape shape, TControlRestrictions restrictions, int penWidth);
    void BindTag(PropertyBinder& binder) override;
    void BindShadow(PropertyBinder& binder) override;

private:
    int m_pressColorFlag = 0; // 1 on; other numbers read are off, and kept
    // Stored, with no meaning for these kinds.
    int m_shadowHOffset = BlockShadow().HOffset;
    int m_shadowTransparency = BlockShadow().Transparency;
};

// Kinds with a caption: button, rounded button, circle button, label, check box, radio button,
// progress bar.
class TDgrTextBlock : public TDgrBlock {
public:
    // Length of the caption buffer on the target; 0: the caption's own length.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length); // clamped to 0..65535
    QString Caption() const { return TextCells.empty() ? QString() : TextCells[0].Text; }

    int StartChar = 32;
    int EndChar = 127;

protected:
    TDgrTextBlock() = default;
    // Caption font size from the grid, caption "Text", plain style, no word wrap, centred
    // vertically, character range 32..127.
    void InitCaption(const DisplayContext& context, const QString& caption);
    TTextCell& CaptionCell();
    // StartChar, then EndChar.
    void BindCharRange(PropertyBinder& binder);
    void BindShadow(PropertyBinder& binder) override;

private:
    int m_maxLength = BlockShadow().HOffset;               // as read: a file may hold any number
    int m_shadowTransparency = BlockShadow().Transparency; // stored, with no meaning here
};

// Caption kinds with a pressed look and a text alignment: the three button kinds, check box, radio
// button and progress bar.
class TDgrTextButton : public TDgrTextBlock {
public:
    TTextAlignment TextAlign() const { return m_textAlign; }
    // Stores the alignment and aligns the caption cell to it.
    void SetTextAlign(TTextAlignment align);

    // The button list (see BindButtonProperties), as button and circle button store it.
    void BindProperties(PropertyBinder& binder) override;
    // Fill, selection colour and pen in the draw colour, caption in the clear colour.
    void ApplyDisplayColors(const DisplayColors& colors) override;

    bool PressColorEnabled = true;

protected:
    TDgrTextButton() = default;
    // Caption cell alignment for the text alignment: left, centred or right for the button kinds.
    virtual void UpdateCaptionAlignment();
    // The caption, the restrictions, fill, selection colour and pen in the draw colour, no
    // gradient, the caption centred in the clear colour and its font as the block's, press colour
    // on, no caption buffer length, centred text, press-colour flag on: how the button kinds and
    // the progress bar begin.
    void InitButton(const DisplayContext& context, const QString& caption, TControlRestrictions restrictions,
                    int penWidth);
    // Caption "Text", 30 x 10 grid steps, no rotation and kept ratio, the base's fill as the
    // selection colour, fill in the draw colour, pen of the colour given, no gradient, the shape,
    // press colour on and grey, left text, minimum height 7, no side handles: how check box and
    // radio button begin.
    void InitChoice(const DisplayContext& context, BlockShape shape, TColor penColor);
    // The base block's properties, the events, then GradientBackup, BackColor (when given),
    // PressColor, PressColorEnabled, Static_, StartChar, EndChar and TextAlign: how the button
    // kinds, check box, radio button and progress bar begin.
    void BindButtonProperties(PropertyBinder& binder, TColor* backColor = nullptr);
    void BindTag(PropertyBinder& binder) override;
    TTextAlignment m_textAlign = _taCenter;

private:
    int m_tag = 1; // stored, with no meaning for these kinds
};

class TDgrButton : public TDgrTextButton {
public:
    explicit TDgrButton(const DisplayContext& context = DisplayContext::Default());
    QString ClassName() const override { return QStringLiteral("TDgrButton"); }
    ObjectKind Kind() const override { return ObjectKind::Button; }
};

class TDgrButtonRound : public TDgrTextButton {
public:
    explicit TDgrButtonRound(const DisplayContext& context = DisplayContext::Default());
    QString ClassName() const override { return QStringLiteral("TDgrButtonRound"); }
    ObjectKind Kind() const override { return ObjectKind::ButtonRound; }
    void BindProperties(PropertyBinder& binder) override;

    int CornerRadius = 3;
};

class TDgrCircleButton : public TDgrTextButton {
public:
    explicit TDgrCircleButton(const DisplayContext& context = DisplayContext::Default());
    QString ClassName() const override { return QStringLiteral("TDgrCircleButton"); }
    ObjectKind Kind() const override { return ObjectKind::CircleButton; }
};

class TDgrBox : public TDgrShape {
public:
    explicit TDgrBox(const DisplayContext& context = DisplayContext::Default());
    QString ClassName() const override { return QStringLiteral("TDgrBox"); }
    ObjectKind Kind() const override { return ObjectKind::Box; }
};

class TDgrBoxRound : public TDgrShape {
public:
    explicit TDgrBoxRound(const DisplayContext& context = DisplayContext::Default());
    QString ClassName() const override { return QStringLiteral("TDgrBoxRound"); }
    ObjectKind Kind() const override { return ObjectKind::BoxRound; }
    void BindProperties(PropertyBinder& binder) override;

    int CornerRadius = 3;
};

class TDgrCircle : public TDgrShape {
public:
    explicit TDgrCircle(const DisplayContext& context = DisplayContext::Default());
    QString ClassName() const override { return QStringLiteral("TDgrCircle"); }
    ObjectKind Kind() const override { return ObjectKind::Circle; }
};

// The no-picture image a new image object starts with: "Images/no_image_GLCD.bmp" of the data
// folders (FindDataFile), its path and bytes.
struct PlaceholderPicture {
    QString Path;
    QByteArray Bytes;
};
// Throws FileError when it is missing or cannot be read.
PlaceholderPicture FindPlaceholderPicture();

// What the images made while one file is read share (DisplayContext::Reading).
class ImageReading {
public:
    // fillsPixels: the reader sizes and fills every image's pixel matrix itself (a whole file);
    // otherwise only the placeholder is shared, and each image makes its matrix as on its own.
    explicit ImageReading(bool fillsPixels = true) : m_fillsPixels(fillsPixels) {}
    // Looked up and read on first use, then kept; throws as FindPlaceholderPicture does.
    const PlaceholderPicture& Placeholder();
    bool FillsPixels() const { return m_fillsPixels; }

private:
    std::optional<PlaceholderPicture> m_placeholder;
    bool m_fillsPixels = true;
};

class TDgrImage : public TDgrBlock {
public:
    // Loads the placeholder picture "Images/no_image_GLCD.bmp" of the program data; throws
    // FileError when it is missing.
    explicit TDgrImage(const DisplayContext& context = DisplayContext::Default());
    QString ClassName() const override { return QStringLiteral("TDgrImage"); }
    ObjectKind Kind() const override { return ObjectKind::Image; }
    void BindProperties(PropertyBinder& binder) override;
    void ApplyDisplayColors(const DisplayColors&) override {}
    bool HasGradientBackup() const override { return false; }
    // Rebuilds the pixel matrix from the stored picture (undo, redo, paste), sized to the picture
    // within the display, when its pixels had been read before.
    void AfterRestore() override;

    // Integer magnification of the picture.
    int PictureRatio() const { return m_pictureRatio; }
    void SetPictureRatio(int ratio); // clamped to 1..5000
    // Set by loading a picture the user chose (and by importing an old project); nothing reads
    // it, the file keeps it.
    bool PictureChosen() const { return m_pictureChosen == 1; }
    void MarkPictureChosen() { m_pictureChosen = 1; }

    // Reads a picture file into the block's picture. Throws FileError when it cannot be read.
    void LoadPictureFile(const QString& path);
    // Sizes the matrix (cleared), never beyond the display size of the context.
    void SizePixelMatrix(int columns, int rows, const DisplayContext& context);
    // Clears the cells below the object's rounded Width and Height, within the matrix; nothing
    // for a matrix without columns.
    void ClearPixelMatrix();

    QString PictureName;
    int Ratio = 0; // published, kept with the object, never set
    QString PicturePath;
    int PictureWidth = 0;
    int PictureHeight = 0;
    TPixelMatrix PixelMatrix; // not stored
    // Not stored: the picture could be read neither as stored nor from its file (the matrix is
    // then empty, and the generator says so).
    bool PictureUnreadable = false;

protected:
    void BindTag(PropertyBinder& binder) override;
    void BindShadow(PropertyBinder& binder) override;

private:
    int m_pictureRatio = BlockShadow().Transparency;
    int m_pictureChosen = BlockShadow().HOffset; // 1 chosen; other numbers read are kept
    int m_tag = 0;                               // stored, with no meaning for an image
};

class TDgrLabel : public TDgrTextBlock {
public:
    explicit TDgrLabel(const DisplayContext& context = DisplayContext::Default());
    QString ClassName() const override { return QStringLiteral("TDgrLabel"); }
    ObjectKind Kind() const override { return ObjectKind::Label; }
    void BindProperties(PropertyBinder& binder) override;
    void ApplyDisplayColors(const DisplayColors& colors) override;
    bool HasGradientBackup() const override { return false; }

    // 1 "Draw", 2 "Invert", 3 "Clear"; a stored 0 (or any other value) reads as 3.
    int FontColorCode() const;
    // Sets the code as it stands (a file may hold any number).
    void SetFontColorCode(int code) { m_fontColorCode = code; }
    TGLCDColor FontColor() const; // _clDraw, _clInvert or _clClear
    void SetFontColor(TGLCDColor color);
    // The colour the code names: 1, 2 and 3, and 0 as 3; none for any other number.
    std::optional<TGLCDColor> FontColorChoice() const;

protected:
    void BindTag(PropertyBinder& binder) override;

private:
    int m_fontColorCode = 1;
};

class TDgrCheckBox : public TDgrTextButton {
public:
    explicit TDgrCheckBox(const DisplayContext& context = DisplayContext::Default());
    QString ClassName() const override { return QStringLiteral("TDgrCheckBox"); }
    ObjectKind Kind() const override { return ObjectKind::CheckBox; }
    void BindProperties(PropertyBinder& binder) override;
    // As the button kinds, with the caption in the draw colour.
    void ApplyDisplayColors(const DisplayColors& colors) override;

    TColor BackColor = 0;
    bool Checked = true;
    int CornerRadius = 3;
    bool Rounded = true;

protected:
    // The caption is left-justified beside a box on either side; centred text is left alone.
    void UpdateCaptionAlignment() override;
};

class TDgrRadioButton : public TDgrTextButton {
public:
    explicit TDgrRadioButton(const DisplayContext& context = DisplayContext::Default());
    QString ClassName() const override { return QStringLiteral("TDgrRadioButton"); }
    ObjectKind Kind() const override { return ObjectKind::RadioButton; }
    void BindProperties(PropertyBinder& binder) override;
    // Only the caption colour follows (the draw colour).
    void ApplyDisplayColors(const DisplayColors& colors) override;

    TColor BackColor = 0;
    bool Checked = true;

protected:
    // Box on the left: caption right-justified; box on the right: left-justified; centred: left
    // alone.
    void UpdateCaptionAlignment() override;
};

class TDgrProgressBar : public TDgrTextButton {
public:
    explicit TDgrProgressBar(const DisplayContext& context = DisplayContext::Default());
    QString ClassName() const override { return QStringLiteral("TDgrProgressBar"); }
    ObjectKind Kind() const override { return ObjectKind::ProgressBar; }
    void BindProperties(PropertyBinder& binder) override;
    // Only the caption colour follows (the clear colour).
    void ApplyDisplayColors(const DisplayColors& colors) override;

    int Position() const { return m_position; }
    int MinPos() const { return m_minPos; }
    int MaxPos() const { return m_maxPos; }
    bool ShowPercentage() const { return m_showPercentage; }
    bool ShowPosition() const { return m_showPosition; }
    // Each setter stores the value and recomputes the caption.
    void SetPosition(int v);
    void SetMinPos(int v);
    void SetMaxPos(int v);
    void SetShowPercentage(bool v);
    void SetShowPosition(bool v);

    // (Position - MinPos) / (MaxPos - MinPos) within 0..1; 0 when MinPos = MaxPos.
    double Fraction() const;
    // The caption the properties give: round(100 x fraction) and "%" with ShowPercentage, else
    // the position; empty without ShowPosition.
    QString ComputedCaption() const;
    // Puts the computed caption into the caption cell.
    void UpdateCaption();

    TProgressBarAlignment Orientation = _pbHorizontal;
    TColor BackColor = 0;
    bool Rounded = true;
    int CornerRadius = 3;
    bool Smooth = true;

private:
    int m_position = 50;
    int m_minPos = 0;
    int m_maxPos = 100;
    bool m_showPercentage = true;
    bool m_showPosition = true;
};

class TDgrLine : public DiagramLine, public DisplayObject {
public:
    explicit TDgrLine(const DisplayContext& context = DisplayContext::Default());
    QString ClassName() const override { return QStringLiteral("TDgrLine"); }
    ObjectKind Kind() const override { return ObjectKind::Line; }
    DiagramControl& control() override { return *this; }
    const DiagramControl& control() const override { return *this; }
    ControlExtension* Extension() override { return static_cast<DisplayObject*>(this); }
    const ControlExtension* Extension() const override { return static_cast<const DisplayObject*>(this); }
    void BindProperties(PropertyBinder& binder) override;
    void ApplyDisplayColors(const DisplayColors& colors) override;

    bool IsVisible() const override { return TextCells.empty() || TextCells[0].DControlAngle; }
    void SetIsVisible(bool visible) override;
    bool IsActive() const override { return true; }
    void SetIsActive(bool) override {}
};

// Registers the twelve kinds with the class registry and, in palette order and categories, with
// the block registry. Runs once; later calls do nothing.
void RegisterObjectKinds();

// A new object of the kind (RegisterObjectKinds need not have run).
std::unique_ptr<DiagramControl> CreateDisplayObject(ObjectKind kind, const DisplayContext& context);

} // namespace pw
