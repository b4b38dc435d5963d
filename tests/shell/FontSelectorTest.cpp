// The font selector offscreen: every showing starts from the defaults, Enter in the size and
// character boxes corrects them, OK checks them the same way, OK and Cancel give 1 and 2.
#include "PixelChecks.h"
#include "designer/FontSelector.h"
#include "platform/FakeDialogs.h"
#include "shell/AppFonts.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace pw {
namespace {

void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST(FontSelector, EveryShowingStartsFromTheDefaults)
{
    RegisterBundledFonts(); // the default face "Tahoma", as at start-up
    FontSelectorDialog dialog;
    for (int round = 0; round < 2; ++round) {
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Font"));
        EXPECT_EQ(dialog.FaceCombo->currentText(), QStringLiteral("Tahoma")) << round;
        EXPECT_EQ(dialog.Preview_Text->font().family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(dialog.Preview_Text->font().pointSize(), 8);
        EXPECT_EQ(dialog.SizeCombo->currentText(), QStringLiteral("8"));
        EXPECT_EQ(dialog.StartChar->text(), QStringLiteral("32"));
        EXPECT_EQ(dialog.EndChar->text(), QStringLiteral("127"));
        EXPECT_EQ(dialog.StyleBits(), 0);
        EXPECT_FALSE(dialog.ColorGroup->isVisible());
        EXPECT_FALSE(dialog.Preview_Text->font().bold());
        // The user changes everything before closing.
        dialog.Bold_Btn->click();
        dialog.Strikethrough_Btn->click();
        EXPECT_EQ(dialog.StyleBits(), 1 | 8);
        EXPECT_TRUE(dialog.Preview_Text->font().bold());
        EXPECT_TRUE(dialog.Preview_Text->font().strikeOut());
        dialog.SizeCombo->setCurrentIndex(5);
        emit dialog.SizeCombo->activated(5);
        EXPECT_EQ(dialog.LastSizeText, QStringLiteral("18"));
        EXPECT_EQ(dialog.Preview_Text->font().pointSize(), 18);
        dialog.StartChar->setText(QStringLiteral("40"));
        dialog.hide();
    }
}

TEST(FontSelector, EnterCorrectsSizeAndRange)
{
    ScopedFakeDialogs dialogs;
    FontSelectorDialog dialog;
    dialog.show();
    QApplication::processEvents();
    QLineEdit* size = dialog.SizeCombo->lineEdit();

    Type(size, QStringLiteral("abc"));
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].instruction, QStringLiteral("Font size must be numeric integer value."));
    EXPECT_EQ(dialogs.fake.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(size->text(), QStringLiteral("8"));
    for (const char* refused : {"2", "121"}) {
        Type(size, QLatin1String(refused));
        EXPECT_EQ(size->text(), QStringLiteral("8")) << refused;
    }
    // An accepted typed size applies: the preview shows it, and a refusal comes back to it.
    Type(size, QStringLiteral("40"));
    EXPECT_EQ(size->text(), QStringLiteral("40"));
    EXPECT_EQ(dialog.Preview_Text->font().pointSize(), 40);
    EXPECT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_TRUE(dialog.isVisible()); // Enter does not close the dialog
    Type(size, QStringLiteral("121"));
    EXPECT_EQ(size->text(), QStringLiteral("40"));
    EXPECT_EQ(dialog.Preview_Text->font().pointSize(), 40);

    struct Case {
        const char* start;
        const char* end;
        bool inStart;
        const char* startAfter;
        const char* endAfter;
    };
    const Case cases[] = {
        {"100", "50", true, "49", "50"}, {"100", "50", false, "100", "101"},
        {"60", "60", true, "59", "60"},  // equal: corrected from the start box
        {"60", "60", false, "60", "60"}, // and accepted from the end box
        {"", "50", true, "", "50"},
    };
    for (const Case& c : cases) {
        dialog.StartChar->setText(QLatin1String(c.start));
        dialog.EndChar->setText(QLatin1String(c.end));
        QLineEdit* box = c.inStart ? dialog.StartChar : dialog.EndChar;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(dialog.StartChar->text(), QLatin1String(c.startAfter)) << c.start << " " << c.end << " " << c.inStart;
        EXPECT_EQ(dialog.EndChar->text(), QLatin1String(c.endAfter)) << c.start << " " << c.end << " " << c.inStart;
    }
}

// Runs the dialog modally; the action runs once it is up.
int RunModal(FontSelectorDialog& dialog, const std::function<void()>& action)
{
    QTimer::singleShot(0, &dialog, action);
    return dialog.exec();
}

TEST(FontSelector, OkChecksLikeEnterAndOkCancelGiveTheirResults)
{
    ScopedFakeDialogs dialogs;
    FontSelectorDialog dialog;
    EXPECT_EQ(RunModal(dialog, [&] { dialog.Ok_btn->click(); }), 1);
    EXPECT_EQ(RunModal(dialog, [&] { dialog.CancelBtn->click(); }), 2);
    EXPECT_EQ(RunModal(dialog, [&] { QTest::keyClick(dialog.StartChar, Qt::Key_Escape); }), 2);
    EXPECT_EQ(RunModal(dialog, [&] { QTest::keyClick(dialog.SizeCombo->lineEdit(), Qt::Key_Escape); }), 2);

    // A range the wrong way round and a size out of range: OK puts them right and stays; the
    // second OK closes with the corrected values.
    int result = RunModal(dialog, [&] {
        dialog.StartChar->setText(QStringLiteral("100"));
        dialog.EndChar->setText(QStringLiteral("50"));
        dialog.SizeCombo->setEditText(QStringLiteral("200"));
        dialog.Ok_btn->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.StartChar->text(), QStringLiteral("49"));
        EXPECT_EQ(dialog.EndChar->text(), QStringLiteral("50"));
        EXPECT_EQ(dialog.SizeCombo->currentText(), QStringLiteral("8"));
        dialog.Ok_btn->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.StartChar->text(), QStringLiteral("49"));
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());

