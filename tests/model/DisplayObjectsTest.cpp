// The twelve object kinds: constructor defaults, borrowed fields, property sets, derived values
// and registration.
#include "TestFolders.h"
#include "ObjectTestSupport.h"
#include "diagram/DiagramText.h"
#include "diagram/Registry.h"
#include "platform/FileError.h"
#include <QDir>
#include <gtest/gtest.h>

using namespace pw;
using pw::test::As;
using pw::test::MakeContext;

namespace {

// Each row holds the state a kind's constructor must produce at one grid. The rows come in pairs
// at grid 1 and grid 2. Sized kinds double between the two, e.g. a Button goes from 30x15 with
// font 7 to 60x30 with font 14, while Image and Label keep their size.
struct Defaults {
    ObjectKind kind;
    double grid;
    double width, height; // a line: its second point
    int fontSize;         // 0: no caption
    const char* caption;
    int tag; // stored
    TControlRestrictions restrictions;
    int hiddenHandles; // bit n: handle n
    int minWidth, minHeight;
    TColor pressColor;      // stored as the shadow colour; -1 for the line
    int maxLengthOrHOffset; // stored as the shadow's offset
};

// A stored number of the object as written.
qint64 Stored(const ComponentObject& o, const char* name)
{
    // A property that is absent reads as -1, which matches no expected Tag or offset in the table.
    const ComponentValue* v = o.find(QLatin1String(name));
    return v ? v->toInt() : -1;
}

// The bits are 2, 4, 6 and 8, so kSides is 4 + 16 + 64 + 256 = 340. It is the hidden-handle mask
// the table gives the kinds that keep their ratio.
constexpr int kSides = (1 << 2) | (1 << 4) | (1 << 6) | (1 << 8);
// The mask 0x3FE sets bits 1 to 9 and leaves bit 0 clear. It is expected on Image and Label, which
// cannot be resized.
constexpr int kAll = 0x3FE;
constexpr TColor kGrey = 0xC0C0C0;
constexpr TColor kDark = 0x808080;

// The fixed measurer gives "Text" a tight width of 2 x font size and a height of font size + 2.
const Defaults kDefaults[] = {
    {ObjectKind::Button, 1, 30, 15, 7, "Text", 1, crNoRotation, 0, 10, 10, kGrey, 0},
    {ObjectKind::Button, 2, 60, 30, 14, "Text", 1, crNoRotation, 0, 10, 10, kGrey, 0},
    {ObjectKind::ButtonRound, 1, 30, 15, 7, "Text", 1, crNoRotation, 0, 14, 15, kDark, 0},
    {ObjectKind::ButtonRound, 2, 60, 30, 14, "Text", 1, crNoRotation, 0, 28, 15, kDark, 0},
    {ObjectKind::CircleButton, 1, 30, 30, 7, "Text", 1, crNoRotation | crKeepRatio, kSides, 0, 0, kDark, 0},
    {ObjectKind::CircleButton, 2, 60, 60, 14, "Text", 1, crNoRotation | crKeepRatio, kSides, 0, 0, kDark, 0},
    {ObjectKind::Box, 1, 30, 15, 0, "", 1, crNoRotation, 0, 1, 1, kDark, 2},
    {ObjectKind::Box, 2, 60, 30, 0, "", 1, crNoRotation, 0, 1, 1, kDark, 2},
    {ObjectKind::BoxRound, 1, 30, 15, 0, "", 1, crNoRotation, 0, 10, 10, kDark, 2},
    {ObjectKind::BoxRound, 2, 60, 30, 0, "", 1, crNoRotation, 0, 10, 10, kDark, 2},
    {ObjectKind::Circle, 1, 21, 21, 0, "", 1, crNoRotation | crKeepRatio, kSides, 1, 1, kDark, 2},
    {ObjectKind::Circle, 2, 41, 41, 0, "", 1, crNoRotation | crKeepRatio, kSides, 1, 1, kDark, 2},
    {ObjectKind::Image, 1, 37, 31, 0, "", 0, crNoResize | crNoRotation, kAll, 1, 1, kDark, 2},
    {ObjectKind::Image, 2, 37, 31, 0, "", 0, crNoResize | crNoRotation, kAll, 1, 1, kDark, 2},
    {ObjectKind::Label, 1, 50, 50, 7, "Text", 1, crNoResize | crNoRotation, kAll, 0, 0, kDark, 0},
    {ObjectKind::Label, 2, 50, 50, 14, "Text", 1, crNoResize | crNoRotation, kAll, 0, 0, kDark, 0},
    {ObjectKind::CheckBox, 1, 30, 10, 7, "Text", 1, crNoRotation | crKeepRatio, kSides, 24, 7, kGrey, 0},
    {ObjectKind::CheckBox, 2, 60, 20, 14, "Text", 1, crNoRotation | crKeepRatio, kSides, 48, 7, kGrey, 0},
    {ObjectKind::RadioButton, 1, 30, 10, 7, "Text", 1, crNoRotation | crKeepRatio, kSides, 10, 7, kGrey, 0},
    {ObjectKind::RadioButton, 2, 60, 20, 14, "Text", 1, crNoRotation | crKeepRatio, kSides, 10, 7, kGrey, 0},
    {ObjectKind::ProgressBar, 1, 60, 7.5, 7, "50", 1, crNoRotation, 0, 10, 9, kDark, 0},
    {ObjectKind::ProgressBar, 2, 120, 15, 14, "50", 1, crNoRotation, 0, 10, 16, kDark, 0},
    {ObjectKind::Line, 1, 5, 5, 0, "", 0, crNoLink, 0, 0, 0, -1, 0},
    {ObjectKind::Line, 2, 5, 5, 0, "", 0, crNoLink, 0, 0, 0, -1, 0},
};

} // namespace

