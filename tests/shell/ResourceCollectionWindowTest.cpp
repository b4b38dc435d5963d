// The "Resource Collection" command of the main window: the window lists what is added, "Add
// Font" goes through the collection's own font selector, OK changes the project, and a font and a
// picture held only in the collection reach the generated resources, in the program and in the
// binary resource file, also after the project is reopened.
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"
#include "model/BmpBuilder.h"

#include "designer/FontSelector.h"
#include "dialogs/ResourceCollectionDialog.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"
#include "shell/AppFonts.h"
#include "shell/CompileCommands.h"
#include "shell/ProjectCommands.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// Every text file of the folder with the extension, joined.
QString FolderText(const QString& folder, const QString& pattern)
{
    // Collects the text of every matching file, in the order the directory listing gives, decoded
    // as Latin-1 so that each byte becomes one character and nothing fails to decode. A folder
    // with no matching file gives an empty string.
    QString text;
    // File names are appended to the folder with no separator in between, so the folder passed in
    // must already end in one.
    for (const QString& name : QDir(folder).entryList({pattern}, QDir::Files))
        text += QString::fromLatin1(test::ReadBytes(folder + name));
    return text;
}

// The numbers of "... name[N] = { ... };" in C source.
QByteArray ArrayBytes(const QString& source, const QString& name)
{
    // The leading space and the trailing bracket keep a longer name that merely ends with the one
    // asked for from matching. Only the first match counts, and a name that is not found gives no
    // bytes.
    const qsizetype at = source.indexOf(u' ' + name + u'[');
    if (at < 0)
        return {};
    // The body is taken from the first brace after the name up to the first "};" after that brace.
    const qsizetype open = source.indexOf(u'{', at);
    const qsizetype close = source.indexOf(QLatin1String("};"), open);
    QString body = source.mid(open + 1, close - open - 1);
    // Line comments are removed first, so that a number written inside a comment is not read as an
    // element.
    body.remove(QRegularExpression(QStringLiteral("//[^\\n]*")));
    QByteArray bytes;
    // Empty parts are skipped, so a trailing comma before the closing brace adds no byte.
    for (const QString& item : body.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        // Base 0 reads "0x1F" as hex 31 and a plain "12" as decimal. An item that does not parse
        // as a number is dropped, and each value kept is truncated to a single byte.
        const int value = item.trimmed().toInt(&ok, 0);
        if (ok)
            bytes.append(char(value));
    }
    return bytes;
}

// Clicks "Add Font"; once a font selector is up as the modal window, act runs on it and ends it.
// Gives the selector that was shown, or none.
FontSelectorDialog* AddFontWith(ResourceCollectionDialog& form, const std::function<void(FontSelectorDialog&)>& act)
{
    // Stays null unless the timer finds a font selector as the active modal widget.
    FontSelectorDialog* shown = nullptr;
    QTimer timer; // gone with this function, so it never fires into a later test step
    timer.setSingleShot(true);
    // A zero-delay timer fires only when an event loop runs. The only loop that runs here is the
    // selector's, while the click below is being handled. If the click opens no modal window, the
    // timer dies with this function before it ever fires, and null is returned.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        shown = dynamic_cast<FontSelectorDialog*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        act(*shown);
        if (shown->isVisible())
            shown->done(2); // the step did not end it: never leave the test waiting
    });
    timer.start(0);
    // The click returns only after the selector has closed, so shown has been set by the time it
    // does.
    form.Button(QStringLiteral("AddFontBtn"))->click();
    return shown;
}

