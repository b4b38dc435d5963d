// The twelve kinds in component text: every stored property reads back, a diagram written twice
// gives the same bytes, and the text of a screen with one object of each kind is as expected.
#include "ObjectTestSupport.h"
#include "diagram/DiagramText.h"
#include "model/Screen.h"
#include "platform/TextFile.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace pw;
using pw::test::MakeContext;

namespace {

// Every enumeration and set whose names can appear in an object's text.
std::vector<QStringList> NameLists()
{
    // Changed searches these lists in this order and uses the first one that holds the value, so a
    // name that appears in two lists is advanced within the earlier list.
    return {PenStyleNames(),   GradientDirectionNames(), CellAlignmentNames(), CellVertAlignmentNames(),
            BlockShapeNames(), BitmapModeNames(),        TextAlignmentNames(), ProgressBarAlignmentNames()};
}

// A different valid value of the same kind, so that a property the reader skipped shows.
ComponentValue Changed(const QString& name, const ComponentValue& v)
{
    using T = ComponentValue::Type;
    // Each case returns a different value of a type the writer gives back unchanged. Reading and
    // then writing a changed property therefore compares equal only if the reader really stored
    // it.
    switch (v.type) {
    case T::Integer: return ComponentValue::Integer(v.toInt() + 1);
    case T::Float: return ComponentValue::Float(v.toDouble() + 0.5);
    // The appended apostrophe puts a quote inside the text, so the string only reads back equal if
    // writing and reading both handle quotes inside a string.
    case T::String: return ComponentValue::String(v.text + QStringLiteral("x'y"));
    case T::Binary: return ComponentValue::Binary(v.binary() + QByteArray("\x01\xFF", 2));
    // Sets are toggled between empty and a two-item set. Names ending in "Style" get font styles,
    // and every other set gets the move/delete flags, so the new value always differs from the old
    // one.
    case T::Set:
        if (name.endsWith(QLatin1String("Style")))
            return ComponentValue::Set(
                v.setItems().contains(QLatin1String("fsBold")) ? QStringList{} : QStringList{"fsBold", "fsStrikeOut"});
        return ComponentValue::Set(
            v.setItems().contains(QLatin1String("crNoMove")) ? QStringList{} : QStringList{"crNoMove", "crNoDelete"});
    case T::Ident: {
        // Booleans are stored as the identifiers True and False, so each is flipped to the other.
        if (v.text == QLatin1String("True") || v.text == QLatin1String("False"))
            return ComponentValue::Bool(v.text == QLatin1String("False"));
        for (const QStringList& names : NameLists()) {
            const int i = names.indexOf(v.text);
            if (i >= 0)
                return ComponentValue::Ident(names[(i + 1) % names.size()]);
        }
        TColor c;
        // A color identifier is replaced by a plain integer, so the reader must also accept a
        // color given as a number.
        if (StringToColor(v.text, &c))
            return ComponentValue::Integer(0x123456);
        // An identifier with no known change is reported and left as it was, since an unchanged
        // value could hide a skipped property.
        ADD_FAILURE() << "no change known for " << name.toStdString() << " = " << v.text.toStdString();
        return v;
    }
    // Every property of every collection item is changed recursively, by name, just like a
    // top-level property.
    case T::Collection: {
        ComponentValue r = v;
        for (auto& item : r.collection())
            for (auto& p : item)
                p.value = Changed(p.name, p.value);
        return r;
    }
    case T::List: return v;
    }
    return v;
}

// The counter is shared by every copy of the lambda, so names keep counting up across classes.
// "TDgrButton" then "TDgrLabel" give "Button1" then "Label2", because mid(4) drops the first four
// characters.
std::shared_ptr<DisplayContext> NamingContext()
{
    auto ctx = MakeContext();
    auto counter = std::make_shared<int>(0);
    ctx->UniqueName = [counter](const QString& cls) { return cls.mid(4) + QString::number(++*counter); };
    return ctx;
}

} // namespace

TEST(ObjectText, EveryStoredPropertyOfEveryKindReadsBack)
{
    RegisterObjectKinds();
    const auto ctx = NamingContext();
    for (int k = 0; k < kObjectKindCount; ++k) {
        const auto obj = CreateDisplayObject(ObjectKind(k), *ctx);
        // With every value changed, a property the reader ignores comes back as the constructor's
        // default and no longer matches.
        ComponentObject stored = WriteControlObject(*obj);
        for (auto& p : stored.properties)
            p.value = Changed(p.name, p.value);
        const auto read = ReadControlObject(stored, ctx.get());
        ASSERT_EQ(read->ClassName(), obj->ClassName());
        const ComponentObject again = WriteControlObject(*read);
        // The sizes are asserted first so that the loop below can index both lists safely.
        ASSERT_EQ(again.properties.size(), stored.properties.size()) << obj->ClassName().toStdString();
        for (size_t i = 0; i < stored.properties.size(); ++i)
            EXPECT_EQ(again.properties[i], stored.properties[i])
                << obj->ClassName().toStdString() << "." << stored.properties[i].name.toStdString();
        // An empty list shows that every property name the writer produced was recognised by the
        // reader.
        EXPECT_TRUE(read->UnknownProperties.empty());
        // What is not stored comes from the constructor.
        EXPECT_EQ(AsDisplayObject(read.get())->PropertySet, PropertySetOf(ObjectKind(k)));
    }
}