TEST(ObjectKinds, ConstructorDefaultsAtGridOneAndTwo)
{
    // Every kind gets the same checks for flags, events, property set, Tag, restrictions and
    // handles. The checks then split: a line checks its points and pens, while a block checks its
    // size, minima, colours and shadow fields, plus its caption cell when it has one.
    for (const Defaults& d : kDefaults) {
        const auto ctx = MakeContext(d.grid);
        const auto obj = CreateDisplayObject(d.kind, *ctx);
        const QString what = ObjectKindClassName(d.kind) + QStringLiteral(" at grid %1").arg(d.grid);
        SCOPED_TRACE(what.toStdString());
        ASSERT_TRUE(obj);
        const DisplayObject* o = AsDisplayObject(obj.get());
        ASSERT_TRUE(o);
        EXPECT_EQ(o->Kind(), d.kind);
        EXPECT_EQ(obj->ClassName(), ObjectKindClassName(d.kind));
        EXPECT_TRUE(o->IsVisible());
        EXPECT_TRUE(o->IsActive());
        EXPECT_FALSE(o->Static_);
        EXPECT_TRUE(o->OnUp.isEmpty() && o->OnDown.isEmpty() && o->OnClick.isEmpty() && o->OnPress.isEmpty());
        EXPECT_EQ(o->PropertySet, PropertySetOf(d.kind));
        // The stored form is written once and then read for Tag and the shadow fields, which hold
        // values the object exposes under other names.
        const ComponentObject stored = WriteControlObject(*obj);
        EXPECT_EQ(Stored(stored, "Tag"), d.tag);
        EXPECT_EQ(obj->Restrictions, d.restrictions);
        EXPECT_EQ(obj->HiddenHandles, d.hiddenHandles);
        if (auto* line = dynamic_cast<TDgrLine*>(obj.get())) {
            EXPECT_EQ(line->FirstPoint(), QPointF(0, 0));
            EXPECT_EQ(line->SecondPoint(), QPointF(d.width, d.height));
            EXPECT_EQ(line->Pen.Width, 1);
            EXPECT_EQ(line->Pen.Color, clWhite);
            EXPECT_EQ(line->SelPen.Color, clWhite);
            EXPECT_TRUE(line->TextCells.at(0).DControlAngle);
            // The continue skips the block checks, because a line has points rather than a width
            // and height.
            continue;
        }
        auto* block = dynamic_cast<TDgrBlock*>(obj.get());
        ASSERT_TRUE(block);
        EXPECT_DOUBLE_EQ(block->Width(), d.width);
        EXPECT_DOUBLE_EQ(block->Height(), d.height);
        EXPECT_EQ(block->MinWidth, d.minWidth);
        EXPECT_EQ(block->MinHeight, d.minHeight);
        EXPECT_EQ(block->PressColorValue(), d.pressColor);
        // For caption kinds this offset is 0, matching the MaxLength of 0 checked below. Shapes
        // and images store 2.
        EXPECT_EQ(Stored(stored, "Shadow.HOffset"), d.maxLengthOrHOffset);
        EXPECT_EQ(Stored(stored, "Shadow.VOffset"), 1);
        // The result of find is dereferenced directly, so every block must write Shadow.Visible.
        EXPECT_EQ(stored.find(QStringLiteral("Shadow.Visible"))->toBool(), false);
        EXPECT_FALSE(block->GradientBackup);
        EXPECT_EQ(block->PressColor, 0);
        // A font size of 0 marks kinds with no caption cell, and those skip the text checks.
        if (d.fontSize) {
            const TTextCell& cell = block->TextCells.at(0);
            EXPECT_EQ(cell.Text, QString::fromLatin1(d.caption));
            EXPECT_EQ(cell.Font.Size, d.fontSize);
            EXPECT_EQ(cell.Font.Style, 0);
            EXPECT_FALSE(cell.WordWrap);
            EXPECT_EQ(cell.VertAlign, CellVertAlignment::vaCenter);
            auto* text = dynamic_cast<TDgrTextBlock*>(block);
            ASSERT_TRUE(text);
            EXPECT_EQ(text->StartChar, 32);
            EXPECT_EQ(text->EndChar, 127);
            EXPECT_EQ(text->MaxLength(), 0);
        }
    }
}