void TypeText(QLineEdit* edit, const QString& text)
{
    // Focus and select-all come first so the typed text replaces the field's value. For example,
    // "48" typed over "32" leaves "48", not "3248".
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Chooses as a user does: a face and a size item from their lists, typed character codes and
// the style buttons pressed.
void Choose(FontSelectorDialog& selector, const QString& face, const QString& sizeItem, const QString& start,
            const QString& end, std::initializer_list<QToolButton*> styles)
{
    // findText needs an exact match, including any leading space in a size item such as " 12". A
    // failed ASSERT leaves this helper before anything else is chosen.
    const int faceIndex = selector.FaceCombo->findText(face);
    ASSERT_GE(faceIndex, 0) << face.toStdString();
    selector.FaceCombo->setCurrentIndex(faceIndex);
    const int sizeIndex = selector.SizeCombo->findText(sizeItem);
    ASSERT_GE(sizeIndex, 0) << sizeItem.toStdString();
    selector.SizeCombo->setCurrentIndex(sizeIndex);
    // setCurrentIndex does not emit activated, which only a user's pick emits, so it is emitted
    // here to act as the user would.
    emit selector.SizeCombo->activated(sizeIndex);
    TypeText(selector.StartChar, start);
    TypeText(selector.EndChar, end);
    // Each click toggles one style on.
    for (QToolButton* button : styles)
        button->click();
}

// The selector shows its defaults.
void ExpectDefaults(const FontSelectorDialog& selector)
{
    // The values every new showing of the selector must start from: Tahoma, size 8, characters 32
    // to 127, and no style bits.
    EXPECT_EQ(selector.FaceCombo->currentText(), QStringLiteral("Tahoma"));
    EXPECT_EQ(selector.SizeCombo->currentText(), QStringLiteral("8"));
    EXPECT_EQ(selector.StartChar->text(), QStringLiteral("32"));
    EXPECT_EQ(selector.EndChar->text(), QStringLiteral("127"));
    EXPECT_EQ(selector.StyleBits(), 0);
}

class ResourceCollectionWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path below lives in this temporary folder.
        ASSERT_TRUE(work.isValid());
        RegisterBundledFonts(); // the font chosen below, Tahoma, as at start-up
        project = test::PrepareDemoProject(work.path());
        logo = work.filePath(QStringLiteral("logo.bmp"));
        test::BmpSpec spec;
        spec.width = 16;
        spec.height = 8;
        // Lights both diagonals of the 16 by 8 picture. Row 0 lights x 0 and x 15, and row 7
        // lights x 7 and x 8.
        spec.lit = [](int x, int y) { return x == y || x == 15 - y; };
        QFile file(logo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::BuildBmp(spec));
        file.close();
        // The window is made only after the project and the picture exist on disk, so FirstShow
        // can open the project.
        window = std::make_unique<test::WindowUnderTest>();
        window->FirstShow({project});
    }
    // Closes the window before the fake dialogs and the temporary folder go away.
    void TearDown() override { window.reset(); }
    // Runs the command; while the window is open, add does its clicks, then OK or Cancel.
    void RunCommand(const std::function<void(ResourceCollectionDialog&)>& add, bool ok)
    {
        ResourceCollectionDialog& form = *window->projectCommands().resourceCollectionDialog();
        // Add Images takes the logo without showing a file dialog.
        form.ChoosePictures = [this] { return QStringList{logo}; };
        // Runs once the collection window's own event loop is running. add and ok are captured by
        // reference, and they stay valid because trigger does not return until the window has
        // closed.
        QTimer::singleShot(0, &form, [&] {
            add(form);
            if (ok)
                form.Button(QStringLiteral("OkBtn"))->click();
            else
                form.reject();
        });
        // Brings the actions' enabled state up to date before it is checked.
        window->windowActions().UpdateActions();
        ASSERT_TRUE(window->windowActions().Action(QStringLiteral("actBatchTool"))->isEnabled());
        window->windowActions().Action(QStringLiteral("actBatchTool"))->trigger();
        // Once the window has closed, the project no longer reports the collection as shown.
        EXPECT_FALSE(window->project().ResourceCollectionShown());
    }
    QString Generate()
    {
        // Queued answers for the message boxes that code generation raises, used in order.
        dialogs.fake.answers = {mrOk, mrYes, mrYes};
        window->compile().GenerateCode();
        EXPECT_FALSE(window->generation().GenerationStopped);
        // The result has file names appended to it directly, both by FolderText and by the .RES
        // lookup below.
        return window->project().OutputFolderOf(window->project().ProjectFileName());
    }

    // Declared first and destroyed last, so the folder outlives the window that works in it.
    QTemporaryDir work;
    QString project, logo;
    ScopedFakeDialogs dialogs;
    // Declared last, so it is destroyed first.
    std::unique_ptr<MainWindow> window;
};