    // A size that is not a number: the warning, then the last chosen size.
    result = RunModal(dialog, [&] {
        dialog.SizeCombo->setEditText(QStringLiteral("big"));
        dialog.Ok_btn->click();
        EXPECT_EQ(dialog.SizeCombo->currentText(), QStringLiteral("8"));
        dialog.Ok_btn->click();
    });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].instruction, QStringLiteral("Font size must be numeric integer value."));
}

TEST(FontSelector, Screenshot)
{
    RegisterBundledFonts();
    FontSelectorDialog dialog;
    dialog.show();
    QApplication::processEvents();
    const test::Shot defaults(&dialog);
    dialog.Bold_Btn->click();
    dialog.SizeCombo->setCurrentIndex(6);
    emit dialog.SizeCombo->activated(6);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.Preview_Text->font().bold());
    EXPECT_EQ(QFontInfo(dialog.Preview_Text->font()).family(), QStringLiteral("Tahoma"));
    const test::Shot chosen(&dialog);
    EXPECT_TRUE(chosen.Save(QStringLiteral("font_selector.png")));
    // The preview's text is drawn larger and bold: more of its pixels carry the ink.
    const QRect preview = chosen.Region(dialog.Preview_Text);
    const QColor ink = dialog.Preview_Text->palette().color(QPalette::WindowText);
    EXPECT_TRUE(test::IsPainted(chosen.image, preview));
    EXPECT_GT(test::CountNear(chosen.image, preview, ink, 40), 2 * test::CountNear(defaults.image, preview, ink, 40));
    EXPECT_TRUE(test::Differs(defaults.image, chosen.image, chosen.Region(dialog.Bold_Btn), 20));
}

} // namespace
} // namespace pw