// The controller name matches case-sensitively. "t6963c" in lower case gets white on black like
// KS0108, and so does the SPI form. Only the exact names "T6963C", "RA6963" and "S1D13700" give
// black on white.
TEST(ObjectKinds, ColoursFollowTheController)
{
    // White on black for KS0108, black on white for T6963C; SPI forms are white on black.
    EXPECT_EQ(DrawColors(QStringLiteral("KS0108")), (DisplayColors{clWhite, clBlack}));
    EXPECT_EQ(DrawColors(QStringLiteral("T6963C")), (DisplayColors{clBlack, clWhite}));
    EXPECT_EQ(DrawColors(QStringLiteral("RA6963")), (DisplayColors{clBlack, clWhite}));
    EXPECT_EQ(DrawColors(QStringLiteral("S1D13700")), (DisplayColors{clBlack, clWhite}));
    EXPECT_EQ(DrawColors(QStringLiteral("SPI_T6963C")), (DisplayColors{clWhite, clBlack}));
    EXPECT_EQ(DrawColors(QStringLiteral("t6963c")), (DisplayColors{clWhite, clBlack}));

    // On T6963C the button's fill, selection fill and pen are black, while its caption is white.
    // That is the reverse of the draw colours.
    const auto ctx = MakeContext(1, QStringLiteral("T6963C"));
    TDgrButton button(*ctx);
    EXPECT_EQ(button.Color, clBlack);
    EXPECT_EQ(button.SelColor, clBlack);
    EXPECT_EQ(button.Pen.Color, clBlack);
    EXPECT_EQ(button.Pen.Width, 0);
    EXPECT_EQ(button.TextCells[0].Font.Color, clWhite);
    EXPECT_EQ(button.Font, button.TextCells[0].Font);
    EXPECT_EQ(button.Hint, QStringLiteral("This is a button"));
    TDgrRadioButton radio(*ctx);
    EXPECT_EQ(radio.BackColor, clWhite); // the clear colour at construction
    EXPECT_EQ(radio.SelColor, clWhite);  // the base block's own fill
    TDgrProgressBar bar(*ctx);
    EXPECT_EQ(bar.BackColor, clWhite);
    TDgrCheckBox check(*ctx);
    EXPECT_EQ(check.Pen.Color, clWhite);
    EXPECT_EQ(check.TextCells[0].Font.Color, clBlack);
    EXPECT_EQ(check.TextCells[0].Alignment, CellAlignment::taRightJustify);
    EXPECT_TRUE(check.TextCells[0].AutoFrame);
    TDgrImage image(*ctx);
    EXPECT_TRUE(image.Transparent);
    EXPECT_EQ(image.Pen.Style, PenStyle::psClear);
    EXPECT_EQ(image.PictureRatio(), 1);
    // A new image starts with a 128 by 64 pixel matrix and a picture ratio of 1.
    EXPECT_EQ(image.PixelMatrix.Columns(), 128);
    EXPECT_EQ(image.PixelMatrix.Rows(), 64);

    // Recolouring for a new controller.
    const DisplayColors ks = DrawColors(QStringLiteral("KS0108"));
    // After KS0108's colours, the button's fill and caption swap to white and black. The check box
    // caption becomes white, the radio's fill is black and its caption white, and the bar's fill
    // and caption are both black.
    button.ApplyDisplayColors(ks);
    EXPECT_EQ(button.Color, clWhite);
    EXPECT_EQ(button.TextCells[0].Font.Color, clBlack);
    check.ApplyDisplayColors(ks);
    EXPECT_EQ(check.TextCells[0].Font.Color, clWhite); // the check box caption is drawn lit
    radio.ApplyDisplayColors(ks);
    EXPECT_EQ(radio.Color, clBlack); // the radio button's fill stays
    EXPECT_EQ(radio.TextCells[0].Font.Color, clWhite);
    bar.ApplyDisplayColors(ks);
    EXPECT_EQ(bar.Color, clBlack);
    EXPECT_EQ(bar.TextCells[0].Font.Color, clBlack);
}