TEST_F(ResourceCollectionWindowTest, CancelKeepsTheProjectAsItWas)
{
    RunCommand(
        [](ResourceCollectionDialog& form) {
            form.Button(QStringLiteral("AddImagesBtn"))->click();
            AddFontWith(form, [](FontSelectorDialog& selector) { selector.Ok_btn->click(); });
            // The tab titles count their rows, so the page shows one picture while the window is
            // open.
            EXPECT_EQ(form.Pages()->tabText(0), QStringLiteral("Image List (1)"));
            EXPECT_EQ(form.FontGrid()->item(0, 0)->text(), QStringLiteral("Tahoma"));
        },
        false);
    EXPECT_FALSE(window->project().IsModified());
    EXPECT_FALSE(window->project().ExternalResources());
    // The same window object is kept between showings, so its tab still reading "(1)" here would
    // mean Cancel left it unchanged.
    EXPECT_EQ(window->projectCommands().resourceCollectionDialog()->Pages()->tabText(0),
              QStringLiteral("Image List (0)"));
    // Nothing added while the window was open reached the project's collection.
    EXPECT_EQ(window->project().ownResourceCollection().ObjectCount(), 0);
}

TEST_F(ResourceCollectionWindowTest, CollectionFontAndPictureReachTheGeneratedResources)
{
    RunCommand(
        [&](ResourceCollectionDialog& form) {
            form.Button(QStringLiteral("AddImagesBtn"))->click();
            AddFontWith(form, [](FontSelectorDialog& selector) {
                // The size item is matched with its leading space. Characters 48 to 57 are the
                // range checked as "48..57" below.
                Choose(selector, QStringLiteral("Tahoma"), QStringLiteral(" 12"), QStringLiteral("48"),
                       QStringLiteral("57"), {});
                selector.Ok_btn->click();
            });
            QTableWidget* images = form.ImageGrid();
            EXPECT_EQ(images->item(0, 0)->text(), QStringLiteral("logo"));
            EXPECT_EQ(images->item(0, 1)->text(), QStringLiteral("BMP"));
            EXPECT_EQ(form.FontGrid()->item(0, 2)->text(), QStringLiteral("48..57"));
            EXPECT_EQ(form.FontGrid()->item(0, 3)->text(), QStringLiteral("Regular"));
            // Each page shows its one row drawn selected, and nothing below it.
            const struct {
                int page;
                QTableWidget* grid;
                const char* png;
            } pages[] = {{1, form.FontGrid(), "resource_collection_fonts.png"},
                         {0, images, "resource_collection_images.png"}};
            for (const auto& page : pages) {
                SCOPED_TRACE(page.png);
                form.Pages()->setCurrentIndex(page.page);
                const test::Shot shot(&form);
                EXPECT_TRUE(shot.Save(QString::fromLatin1(page.png)));
                // The row's rectangle is in viewport coordinates, which shot.Region maps into the
                // screenshot.
                const QRect row = page.grid->visualItemRect(page.grid->item(0, 0));
                const QColor highlight = page.grid->palette().color(QPalette::Active, QPalette::Highlight);
                // The first row must be drawn in the active highlight colour, that is, selected.
                EXPECT_TRUE(test::Shows(shot.image, shot.Region(page.grid->viewport(), row), highlight, 0.5));
                EXPECT_TRUE(test::IsPainted(shot.image, shot.Region(page.grid->viewport(), row)));
                // A band starting 4 pixels under the row and three rows tall; with 20-pixel rows
                // it is 60 pixels high. It must be flat, with no second row drawn.
                const QRect below(row.left(), row.bottom() + 4, row.width(), 3 * row.height());
                EXPECT_TRUE(test::IsFlat(shot.image, shot.Region(page.grid->viewport(), below)));
            }
        },
        true);
    // OK marks the project as using the collection and as changed.
    EXPECT_TRUE(window->project().ExternalResources());
    EXPECT_TRUE(window->project().IsModified());

    // In the program: the picture's array and the font's.
    const QString folder = Generate();
    const QString source = FolderText(folder, QStringLiteral("*_resources.c"));
    // These bytes are compared later with the binary resource file.
    const QByteArray picture = ArrayBytes(source, QStringLiteral("logo_bmp"));
    EXPECT_FALSE(picture.isEmpty()) << source.left(400).toStdString();
    // The label's font and the collection's 12-point one.
    QSet<QString> fonts;
    // The set keeps each font name once, however often it appears in the source.
    for (auto it = QRegularExpression(QStringLiteral(" (Tahoma\\d+x\\d+_Regular)\\[")).globalMatch(source);
         it.hasNext();)
        fonts.insert(it.next().captured(1));
    // Two names: the label's font and the 12-point font from the collection.
    EXPECT_EQ(fonts.size(), 2) << QStringList(fonts.values()).join(u' ').toStdString();
    // The collection's picture is kept in the project's collection file.
    EXPECT_TRUE(ReadTextLines(work.filePath(QStringLiteral("Demo.ers")))
                    .contains(QStringLiteral("  object _Resource_Collection_Image001: TDgrImage")));

    // Reopened, the collection file is read when the generator asks for it; outside the program
    // the picture stands in the binary file at the address the declarations give.
    ASSERT_TRUE(window->project().files().OpenProject(project));
    EXPECT_TRUE(window->project().ExternalResources());
    // After reopening, the collection file is marked as pending.
    EXPECT_TRUE(window->project().ownResourceCollection().FilePending);
    TargetConfig external = window->project().target();
    // Turns on external resources, so this generation also writes the binary .RES file.
    external.Resources.External = true;
    window->project().SetTarget(external);
    Generate();
    const QStringList res = QDir(folder).entryList({QStringLiteral("*.RES")}, QDir::Files);
    // Exactly one .RES file in the output folder.
    ASSERT_EQ(res.size(), 1);
    const QByteArray file = test::ReadBytes(folder + res[0]);
    // Collects every declared address across all generated C files, keyed by name.
    const QRegularExpression address(QStringLiteral("const unsigned long (\\w+)\\s*= 0x([0-9A-Fa-f]+);"));
    QMap<QString, uint> addresses;
    for (auto it = address.globalMatch(FolderText(folder, QStringLiteral("*.c"))); it.hasNext();) {
        const auto match = it.next();
        // Read as hex, so "0x400" becomes 1024.
        addresses[match.captured(1)] = match.captured(2).toUInt(nullptr, 16);
    }
    ASSERT_TRUE(addresses.contains(QStringLiteral("logo_bmp"))) << addresses.keys().join(u' ').toStdString();
    const uint at = addresses.value(QStringLiteral("logo_bmp"));
    // Checked before slicing, so a short file fails here rather than being compared against a
    // truncated slice.
    ASSERT_LE(at + picture.size(), uint(file.size()));
    // The bytes at the declared address are the same as the picture's C array.
    EXPECT_EQ(file.mid(at, picture.size()), picture);
    // Each font found in the program also has an address in the resource file.
    for (const QString& font : fonts)
        EXPECT_TRUE(addresses.contains(font)) << font.toStdString();
}