TEST(ObjectText, PublishedPropertiesAreWrittenInDeclarationOrder)
{
    const auto ctx = MakeContext();
    const auto names = [](const DiagramControl& c) {
        QStringList list;
        for (const auto& p : WriteControlObject(c).properties)
            list << p.name;
        return list;
    };
    const QStringList bar = names(TDgrProgressBar(*ctx));
    // Only the tail starting at OnUp is compared, so properties written before it are not
    // constrained by this test.
    const int first = bar.indexOf(QStringLiteral("OnUp"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(
        bar.mid(first),
        (QStringList{
            "OnUp",    "OnDown",    "OnClick", "OnPress",      "GradientBackup", "PressColor",   "PressColorEnabled",
            "Static_", "StartChar", "EndChar", "TextAlign",    "Position",       "Orientation",  "MinPos",
            "MaxPos",  "BackColor", "Rounded", "CornerRadius", "ShowPercentage", "ShowPosition", "Smooth"}));
    const QStringList line = names(TDgrLine(*ctx));
    EXPECT_EQ(line.mid(line.indexOf(QStringLiteral("OnUp"))),
              (QStringList{"OnUp", "OnDown", "OnClick", "OnPress", "Static_"}));
    const QStringList image = names(TDgrImage(*ctx));
    // For the image, the comparison starts just after OnPress.
    EXPECT_EQ(
        image.mid(image.indexOf(QStringLiteral("OnPress")) + 1),
        (QStringList{"PictureName", "PressColor", "Ratio", "PicturePath", "Static_", "PictureWidth", "PictureHeight"}));
    // Empty routine names are written too: every published property is.
    const QString text = WriteComponentText(WriteControlObject(TDgrButton(*ctx)));
    // These checks pin the CRLF line ending, the two-space indent and the empty quoted string.
    EXPECT_TRUE(text.contains(QLatin1String("\r\n  OnUp = ''\r\n")));
    EXPECT_TRUE(text.contains(QLatin1String("\r\n  Static_ = False\r\n")));
}

TEST(ObjectText, ScreenWithEveryKindMatchesTheGoldenTextAndRewritesIdentically)
{
    const auto ctx = NamingContext();
    TMyScreen screen(ctx);
    TatDiagram& d = *screen.Diagram;
    d.AddLayer(QStringLiteral("Layer0"));
    double y = 0;
    for (int k = 0; k < kObjectKindCount; ++k) {
        DiagramControl* c = d.AddControl(CreateDisplayObject(ObjectKind(k), *ctx));
        // Each object lands 4 units below the previous one, at y = 4, 8, 12 and so on, with x = 3
        // throughout.
        c->MoveBy(3, y += 4);
        c->LayerName = QStringLiteral("Layer0");
    }
    // Controls were added in kind order, so the control index equals the kind's number.
    AsDisplayObject(d.Control(1))->OnClick = QStringLiteral("Button2Click");
    // The placeholder's path depends on where the program data is; a stored project path does not.
    dynamic_cast<TDgrImage*>(d.Control(int(ObjectKind::Image)))->PicturePath = QStringLiteral(".\\Images\\logo.bmp");
    d.Select(d.Control(8));
    d.Select(d.Control(10));
    // Grouping the two selected controls appends the group as the last control, which is index 12
    // when read back below.
    GroupBlock* group = d.GroupSelection();
    ASSERT_TRUE(group);
    group->Name = QStringLiteral("GroupObj1");

    const QString text = WriteDiagramText(d);
    const QString golden = QStringLiteral(PW_FIXTURES_DIR "/model/screen_every_kind.txt");
    // When this variable is set, the fixture is rewritten from the current output, so the
    // comparison that follows passes by construction.
    if (qEnvironmentVariableIsSet("PW_UPDATE_GOLDEN"))
        WriteTextFile(golden, text);
    EXPECT_EQ(text, ReadTextFile(golden));

    // Read back through the class registry: the same bytes again, the group intact.
    TMyScreen other(ctx);
    ReadDiagramText(text, *other.Diagram, ctx.get());
    const QString again = WriteDiagramText(*other.Diagram);
    EXPECT_EQ(again, text);
    // Only the first differing line is reported, numbered from 1. If one text merely extends the
    // other, only the EXPECT_EQ above fails.
    if (again != text) {
        const QStringList a = SplitLines(again), b = SplitLines(text);
        for (int i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i]) {
                ADD_FAILURE() << "line " << i + 1 << ": " << a[i].toStdString() << " != " << b[i].toStdString();
                break;
            }
    }
    // The count is the twelve objects plus the group.
    ASSERT_EQ(other.Diagram->ControlCount(), 13);
    auto* readGroup = dynamic_cast<GroupBlock*>(other.Diagram->Control(12));
    ASSERT_TRUE(readGroup);
    ASSERT_EQ(readGroup->Members().size(), 2u);
    // The members must come back in the same order as the controls that were grouped.
    EXPECT_EQ(readGroup->Members()[0]->Name, d.Control(8)->Name);
    EXPECT_EQ(readGroup->Members()[1]->Name, d.Control(10)->Name);
    // The stored picture of the image came back inside the text.
    auto* image = dynamic_cast<TDgrImage*>(other.Diagram->Control(int(ObjectKind::Image)));
    ASSERT_TRUE(image);
    // The image's picture bytes travel inside the text, so they must match exactly.
    EXPECT_EQ(image->Picture, dynamic_cast<TDgrImage*>(d.Control(int(ObjectKind::Image)))->Picture);
}