TEST(ObjectKinds, WithoutCurrentScreenBaseSizesStay)
{
    // Without a current screen, a button at grid 2 is 50 wide with the default diagram font size.
    // The grid-2 row of the table expects it 60 wide with font 14.
    auto ctx = MakeContext(2);
    ctx->HasCurrentScreen = false;
    TDgrButton button(*ctx);
    EXPECT_DOUBLE_EQ(button.Width(), 50);
    EXPECT_EQ(button.TextCells[0].Font.Size, DiagramFont().Size);
    TDgrImage image(*ctx); // fixed size
    EXPECT_DOUBLE_EQ(image.Width(), 37);
}

TEST(ObjectKinds, NamesComeFromTheNamingService)
{
    auto ctx = MakeContext();
    // This callback drops the first four characters and appends "7", so "TDgrButton" becomes
    // "Button7". The constructors take Name from it.
    ctx->UniqueName = [](const QString& className) { return className.mid(4) + QStringLiteral("7"); };
    EXPECT_EQ(TDgrButton(*ctx).Name, QStringLiteral("Button7"));
    EXPECT_EQ(TDgrLine(*ctx).Name, QStringLiteral("Line7"));
}

namespace {
// Writes one object, lets edit change its stored properties, reads it back.
template <typename T>
std::unique_ptr<T> ReadBack(DiagramControl& obj, const std::function<void(ComponentObject&)>& edit)
{
    // The read uses a fresh context, not the writer's. If the object read back is not a T, the
    // dynamic_cast gives null.
    ComponentObject stored = WriteControlObject(obj);
    edit(stored);
    auto read = ReadControlObject(stored, MakeContext().get());
    return std::unique_ptr<T>(dynamic_cast<T*>(read.release()));
}
} // namespace