TEST_F(ResourceCollectionWindowTest, AddFontShowsTheSelectorAndAddsWhatWasChosen)
{
    // A label selected on the current screen: what the selector chooses must not reach it.
    TatDiagram& screen = *window->project().CurrentScreen()->Diagram;
    // The demo project's first screen holds Label1.
    auto* label = dynamic_cast<TDgrLabel*>(screen.FindControl(QStringLiteral("Label1")));
    ASSERT_NE(label, nullptr);
    // With the label selected, a selector that acted on the current selection would change its
    // font.
    screen.Select(label);
    const DiagramFont before = label->Font;

    RunCommand(
        [&](ResourceCollectionDialog& form) {
            form.Pages()->setCurrentIndex(1);
            FontSelectorDialog* shown = AddFontWith(form, [&](FontSelectorDialog& selector) {
                EXPECT_EQ(selector.windowTitle(), QStringLiteral("Select Font"));
                EXPECT_EQ(selector.Ok_btn->text(), QStringLiteral("Add"));
                EXPECT_EQ(selector.parentWidget(), window.get());
                EXPECT_TRUE(window->project().ResourceCollectionShown());
                ExpectDefaults(selector);
                // Lets pending paints finish so the screenshot shows the dialog as drawn.
                QApplication::processEvents();
                const test::Shot defaults(&selector);
                Choose(selector, QStringLiteral("DejaVu Sans"), QStringLiteral(" 14"), QStringLiteral("48"),
                       QStringLiteral("90"), {selector.Bold_Btn, selector.Underline_Btn});
                QApplication::processEvents();
                const test::Shot chosen(&selector);
                EXPECT_TRUE(chosen.Save(QStringLiteral("font_selector_add.png")));
                // The preview shows the chosen face, size and style: its text drawn anew, larger; the
                // two style buttons drawn pressed.
                const QRect preview = chosen.Region(selector.Preview_Text);
                EXPECT_TRUE(test::IsPainted(chosen.image, preview));
                const QColor ink = selector.Preview_Text->palette().color(QPalette::WindowText);
                // Larger, bold text in the preview puts more pixels near the ink colour than the
                // default text does.
                EXPECT_GT(test::CountNear(chosen.image, preview, ink, 40),
                          test::CountNear(defaults.image, preview, ink, 40));
                for (QToolButton* pressed : {selector.Bold_Btn, selector.Underline_Btn})
                    EXPECT_TRUE(test::Differs(defaults.image, chosen.image, chosen.Region(pressed), 20));
                // Italic was not chosen, so its button must look the same as before.
                EXPECT_TRUE(test::Same(defaults.image, chosen.image, chosen.Region(selector.Italic_Btn)));
                selector.Ok_btn->click();
            });
            ASSERT_NE(shown, nullptr);
            // Pressing Add closed the selector.
            EXPECT_FALSE(shown->isVisible());
            QTableWidget* fonts = form.FontGrid();
            ASSERT_EQ(fonts->rowCount(), 1);
            const QStringList row{fonts->item(0, 0)->text(), fonts->item(0, 1)->text(), fonts->item(0, 2)->text(),
                                  fonts->item(0, 3)->text()};
            // The style column names the chosen styles run together.
            EXPECT_EQ(row, (QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("14"), QStringLiteral("48..90"),
                                        QStringLiteral("BoldUnderLine")}));
            EXPECT_EQ(form.Pages()->tabText(1), QStringLiteral("Font List (1)"));
            // The selected label kept its font while the window was open.
            EXPECT_EQ(label->Font, before);
        },
        true);

    // OK put a hidden label with the chosen font into the collection.
    const TMyScreen* collection = window->project().ownResourceCollection().GetResourceDiagram(false);
    // The collection's diagram holds exactly one control, the hidden label.
    const std::vector<DiagramControl*> objects = collection->Diagram->Controls();
    ASSERT_EQ(objects.size(), 1u);
    const auto* font = dynamic_cast<const TDgrLabel*>(objects[0]);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Font.Name, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font->Font.Size, 14);
    // The two chosen styles, Bold and Underline, stored as the bits 1 and 4, which together make
    // 5.
    EXPECT_EQ(font->Font.Style, 1 | 4);
    EXPECT_EQ(font->StartChar, 48);
    EXPECT_EQ(font->EndChar, 90);
    EXPECT_TRUE(window->project().ExternalResources());
    EXPECT_TRUE(window->project().IsModified());
    EXPECT_EQ(label->Font, before);
}

