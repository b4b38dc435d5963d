/*
 * Checks the component-text reader and writer. ReadComponentTexts and ReadComponentText parse
 * object trees, and WriteComponentText writes a canonical CRLF form that must read back equal.
 * Objects can also be built through the ComponentSink calls: BeginObject, then property calls and
 * Begin/End of collections and items, then EndObject. One routine drives each sink:
 * ComponentObjectBuilder, the streaming ComponentTextWriter and ComponentObjectComparer. The tests
 * cover round trips, canonical layout, string, float and binary encoding, wrapping of long values,
 * errors with line numbers, nesting and size limits, and the value helpers.
 */
#include "platform/ComponentText.h"
#include "platform/ComponentObjectComparer.h"
#include "FixtureText.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <limits>

using namespace pw;
using pw::test::ReadFixture;

namespace {

// Appends each object's written text in order with nothing between them, so matching a whole file
// also checks that each object's text carries its own final line end.
QString WriteAll(const std::vector<ComponentObject>& objects)
{
    QString text;
    for (const ComponentObject& o : objects)
        text += WriteComponentText(o);
    return text;
}

// Turns an LF-only literal into the CRLF text the writer produces; the input must not already hold
// CR, or the pair would become CR CR LF.
QString Crlf(const char* lines)
{
    return QString::fromLatin1(lines).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

} // namespace

TEST(ComponentText, FixtureWithEveryConstructReadsAndWritesBackByteIdentical)
{
    const QString text = ReadFixture("ComponentTextAll.txt");
    const std::vector<ComponentObject> objects = ReadComponentTexts(text);
    // The fixture holds exactly two top-level objects, and writing them back must give the fixture
    // byte for byte, so the fixture is already in canonical form.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(WriteAll(objects), text);

    const ComponentObject& d = objects[0];
    EXPECT_EQ(d.name, "Diagram1");
    EXPECT_EQ(d.className, "TatDiagram");
    // Lookup ignores letter case, so "top" finds the property whatever its spelling.
    EXPECT_EQ(d.find("top")->toInt(), -12);
    EXPECT_EQ(d.find("Color")->toInt(), 0xFFFFFF);
    EXPECT_EQ(d.find("Font.Name")->text, "Tahoma");
    EXPECT_EQ(d.find("Font.Style")->setItems(), QStringList({"fsBold", "fsItalic"}));
    // Quoted runs and # codes join into one string, with doubled quotes and the CR LF codes
    // decoded.
    EXPECT_EQ(d.find("Hint")->text, QString::fromUtf8("It's a \r\ntwo-line \u20AC hint with \u03A9 and \u00E9"));
    EXPECT_TRUE(d.find("LongText")->text.endsWith("the last one without"));
    EXPECT_EQ(d.find("PopupMenu")->text, "Form1.PopupMenu1");
    EXPECT_TRUE(d.find("Visible")->toBool());

    const ComponentValue& lines = *d.find("Lines.Strings");
    ASSERT_EQ(lines.items().size(), 4u);
    EXPECT_EQ(lines.items()[1].text, "second\ttab");
    // One character longer than the 64-character wrap width used by the writer.
    EXPECT_EQ(lines.items()[2].text.size(), 65);
    EXPECT_EQ(lines.items()[3].type, ComponentValue::Type::List);

    const ComponentValue& layers = *d.find("Layers");
    ASSERT_EQ(layers.collection().size(), 2u);
    // A collection is a list of items, each a vector of named properties addressed by position.
    EXPECT_EQ(layers.collection()[0][1].name, "Size.X");
    EXPECT_EQ(layers.collection()[0][2].value.binary(), QByteArray("\x01\x02"));
    EXPECT_TRUE(layers.collection()[1].empty());
    EXPECT_EQ(d.find("Picture.Data")->binary().size(), 34);
    EXPECT_TRUE(d.find("Nothing.Data")->binary().isEmpty());

    ASSERT_EQ(d.children.size(), 2u);
    EXPECT_EQ(d.children[0].find("OnUp")->text, "Button1OnUp");
    // The keyword is kept as read, so inherited and inline objects write back as they were.
    EXPECT_EQ(d.children[1].keyword, "inherited");
    const ComponentObject& nameless = d.children[1].children.at(0);
    EXPECT_TRUE(nameless.name.isEmpty());
    EXPECT_EQ(nameless.className, "TDgrInner");
    EXPECT_EQ(nameless.children.at(0).keyword, "inline");

    // One object only: the second diagram is left over.
    try {
        // ReadComponentText accepts exactly one object, so the second diagram is an error; the
        // expected line is one plus the count of line feeds before "object Diagram2", which is the
        // line that object starts on.
        ReadComponentText(text);
        FAIL() << "no error";
    } catch (const ComponentTextError& e) {
        EXPECT_EQ(e.line(), text.left(text.indexOf("object Diagram2")).count('\n') + 1);
    }
}

// The reader takes what other writers produce (quotes doubled, continuations on one line,
// keywords in any case, LF line ends, no indent); the writer gives the canonical form.
// A reader fills each object's list in the room the last object of its class took, each
// collection item's in the room of the item before, and shares the strings that repeat: objects
// that differ from the one before, and strings changed after they were shared, read as they do
// alone.
TEST(ComponentText, ObjectsReadTogetherAreTheObjectsReadAlone)
{
    // Four objects of one class with different property counts and a repeated 'Tahoma' string,
    // some joined or extended after the repeat, to tempt the reader's reuse of room and strings.
    const QString text = Crlf("object A: TBox\n"
                              "  Left = 1\n"
                              "  Caption = 'Tahoma'\n"
                              "  Cells = <\n"
                              "    item\n"
                              "      Text = 'x'\n"
                              "      Size = 8\n"
                              "    end\n"
                              "    item\n"
                              "      Text = ''\n"
                              "    end\n"
                              "    item\n"
                              "      Text = 'Tahoma' + 'Bold'\n"
                              "      Size = 9\n"
                              "      Style = [fsBold]\n"
                              "    end>\n"
                              "end\n"
                              "object B: TBox\n"
                              "  Left = 2\n"
                              "  Top = 3\n"
                              "  Width = 4\n"
                              "  Caption = 'Tahoma'\n"
                              "  Hint = ''\n"
                              "end\n"
                              "object C: TBox\n"
                              "  Caption = 'Tahoma' + ' ' + 'again'\n"
                              "  Cells = <>\n"
                              "end\n"
                              "object D: TBox\n"
                              "  Caption = 'Tahoma'#233\n"
                              "  Long = '0123456789012345678901234567890123456789012345678901234567890123456789'\n"
                              "  object Inner: TBox\n"
                              "    Caption = 'Tahoma'\n"
                              "  end\n"
                              "end\n");
    const std::vector<ComponentObject> together = ReadComponentTexts(text);
    ASSERT_EQ(together.size(), 4u);
    // Each object is written and read again alone; any state the reader carried from an earlier
    // object would show as a difference.
    for (const ComponentObject& object : together)
        EXPECT_EQ(object, ReadComponentText(WriteComponentText(object))) << object.name.toStdString();
    // A had three properties (Left, Caption, Cells) and B has five, so reusing A's room must
    // neither drop nor keep properties.
    EXPECT_EQ(together[1].properties.size(), 5u);
    EXPECT_EQ(together[0].find(QStringLiteral("Cells"))->collection().size(), 3u);
    // 'Tahoma' + 'Bold' must form a new string although 'Tahoma' was seen before.
    EXPECT_EQ(together[0].find(QStringLiteral("Cells"))->collection()[2][0].value.text, QStringLiteral("TahomaBold"));
    EXPECT_EQ(together[1].find(QStringLiteral("Caption"))->text, QStringLiteral("Tahoma"));
    EXPECT_EQ(together[2].find(QStringLiteral("Caption"))->text, QStringLiteral("Tahoma again"));
    // #233 extends a repeated 'Tahoma' here; the nested Caption that follows must still read
    // plain.
    EXPECT_EQ(together[3].find(QStringLiteral("Caption"))->text, QString::fromUtf8("Tahoma\u00E9"));
    EXPECT_EQ(together[3].children[0].find(QStringLiteral("Caption"))->text, QStringLiteral("Tahoma"));
}

TEST(ComponentText, LooseInputIsWrittenInCanonicalForm)
{
    // Loose forms: keyword in capitals, blanks around ':', '=' and '.', a doubled quote,
    // concatenation on one line and across a tab-indented line, hex split over lines, a one-line
    // collection and inherited in any case.
    const QString loose = QStringLiteral("OBJECT Form1 : TForm\n"
                                         "Caption='it''s' + 'x'#10\n"
                                         "Font . Name = 'A' +\n"
                                         "\t\t'B'\n"
                                         "Items = ('a' 'b')\n"
                                         "Style = [ a ,b ]\n"
                                         "Data = { 0a 0B\n 0c }\n"
                                         "Cols = < Item A = 1 End >\n"
                                         "Inherited X: TX End\n"
                                         "END");
    // Canonical form: two spaces of indent per level, lowercase keywords, "Name: Class", adjoining
    // strings merged, a lone quote as #39, one list item per line with the bracket after the last,
    // "[a, b]" sets, uppercase hex and item/end blocks.
    const QString canonical = Crlf("object Form1: TForm\n"
                                   "  Caption = 'it'#39'sx'#10\n"
                                   "  Font.Name = 'AB'\n"
                                   "  Items = (\n"
                                   "    'a'\n"
                                   "    'b')\n"
                                   "  Style = [a, b]\n"
                                   "  Data = {0A0B0C}\n"
                                   "  Cols = <\n"
                                   "    item\n"
                                   "      A = 1\n"
                                   "    end>\n"
                                   "  inherited X: TX\n"
                                   "  end\n"
                                   "end\n");
    EXPECT_EQ(WriteComponentText(ReadComponentText(loose)), canonical);
}

TEST(ComponentText, StringsAreWrittenAsQuotedAsciiAndCodePageCodes)
{
    struct Case {
        QString value;
        const char* written;
    };
    // Printable ASCII stays inside quotes and anything else becomes a #code: the Windows-1252 byte
    // where the character has one, otherwise the UTF-16 unit, so U+20AC gives 128 but U+03A9 gives
    // 937.
    const Case cases[] = {
        {QString(), "''"},
        {QStringLiteral("'"), "#39"},
        {QStringLiteral("a\tb\x7f"), "'a'#9'b'#127"},
        {QString::fromUtf8("\u20AC\u201C\u00FF"), "#128#147#255"}, // Windows-1252 codes
        {QString::fromUtf8("\u03A9\u0100"), "#937#256"},           // outside the code page
        {QString(QChar(0x81)), "#129"},                            // undefined in the code page
        {QString::fromUtf8("\U0001F600"), "#55357#56832"},         // UTF-16 units
        {QString(64, u'x'), nullptr},
    };
    for (const Case& c : cases) {
        ComponentObject o;
        o.className = "T";
        o.set("S", ComponentValue::String(c.value));
        const QString text = WriteComponentText(o);
        // A null expectation skips the layout check and keeps the read-back check.
        if (c.written) {
            EXPECT_EQ(text, Crlf("object T\n  S = ") + QLatin1String(c.written) + Crlf("\nend\n"));
        }
        EXPECT_EQ(ReadComponentText(text).find("S")->text, c.value) << text.toStdString();
    }
}

TEST(ComponentText, LongValuesAreWrappedAndReadBackWhole)
{
    // 64 characters a line, counted in characters of the value, codes included.
    QString value;
    // Every character with i % 7 == 3 is a line feed, so i = 3 and i = 10 break the letters into
    // 'abc', #10, 'efghij', #10.
    for (int i = 0; i < 150; ++i)
        value += (i % 7 == 3) ? QChar(u'\n') : QChar(u'a' + i % 26);
    ComponentObject o;
    o.className = "T";
    o.set("S", ComponentValue::String(value));
    o.set("B", ComponentValue::Binary(QByteArray(70, '\xAB')));
    o.set("L", ComponentValue::List({ComponentValue::String(QString(65, u'z')), ComponentValue::Integer(1)}));
    const QString text = WriteComponentText(o);

    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // A value that wraps starts on the next line, leaving only "S = " here.
    EXPECT_EQ(lines[1], "  S = ");
    EXPECT_TRUE(lines[2].startsWith("    'abc'#10'efghij'#10")) << lines[2].toStdString();
    // Every wrapped line but the last ends with " +" to join it to the next.
    EXPECT_TRUE(lines[2].endsWith("' +"));
    EXPECT_EQ(lines[5], "  B = {");
    // 70 bytes are 140 hex digits, written 64 a line (32 bytes), so 64 + 64 + 12, with the brace
    // after the last digit.
    EXPECT_EQ(lines[6], "    " + QString(64, u'B').replace("BB", "AB"));
    EXPECT_EQ(lines[8], "    ABABABABABAB}");
    EXPECT_EQ(lines[9], "  L = (");
    // A wrapped string inside a list leaves its item line holding only the indent; its parts go
    // one level deeper, 65 characters as 64 and 1.
    EXPECT_EQ(lines[10], "    ");
    EXPECT_EQ(lines[11], "      '" + QString(64, u'z') + "' +");
    EXPECT_EQ(lines[12], "      'z'");
    EXPECT_EQ(lines[13], "    1)");

    const ComponentObject back = ReadComponentText(text);
    EXPECT_EQ(back, o);
    EXPECT_EQ(WriteComponentText(back), text);
}

// Written straight into a file's bytes, lines go out whole where they can: every kind of line,
// with names and values past ASCII, strings of every form and indents deeper than the blanks kept
// for them, gives the bytes of the text written as a string and encoded.
TEST(ComponentText, WrittenIntoFileBytesAsWrittenAsAString)
{
    const QString names[] = {QStringLiteral("S"), QString::fromUtf8("Gr\u00F6\u00DFe"), QStringLiteral("Font.Name")};
    const QString strings[] = {QString(),
                               QStringLiteral("'"),
                               QStringLiteral("plain caption"),
                               QString(64, u'x'),
                               QString(65, u'y'),
                               QString::fromUtf8("25\u00B0C \u20AC"),
                               QStringLiteral("a\tb")};
    // Drives any sink with identical calls: Root plus 40 nested children, each level holding every
    // prefix, name and kind of value, then 41 EndObject calls that close the children and Root.
    const auto fill = [&](ComponentSink& sink) {
        ComponentValue deepest = ComponentValue::Integer(7);
        sink.BeginObject(QStringLiteral("Root"), QStringLiteral("TRoot"));
        for (int depth = 0; depth < 40; ++depth) {
            for (const QString& prefix : {QString(), QStringLiteral("Pen"), QString::fromUtf8("St\u00FCck")}) {
                for (const QString& name : names) {
                    for (const QString& text : strings)
                        sink.String(prefix, name, text);
                    sink.Ident(prefix, name, QStringLiteral("clBlack"));
                    sink.Ident(prefix, name, QString::fromUtf8("\u00E9t\u00E9"));
                    sink.Integer(prefix, name, -12345);
                    sink.Float(prefix, name, 2.5e-5);
                    sink.Property(prefix, name, ComponentValue::String(QString::fromUtf8("x\u2192y")));
                    sink.Property(prefix, name, deepest);
                }
            }
            sink.BeginObject(QStringLiteral("Child%1").arg(depth), QStringLiteral("TChild"));
        }
        for (int depth = 0; depth <= 40; ++depth)
            sink.EndObject();
    };
    // Expected bytes: the builder's object written as a string, then encoded to Windows-1252,
    // which must succeed for every character written.
    ComponentObjectBuilder builder;
    fill(builder);
    const QString text = WriteComponentText(builder.Take());
    QByteArray expected;
    ASSERT_TRUE(EncodeCp1252(text, expected));
    TextFileBuffer streamed;
    // The streaming writer never builds the tree; it writes each call straight into the buffer,
    // and its bytes must equal the encoded string.
    ComponentTextWriter writer(streamed);
    fill(writer);
    EXPECT_TRUE(streamed.bytes() == expected);

    // The overload that writes into a file buffer must also match encoding the string form, for
    // each fixture object.
    for (const ComponentObject& o : ReadComponentTexts(ReadFixture("ComponentTextAll.txt"))) {
        TextFileBuffer whole;
        WriteComponentText(o, whole);
        QByteArray encoded;
        ASSERT_TRUE(EncodeCp1252(WriteComponentText(o), encoded));
        EXPECT_TRUE(whole.bytes() == encoded);
    }
}

TEST(ComponentText, TreeBuiltInCodeSurvivesWriteAndRead)
{
    ComponentObject child;
    child.keyword = "inline";
    child.name = "Child";
    child.className = "TChild";
    child.set("Ratio", ComponentValue::Float(0.1));
    ComponentObject o;
    o.className = "TRoot";
    // The smallest qint64, an empty list, an empty collection item between two full ones and a
    // binary holding a NUL byte are edge values that must survive the round trip.
    o.set("N", ComponentValue::Integer(std::numeric_limits<qint64>::min()));
    o.set("F", ComponentValue::Float(-2.5e-5));
    o.set("On", ComponentValue::Bool(false));
    o.set("Set", ComponentValue::Set({"a", "b", "c"}));
    o.set("Empty", ComponentValue::List({}));
    ComponentValue items;
    items.type = ComponentValue::Type::Collection;
    items.collection() = {
        {{"A", ComponentValue::String("x")}}, {}, {{"B", ComponentValue::Binary(QByteArray("\0\1", 2))}}};
    o.set("Items", items);
    o.children.push_back(child);

    const QString text = WriteComponentText(o);
    const ComponentObject back = ReadComponentText(text);
    EXPECT_EQ(back, o) << text.toStdString();
    EXPECT_EQ(WriteComponentText(back), text);
}

// Sets, lists, collections and binary data are kept apart from the value: a copy is a copy of
// them too, and a value whose part was only looked at equals one that never had it.
TEST(ComponentText, ValuePartsAreCopiedWithTheValue)
{
    const ComponentValue kinds[] = {
        ComponentValue::Set({"a", "b"}),
        ComponentValue::List({ComponentValue::Integer(1), ComponentValue::String("x")}),
        ComponentValue::Binary(QByteArray("\0\1", 2)),
        ReadComponentText("object A: TB\n  C = <\n    item\n      X = 1\n    end>\nend").properties[0].value,
    };
    // Copying and assigning must give equal values; changing every part of the copy afterwards
    // must leave the earlier assigned copy equal to the original, so copies share no part.
    for (const ComponentValue& original : kinds) {
        ComponentValue copy = original;
        EXPECT_EQ(copy, original);
        ComponentValue assigned = ComponentValue::Ident("x");
        assigned = original;
        EXPECT_EQ(assigned, original);
        // Each accessor creates its part on demand, so any kind gains all four parts here, and the
        // copy then differs.
        copy.setItems().append("c");
        copy.items().push_back(ComponentValue::Integer(2));
        copy.collection().emplace_back();
        copy.binary().append('\2');
        EXPECT_NE(copy, original);
        EXPECT_EQ(assigned, original); // the original's parts were not touched through the copy
        // A moved-from value hands its parts over whole.
        ComponentValue moved = std::move(assigned);
        EXPECT_EQ(moved, original);
    }

    // Calling mutable accessors without changing anything must not make the value compare unequal
    // to one that never had those parts.
    ComponentValue looked = ComponentValue::Ident("x");
    looked.setItems();
    looked.binary();
    EXPECT_EQ(looked, ComponentValue::Ident("x"));
    EXPECT_NE(ComponentValue::Set({}), ComponentValue::List({})); // the type still tells them apart
}

// The comparer takes the parts of an object as the builder does and tells whether they make the
// expected object: every single difference, in a name, a type, a value, an order, a collection or a
// nested object, tells it apart, and parts that stop before the object ends are not the object.
TEST(ComponentText, ComparerTellsEveryDifferenceFromTheExpectedObject)
{
    // Each change alters one thing in the object written; None must come first and Unended last,
    // because the loop walks the range between them.
    enum Change {
        None,
        Name,
        Class,
        Number,
        Prefix,
        IdentText,
        StringAsIdent,
        Floating,
        Missing,
        Extra,
        ItemMore,
        ItemValue,
        ChildValue,
        ChildMissing,
        Unended
    };
    ComponentObject child;
    child.className = "TChild";
    child.set("X", ComponentValue::Integer(1));
    const auto write = [&child](ComponentSink& out, Change change) {
        out.BeginObject(change == Name ? "B" : "A", change == Class ? "TOther" : "TBlock");
        out.Integer({}, u"Left", change == Number ? 6 : 5);
        out.Ident(change == Prefix ? u"Brush" : u"Pen", u"Color", change == IdentText ? "clBlue" : "clRed");
        if (change == StringAsIdent)
            out.Ident({}, u"Hint", "hi");
        else
            out.String({}, u"Hint", "hi");
        if (change != Missing)
            out.Property({}, u"Ratio", ComponentValue::Float(change == Floating ? 2.5 : 1.5));
        if (change == Extra)
            out.Integer({}, u"Top", 0);
        out.BeginCollection({}, u"Cells");
        out.BeginItem();
        out.String({}, u"Text", change == ItemValue ? "y" : "x");
        out.EndItem();
        out.BeginItem();
        out.EndItem();
        if (change == ItemMore) {
            out.BeginItem();
            out.EndItem();
        }
        out.EndCollection();
        ComponentObject other = child;
        other.set("X", ComponentValue::Integer(2));
        if (change != ChildMissing)
            out.Object(change == ChildValue ? other : child);
        if (change != Unended)
            out.EndObject();
    };
    ComponentObjectBuilder builder;
    write(builder, None);
    // The expected object comes from the builder fed the unchanged calls.
    const ComponentObject expected = builder.Take();
    for (int change = None; change <= Unended; ++change) {
        // A fresh comparer for each change, since it keeps state across calls; Same() holds only
        // when the calls rebuilt the whole expected object.
        ComponentObjectComparer comparer(expected);
        write(comparer, Change(change));
        EXPECT_EQ(comparer.Same(), change == None) << change;
    }
}

TEST(ComponentText, MalformedInputGivesErrorWithLineNumber)
{
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    // An error's line is the line of the token that fails, or the last line when the text ends; a
    // lone CR also ends a line, as the last case shows.
    const Case cases[] = {
        {"", 1, "'object' expected but end of text found"},
        {"\n\n  end", 3, "'object' expected but 'end' found"},
        {"object A: TB\n  X = 1\n\n", 2, "'end' expected but end of text found"},
        {"object A:\n  = 1\nend", 2, "Identifier expected but '=' found"},
        {"object A: TB\n  X 1\nend", 2, "'=' expected but '1' found"},
        {"object A: TB\n  X = 'abc\nend", 2, "Unterminated string"},
        {"object A: TB\n  X = 'a' +\n  5\nend", 3, "String expected but '5' found"},
        {"object A: TB\n  X = #\nend", 2, "Invalid character code"},
        {"object A: TB\n  X = #65536\nend", 2, "Invalid character code"},
        {"object A: TB\n  X = {0A0\n  }\nend", 3, "Invalid binary data (odd number of hex digits)"},
        {"object A: TB\n  X = {0G}\nend", 2, "Invalid binary data"},
        {"object A: TB\n  X = {\n  00", 3, "'}' expected but end of text found"},
        {"object A: TB\n  L = (\n    'a'\nend", 4, "')' expected but end of text found"},
        {"object A: TB\n  C = <\n  foo\n  end>\nend", 3, "'item' expected but 'foo' found"},
        {"object A: TB\n  C = <item X = 1 >\nend", 2, "'end' expected but '>' found"},
        {"object A: TB\n  S = [a, ]\nend", 2, "Set element expected but ']' found"},
        {"object A: TB\n  S = [a b]\nend", 2, "',' expected but 'b' found"},
        {"object A: TB\n  object B: TC\n  end\n  X = 1\nend", 4, "'end' expected but 'X' found"},
        {"object A: TB\n  X = 99999999999999999999\nend", 2, "Integer out of range: 99999999999999999999"},
        {"object A: TB\n  X = $12345678901234567\nend", 2, "Invalid number '$12345678901234567'"},
        {"object A: TB\n  X = $\nend", 2, "Invalid number '$'"},
        {"object A: TB\n  X = -a\nend", 2, "Invalid character '-'"},
        {"object A: TB\n  X = 5abc\nend", 2, "Invalid number"},
        {"object A: TB\n  X = 1.5.3\nend", 2, "Invalid number"},
        {"object A: TB\n  X = 1e\nend", 2, "Invalid number"},
        {"object A: TB\n  X = @\nend", 2, "Invalid character '@'"},
        {"object A: TB\n  X = \xe9\nend", 2, "Invalid character #233"},
        {"object A: TB\n  X = >\nend", 2, "Property value expected but '>' found"},
        {"object A: TB\n  X =\nend", 3, "'end' expected but end of text found"}, // "end" taken as the value
        {"object A: TB [1]\nend", 1, "'end' expected but '[' found"},
        {"object A: TB\nend\nfoo", 3, "End of text expected but 'foo' found"},
        {"object A: TB\r  X = ?\rend", 2, "Invalid character '?'"},
    };
    for (const Case& c : cases) {
        try {
            ReadComponentText(QString::fromLatin1(c.text));
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const ComponentTextError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            // Every message is prefixed "Line N: ", with N the line reported.
            EXPECT_EQ(e.message(), QStringLiteral("Line %1: %2").arg(c.line).arg(QLatin1String(c.message))) << c.text;
        }
    }
}

TEST(ComponentText, NestingAndBinarySizeAreBounded)
{
    // Opens depth objects, one per line, then closes them all, so the first object past the limit
    // starts on line kMaxComponentNesting + 1.
    auto nestedObjects = [](int depth) {
        QString text;
        for (int i = 0; i < depth; ++i)
            text += "object T\n";
        for (int i = 0; i < depth; ++i)
            text += "end\n";
        return text;
    };
    EXPECT_NO_THROW(ReadComponentText(nestedObjects(kMaxComponentNesting)));
    try {
        ReadComponentText(nestedObjects(kMaxComponentNesting + 1));
        FAIL() << "no error";
    } catch (const ComponentTextError& e) {
        EXPECT_EQ(e.line(), kMaxComponentNesting + 1);
    }

    // Lists and collections count as levels too; far deeper input fails without using the stack up.
    for (const char* open : {"(", "<item X = "}) {
        // Lists and collections count as nesting levels; 100000 openers with no closers must end
        // in a ComponentTextError, not a stack overflow.
        QString text = "object T\n  X = ";
        for (int i = 0; i < 100000; ++i)
            text += QLatin1String(open);
        EXPECT_THROW(ReadComponentText(text), ComponentTextError) << open;
    }

    QString big = "object T\n  B = {";
    // 2 * kMaxComponentBinaryBytes hex digits make exactly the byte limit, which is accepted; one
    // more byte is an error.
    big += QString(2 * kMaxComponentBinaryBytes, u'0');
    EXPECT_NO_THROW(ReadComponentText(big + "}\nend"));
    EXPECT_THROW(ReadComponentText(big + "00}\nend"), ComponentTextError);
}

TEST(ComponentText, ValueHelpers)
{
    // These build values with raw text of a chosen type, skipping the factory functions, so
    // conversions see text the factories would not produce.
    auto integer = [](const char* text) {
        ComponentValue v;
        v.type = ComponentValue::Type::Integer;
        v.text = text;
        return v;
    };
    auto real = [](const char* text) {
        ComponentValue v;
        v.type = ComponentValue::Type::Float;
        v.text = text;
        return v;
    };
    bool ok = false;
    EXPECT_EQ(integer("-12").toInt(&ok), -12);
    EXPECT_TRUE(ok);
    EXPECT_EQ(integer("$1f").toInt(), 31);
    // Eight hex digits read as 4294967295 without sign extension, while sixteen fill 64 bits and
    // wrap to -1.
    EXPECT_EQ(integer("$FFFFFFFF").toInt(), 0xFFFFFFFFLL);
    EXPECT_EQ(integer("$FFFFFFFFFFFFFFFF").toInt(), -1);
    // toInt works only on Integer values; other types give 0 and clear ok.
    EXPECT_EQ(real("1.5").toInt(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ComponentValue::Ident("x").toInt(&ok), 0);
    EXPECT_FALSE(ok);

    EXPECT_DOUBLE_EQ(real("1.000000000000000000").toDouble(&ok), 1.0);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(real("2.5E-5").toDouble(), 2.5e-5);
    // A trailing 's' leaves the number as it is, while 'c' divides it by 10000, so 15000c gives
    // 1.5.
    EXPECT_DOUBLE_EQ(real("1.5s").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(real("15000c").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(integer("$10").toDouble(), 16.0);
    EXPECT_EQ(ComponentValue::String("1").toDouble(&ok), 0.0);
    EXPECT_FALSE(ok);

    EXPECT_TRUE(ComponentValue::Ident("True").toBool(&ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ComponentValue::Ident("TRUE").toBool());
    EXPECT_FALSE(ComponentValue::Ident("false").toBool(&ok));
    EXPECT_TRUE(ok);
    // toBool accepts only an Ident spelled True or False in any case; integers, strings and other
    // words clear ok.
    for (const ComponentValue& notBool :
         {ComponentValue::Ident("Yes"), ComponentValue::Integer(1), ComponentValue::String("True")}) {
        notBool.toBool(&ok);
        EXPECT_FALSE(ok) << notBool.text.toStdString();
    }

    // Floats are written in the shortest form that reads back the same, always as floats.
    const std::pair<double, const char*> floats[] = {{1.0, "1.0"},
                                                     {0.1, "0.1"},
                                                     {-2.5e-5, "-2.5E-5"},
                                                     {1e20, "1E20"},
                                                     {123456.789, "123456.789"},
                                                     {std::numeric_limits<double>::quiet_NaN(), "0.0"}};
    for (const auto& [value, text] : floats) {
        const ComponentValue v = ComponentValue::Float(value);
        EXPECT_EQ(v.text, text);
        EXPECT_EQ(v.type, ComponentValue::Type::Float);
        // Skips NaN, which compares unequal to itself and cannot round trip.
        if (value == value) {
            EXPECT_EQ(v.toDouble(), value);
        }
    }
    EXPECT_EQ(ComponentValue::Integer(-7).text, "-7");

    ComponentObject o;
    o.set("Font.Name", ComponentValue::String("A"));
    // Setting a name that differs only in case replaces the value and keeps the first spelling and
    // position, so two properties remain.
    o.set("font.name", ComponentValue::String("B"));
    o.set("Left", ComponentValue::Integer(3));
    ASSERT_EQ(o.properties.size(), 2u);
    EXPECT_EQ(o.properties[0].name, "Font.Name");
    EXPECT_EQ(o.find("FONT.NAME")->text, "B");
    // Find gives nullptr for a name that is absent.
    EXPECT_EQ(o.find("Top"), nullptr);
}