TEST(BorrowedFields, StoredValuesReadBackAsTheLogicalProperties)
{
    // Kinds are registered before any read, because ReadControlObject builds objects by class
    // name.
    RegisterObjectKinds();
    const auto ctx = MakeContext();
    TDgrLabel label(*ctx);
    // A label keeps its font colour code in Tag. A stored 0 reads as code 3, and 1 to 3 read as
    // themselves. A Tag of 0 also gives the colour _clClear.
    for (auto [tag, code] : {std::pair{0, 3}, {1, 1}, {2, 2}, {3, 3}}) {
        const int stored = tag;
        auto read =
            ReadBack<TDgrLabel>(label, [&](ComponentObject& o) { o.set("Tag", ComponentValue::Integer(stored)); });
        ASSERT_TRUE(read);
        EXPECT_EQ(read->FontColorCode(), code) << tag;
    }
    EXPECT_EQ(
        ReadBack<TDgrLabel>(label, [](ComponentObject& o) { o.set("Tag", ComponentValue::Integer(0)); })->FontColor(),
        _clClear);

    TDgrButton button(*ctx);
    // A button's visibility is read from Shadow.VOffset. Only 1 reads as visible, while 0 and 2
    // both read as hidden.
    for (auto [voffset, visible] : {std::pair{1, true}, {0, false}, {2, false}}) {
        const int stored = voffset;
        auto read = ReadBack<TDgrButton>(
            button, [&](ComponentObject& o) { o.set("Shadow.VOffset", ComponentValue::Integer(stored)); });
        EXPECT_EQ(read->IsVisible(), visible) << voffset;
    }
    // MaxLength is capped at 65535, so 70000 becomes 65535. The value 12 is then written as
    // Shadow.HOffset.
    button.SetMaxLength(70000);
    EXPECT_EQ(button.MaxLength(), 65535);
    button.SetMaxLength(12);
    button.SetIsActive(false);
    button.SetPressColorValue(clRed);
    EXPECT_EQ(Stored(WriteControlObject(button), "Shadow.HOffset"), 12);
    // The empty edit tests a plain round trip. MaxLength, the inactive state and the red press
    // colour all survive it, and the caption cell reads back with RotateFont off.
    auto read = ReadBack<TDgrButton>(button, [](ComponentObject&) {});
    EXPECT_EQ(read->MaxLength(), 12);
    EXPECT_FALSE(read->IsActive());
    EXPECT_FALSE(read->TextCells[0].RotateFont);
    EXPECT_EQ(read->PressColorValue(), clRed);

    // A line is visible while its cell says so, whatever else it holds.
    TDgrLine line(*ctx);
    // Only DControlAngle in the first cell is changed, and that alone hides the line on reading.
    auto hidden = ReadBack<TDgrLine>(line, [](ComponentObject& o) {
        auto& cell = o.find("TextCells")->collection().at(0);
        for (auto& p : cell)
            if (p.name == QLatin1String("DControlAngle"))
                p.value = ComponentValue::Bool(false);
    });
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_TRUE(ReadBack<TDgrLine>(line, [](ComponentObject&) {})->IsVisible());

    TDgrBox box(*ctx);
    // A box's press-colour flag lives in Tag. The table's default Tag of 1 reads as enabled, Tag 5
    // reads as disabled, and disabling writes Tag 0.
    EXPECT_TRUE(box.PressColorFlagEnabled());
    EXPECT_FALSE(ReadBack<TDgrBox>(box, [](ComponentObject& o) {
                     o.set("Tag", ComponentValue::Integer(5));
                 })->PressColorFlagEnabled());
    box.SetPressColorFlagEnabled(false);
    EXPECT_EQ(Stored(WriteControlObject(box), "Tag"), 0);

    TDgrImage image(*ctx);
    // A ratio of 0 reads back as 1. A ratio of 7 is written to Shadow.Transparency. After
    // MarkPictureChosen the stored HOffset is 1 instead of the table's 2, and that value carries
    // the chosen flag through the round trip.
    image.SetPictureRatio(0);
    EXPECT_EQ(image.PictureRatio(), 1);
    image.SetPictureRatio(7);
    EXPECT_FALSE(image.PictureChosen());
    image.MarkPictureChosen();
    EXPECT_EQ(Stored(WriteControlObject(image), "Shadow.Transparency"), 7);
    EXPECT_EQ(Stored(WriteControlObject(image), "Shadow.HOffset"), 1);
    auto readImage = ReadBack<TDgrImage>(image, [](ComponentObject&) {});
    EXPECT_EQ(readImage->PictureRatio(), 7);
    EXPECT_TRUE(readImage->PictureChosen());
}