// Cancel and Esc add nothing, and each showing starts from the defaults again, whatever the
// showing before changed.
TEST_F(ResourceCollectionWindowTest, CancelledSelectorAddsNothing)
{
    const auto changeEverything = [](FontSelectorDialog& selector) {
        Choose(selector, QStringLiteral("DejaVu Serif"), QStringLiteral(" 20"), QStringLiteral("65"),
               QStringLiteral("70"), {selector.Italic_Btn, selector.Strikethrough_Btn});
    };
    int showings = 0;
    RunCommand(
        [&](ResourceCollectionDialog& form) {
            // Three ways to end the selector: the Cancel button, Escape in a character field, and
            // Escape inside the editable size box's line edit. Each one must still reach the
            // dialog.
            const std::function<void(FontSelectorDialog&)> endings[] = {
                [](FontSelectorDialog& selector) { selector.CancelBtn->click(); },
                [](FontSelectorDialog& selector) { QTest::keyClick(selector.EndChar, Qt::Key_Escape); },
                [](FontSelectorDialog& selector) { QTest::keyClick(selector.SizeCombo->lineEdit(), Qt::Key_Escape); },
            };
            for (const auto& end : endings) {
                FontSelectorDialog* shown = AddFontWith(form, [&](FontSelectorDialog& selector) {
                    ++showings;
                    // Defaults are checked again on each showing, after the previous showing
                    // changed every field.
                    ExpectDefaults(selector);
                    changeEverything(selector);
                    end(selector);
                    EXPECT_FALSE(selector.isVisible());
                    // Each of the three endings gives result 2, the same value AddFontWith uses
                    // when it ends a selector itself.
                    EXPECT_EQ(selector.result(), 2);
                });
                ASSERT_NE(shown, nullptr);
                EXPECT_EQ(form.Pages()->tabText(1), QStringLiteral("Font List (0)"));
                EXPECT_EQ(form.FontGrid()->rowCount(), 0);
            }
        },
        true);
    // Proves the selector really appeared all three times, not that the lambda was simply skipped.
    EXPECT_EQ(showings, 3);
    EXPECT_EQ(window->project().ownResourceCollection().ObjectCount(), 0);
    EXPECT_FALSE(window->project().ExternalResources());
    // OK on a collection with nothing added leaves the project unmodified.
    EXPECT_FALSE(window->project().IsModified());
}