// Whatever numbers a file holds in Tag and the shadow's fields, meaningful to the kind or not, in
// range or not, an object read and written again stores them as they were.
TEST(BorrowedFields, EveryStoredValueIsWrittenBackAsRead)
{
    RegisterObjectKinds();
    const auto ctx = MakeContext();
    // Each kind gets Tag -7. Every kind except the line also gets shadow values that are out of
    // range or unused for it, such as HOffset 70000, which is above the 65535 cap. The object read
    // from them must write back the identical stored form.
    for (int k = 0; k < kObjectKindCount; ++k) {
        const ObjectKind kind = ObjectKind(k);
        const auto obj = CreateDisplayObject(kind, *ctx);
        SCOPED_TRACE(ObjectKindClassName(kind).toStdString());
        ComponentObject stored = WriteControlObject(*obj);
        stored.set(QStringLiteral("Tag"), ComponentValue::Integer(-7));
        if (kind != ObjectKind::Line) {
            stored.set(QStringLiteral("Shadow.Visible"), ComponentValue::Bool(true));
            stored.set(QStringLiteral("Shadow.HOffset"), ComponentValue::Integer(70000));
            stored.set(QStringLiteral("Shadow.VOffset"), ComponentValue::Integer(5));
            stored.set(QStringLiteral("Shadow.Color"), ComponentValue::Integer(0x123456));
            stored.set(QStringLiteral("Shadow.Transparency"), ComponentValue::Integer(-3));
        }
        const auto read = ReadControlObject(stored, ctx.get());
        ASSERT_TRUE(read);
        EXPECT_EQ(WriteControlObject(*read), stored);
        // A VOffset of 5 reads as hidden for every kind but the line, following the rule that only
        // 1 means visible.
        EXPECT_FALSE(AsDisplayObject(read.get())->IsVisible() && kind != ObjectKind::Line);
    }
}

TEST(BorrowedFields, TransparentKeepsTheGradient)
{
    const auto ctx = MakeContext();
    TDgrBox box(*ctx);
    box.Gradient.Visible = true;
    // On a box, going transparent hides the gradient and records that it was shown, and leaving
    // transparency shows it again. A label has no such backup, so its gradient stays visible while
    // transparent.
    box.SetTransparentKeepingGradient(true);
    EXPECT_TRUE(box.Transparent);
    EXPECT_FALSE(box.Gradient.Visible);
    EXPECT_TRUE(box.GradientBackup);
    box.SetTransparentKeepingGradient(false);
    EXPECT_FALSE(box.Transparent);
    EXPECT_TRUE(box.Gradient.Visible);
    TDgrLabel label(*ctx); // no gradient backup
    label.Gradient.Visible = true;
    label.SetTransparentKeepingGradient(true);
    EXPECT_TRUE(label.Transparent);
    EXPECT_TRUE(label.Gradient.Visible);
}

TEST(PropertySets, IntersectionsOfSelectedKinds)
{
    const auto set = [](ObjectKind k) { return PropertySetOf(k); };
    // The intersection of Button and ButtonRound equals Button's own set, so Button's set lies
    // within ButtonRound's. Ids() returns ascending ids. Adding Line to the intersection leaves
    // only 6 and 35, and an empty input gives an empty set.
    EXPECT_EQ(CommonProperties({set(ObjectKind::Button), set(ObjectKind::ButtonRound)}), set(ObjectKind::Button));
    EXPECT_EQ(CommonProperties({set(ObjectKind::Button), set(ObjectKind::ButtonRound), set(ObjectKind::Line)}).Ids(),
              (std::vector<int>{6, 35}));
    EXPECT_EQ(CommonProperties({set(ObjectKind::Box), set(ObjectKind::Circle)}).Ids(),
              (std::vector<int>{0, 1, 6, 7, 8, 26, 27, 28, 29, 35}));
    EXPECT_EQ(CommonProperties({set(ObjectKind::ProgressBar), set(ObjectKind::RadioButton)}).Ids(),
              (std::vector<int>{0, 1, 2, 3, 6, 13, 14, 16, 17, 18, 19, 20, 21, 26, 27, 28, 29}));
    EXPECT_TRUE(CommonProperties({}).IsEmpty());
    EXPECT_EQ(set(ObjectKind::Line).Ids(), (std::vector<int>{4, 6, 30, 31, 35}));
    EXPECT_EQ(set(ObjectKind::ButtonRound).Ids().back(), 46);
    EXPECT_TRUE(set(ObjectKind::ProgressBar).Contains(38));

    TObjProperties any;
    // Every kind has opVisible. The union of all kinds' sets never holds the ids listed below.
    for (int k = 0; k < kObjectKindCount; ++k) {
        EXPECT_TRUE(set(ObjectKind(k)).Contains(opVisible));
        any = any | set(ObjectKind(k));
    }
    for (int unused : {5, 12, 22, 23, 24, 34, 36, 41, 42})
        EXPECT_FALSE(any.Contains(unused)) << unused;
}

TEST(PropertySets, Keys)
{
    EXPECT_EQ(ObjPropertyKeys(opLeft), QStringList{QStringLiteral("left")});
    // One property can have two keys. A key of such a property maps back to the whole property,
    // e.g. "second y" gives opSecondPoint. Some ids have no key, and an unknown key gives -1.
    EXPECT_EQ(ObjPropertyKeys(opFirstPoint), (QStringList{QStringLiteral("first x"), QStringLiteral("first y")}));
    EXPECT_EQ(ObjPropertyKeys(opChecked), QStringList{QStringLiteral("Checked")});
    EXPECT_EQ(ObjPropertyKeys(opPressColorEnabled), QStringList{QStringLiteral("press color enabled")});
    EXPECT_EQ(ObjPropertyKeys(opCornerRadius), QStringList{QStringLiteral("corner radius")});
    for (int none : {12, 22, 24, 38})
        EXPECT_TRUE(ObjPropertyKeys(none).isEmpty()) << none;
    EXPECT_EQ(ObjPropertyOfKey(QStringLiteral("second y")), opSecondPoint);
    EXPECT_EQ(ObjPropertyOfKey(QStringLiteral("min")), opMin);
    EXPECT_EQ(ObjPropertyOfKey(QStringLiteral("nothing")), -1);
}

TEST(DerivedValues, ProgressBarCaptionFollowsItsProperties)
{
    const auto ctx = MakeContext();
    TDgrProgressBar bar(*ctx);
    // The constructed caption stays "50" until a setter runs, although the computed caption is
    // already "50%".
    EXPECT_EQ(bar.Caption(), QStringLiteral("50")); // as constructed
    EXPECT_EQ(bar.ComputedCaption(), QStringLiteral("50%"));
    struct Case {
        int pos, min, max;
        bool showPosition, showPercentage;
        const char* caption;
    };
    // Each case is applied on top of the previous one, with min and max set before the position. A
    // position outside min..max is clamped, e.g. 150 gives "100%" and -5 gives "0%". When min
    // equals max the result is "0%". Percentages round half to even: 1 of 8 is 12.5 and gives 12,
    // while 3 of 8 is 37.5 and gives 38. Turning ShowPosition off gives an empty caption.
    const Case cases[] = {
        {50, 0, 100, true, true, "50%"},   {50, 0, 100, true, false, "50"}, {50, 0, 100, false, true, ""},
        {150, 0, 100, true, true, "100%"}, {-5, 0, 100, true, true, "0%"},  {7, 7, 7, true, true, "0%"},
        {1, 0, 8, true, true, "12%"}, // 12.5 rounds to even
        {3, 0, 8, true, true, "38%"}, // 37.5 rounds to even
    };
    for (const Case& c : cases) {
        bar.SetShowPosition(c.showPosition);
        bar.SetShowPercentage(c.showPercentage);
        bar.SetMinPos(c.min);
        bar.SetMaxPos(c.max);
        bar.SetPosition(c.pos);
        EXPECT_EQ(bar.Caption(), QString::fromLatin1(c.caption)) << c.pos << " of " << c.min << ".." << c.max;
    }
}