// The window works from the keyboard: empty lists show no row to select, Tab and Shift+Tab leave
// either list for the buttons, and once Return on "Add Images" or "Add Font" has added something,
// the next Return presses OK.
TEST_F(ResourceCollectionWindowTest, TheKeyboardReachesEveryButtonAndReturnAfterAddingPressesOk)
{
    ResourceCollectionDialog& form = *window->projectCommands().resourceCollectionDialog();
    form.ChoosePictures = [this] { return QStringList{logo}; };
    // Add Font takes this fixed choice without showing a selector, so one Return is enough to add
    // a font.
    form.ChooseFont = [] {
        return std::optional<FontChoice>(
            FontChoice{QStringLiteral("Tahoma"), QStringLiteral("8"), QStringLiteral("32"), QStringLiteral("127"), 0});
    };
    bool checked = false;
    QTimer::singleShot(0, &form, [&] {
        // Makes the collection window active so that the offscreen key events reach its focus
        // widget.
        QApplication::setActiveWindow(&form);
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            // Keys go to whichever widget has focus, as typing would.
            QTest::keyClick(form.focusWidget(), key, modifiers);
            QApplication::processEvents();
        };
        // What Tab, then Shift+Tab, reach from the page's list in one round.
        const auto reached = [&](QTableWidget* grid, Qt::KeyboardModifiers modifiers) {
            grid->setFocus(Qt::TabFocusReason);
            QSet<QString> names;
            // Eight presses in one direction are taken as one full round, and every widget name
            // reached is collected.
            for (int i = 0; i < 8; ++i) {
                press(Qt::Key_Tab, modifiers);
                names.insert(form.focusWidget()->objectName());
            }
            return names;
        };
        const struct {
            int page;
            QTableWidget* grid;
            const char* add;
            const char* shot;
        } pages[] = {{0, form.ImageGrid(), "AddImagesBtn", "resource_collection_keys_images.png"},
                     {1, form.FontGrid(), "AddFontBtn", "resource_collection_keys_fonts.png"}};
        for (const auto& page : pages) {
            SCOPED_TRACE(page.add);
            form.Pages()->setCurrentIndex(page.page);
            QApplication::processEvents();
            EXPECT_EQ(page.grid->rowCount(), 0);
            for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
                const QSet<QString> names = reached(page.grid, modifiers);
                for (const char* button : {page.add, "OkBtn", "CancelBtn", "HelpBtn"})
                    EXPECT_TRUE(names.contains(QLatin1String(button))) << button << " " << int(modifiers);
            }
            form.Button(QLatin1String(page.add))->setFocus(Qt::TabFocusReason);
            // Return on the focused add button adds one row and moves focus to OK.
            press(Qt::Key_Return);
            EXPECT_EQ(page.grid->rowCount(), 1);
            EXPECT_EQ(form.focusWidget(), form.Button(QStringLiteral("OkBtn")));
            const test::Shot shot(&form);
            EXPECT_TRUE(shot.Save(QLatin1String(page.shot)));
        }
        // Set before the final Return, so the ASSERT after trigger shows that every check above
        // ran.
        checked = true;
        // Focus is on OK, so this Return should accept the window.
        press(Qt::Key_Return);
        if (form.isVisible())
            form.reject(); // Return did not press OK: never leave the test waiting
    });
    window->windowActions().UpdateActions();
    window->windowActions().Action(QStringLiteral("actBatchTool"))->trigger();
    ASSERT_TRUE(checked);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // One picture and one font, one from each page.
    EXPECT_EQ(window->project().ownResourceCollection().ObjectCount(), 2);
}

} // namespace