TEST(DerivedValues, CaptionAlignmentFollowsTextAlign)
{
    const auto ctx = MakeContext();
    TDgrButton button(*ctx);
    TDgrCheckBox check(*ctx);
    TDgrRadioButton radio(*ctx);
    using A = CellAlignment;
    // The cases run in order on the same objects, so a centred check box or radio button shows the
    // alignment left by the case before it. The button follows the setting directly. The radio
    // button mirrors left and right, and the check box is left-justified for both.
    struct Case {
        TTextAlignment align;
        A button, check, radio;
    };
    // Centred check boxes and radio buttons keep whatever alignment they had.
    const Case cases[] = {{_taLeft, A::taLeftJustify, A::taLeftJustify, A::taRightJustify},
                          {_taRight, A::taRightJustify, A::taLeftJustify, A::taLeftJustify},
                          {_taCenter, A::taCenter, A::taLeftJustify, A::taLeftJustify}};
    for (const Case& c : cases) {
        button.SetTextAlign(c.align);
        check.SetTextAlign(c.align);
        radio.SetTextAlign(c.align);
        EXPECT_EQ(button.TextCells[0].Alignment, c.button) << c.align;
        EXPECT_EQ(check.TextCells[0].Alignment, c.check) << c.align;
        EXPECT_EQ(radio.TextCells[0].Alignment, c.radio) << c.align;
    }
}

TEST(Registration, PaletteOrderAndCategories)
{
    // The second call must not break the result. Only the first twelve items are compared with the
    // palette order and categories.
    RegisterObjectKinds();
    RegisterObjectKinds(); // once only
    const auto& items = BlockRegistry::Instance().Items();
    const QStringList expected = {"TDgrLabel:Label:Common",
                                  "TDgrButton:Button:Common",
                                  "TDgrButtonRound:Rounded Button:Common",
                                  "TDgrCircleButton:Circle Button:Common",
                                  "TDgrImage:Image:Common",
                                  "TDgrCheckBox:CheckBox:Common",
                                  "TDgrRadioButton:Radio Button:Common",
                                  "TDgrProgressBar:ProgressBar:Common",
                                  "TDgrBox:Box:Basic",
                                  "TDgrBoxRound:Rounded Box:Basic",
                                  "TDgrCircle:Circle:Basic",
                                  "TDgrLine:Line:Basic"};
    QStringList got;
    for (const auto& item : items)
        got << item.Id + QLatin1Char(':') + item.Caption + QLatin1Char(':') + item.Category;
    EXPECT_EQ(got.mid(0, 12), expected);
    // Each palette class must also be in the class registry, and its factory must build an object
    // reporting that same class name.
    for (const QString& e : expected) {
        const QString cls = e.section(QLatin1Char(':'), 0, 0);
        EXPECT_TRUE(ClassRegistry::Instance().IsRegistered(cls)) << cls.toStdString();
        const auto made = BlockRegistry::Instance().Find(cls)->Factory(MakeContext().get());
        EXPECT_EQ(made->ClassName(), cls);
    }
}

TEST(ObjectKinds, ImageWithoutPlaceholderPictureFailsWithAFileError)
{
    RegisterObjectKinds();
    // Both data variables point at an empty tree, with the user folder created, so an image's
    // constructor finds no placeholder picture.
    const QString empty = QStringLiteral(PW_TEST_BINARY_DIR "/no-data");
    QDir().mkpath(empty + QStringLiteral("/user"));
    const test::ScopedEnvironment data("PANELWRIGHT_DATA_DIR", empty);
    const test::ScopedEnvironment user("PANELWRIGHT_USER_DIR", empty + QStringLiteral("/user"));
    const auto ctx = MakeContext();
    // Reading a stored image runs the same constructor. The whole read throws, and the diagram is
    // left with no controls.
    EXPECT_THROW(TDgrImage image(*ctx), FileError);
    // Reading a stored image needs the constructor too: the whole read fails, nothing half-made.
    Diagram d;
    EXPECT_THROW(ReadDiagramText(QStringLiteral("object D: TatDiagram\r\n  object I: TDgrImage\r\n  end\r\nend\r\n"), d,
                                 ctx.get()),
                 FileError);
    EXPECT_EQ(d.ControlCount(), 0);
}
