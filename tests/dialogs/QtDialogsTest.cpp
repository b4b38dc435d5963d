/*
 * Tests the Qt-backed dialogs by letting each modal QMessageBox really open and acting on it from
 * inside its own event loop. whenShown polls for the active modal box, then a per-test action
 * reads its title, texts, icon, button captions and bold instruction, or answers it by clicking,
 * pressing Escape or closing it. The test then compares what was seen, and what the dialog call
 * returned. The action must be queued before the blocking dialog call, since that call does not
 * return until the box is answered. Other cases cover the detail toggle, the application title,
 * and scrolling of very long text.
 */
#include "dialogs/QtDialogs.h"

#include "PixelChecks.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace pw;

namespace {

// Runs action on the message box as soon as it is on the screen (the dialogs are modal, so the
// test talks to them from the event loop they run).
void whenShown(std::function<void(QMessageBox*)> action)
{
    // The timer has no parent and lives on the heap because it must outlive this function and keep
    // firing while the dialog's modal loop runs; it removes itself with deleteLater once it has
    // acted.
    auto* timer = new QTimer;
    // Polling is needed because the caller arms the timer before starting the blocking dialog, so
    // no box exists yet when whenShown returns.
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks that come before the box exists, or while it is still hidden, just wait for the
        // next one.
        if (!box || !box->isVisible())
            return;
        // Stopping before the action runs means the action fires once, even if it spins the event
        // loop itself, so each whenShown handles exactly one box.
        timer->stop();
        timer->deleteLater();
        action(box);
    });
    timer->start();
}

// Snapshot of a box's visible content, taken while it is open so the test can check it after the
// blocking call has returned and the box is gone.
struct Seen {
    QString title;
    QString text;
    QString informative;
    QString detailed;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool boldInstruction = false;
};

Seen look(QMessageBox* box)
{
    // The button list is filled below, and boldInstruction stays false unless the main label is
    // found.
    Seen seen{box->windowTitle(), box->text(), box->informativeText(), box->detailedText(), box->icon(), {}, false};
    // Action-role buttons, such as the detail toggle, are left out so only answer buttons are
    // compared; captions lose their mnemonic ampersands and are sorted, so Yes, No, Cancel
    // compares as Cancel, No, Yes whatever the layout order.
    for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) != QMessageBox::ActionRole)
            seen.buttons.append(b->text().remove(u'&'));
    }
    seen.buttons.sort();
    if (auto* label = box->findChild<QLabel*>("qt_msgbox_label"))
        seen.boldInstruction = label->font().bold();
    return seen;
}

void pressEscape(QWidget* w)
{
    // The key event goes straight to the box rather than through the window system, so it does not
    // depend on focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void click(QMessageBox* box, QMessageBox::StandardButton which)
{
    // Callers only pass a standard button the box actually has.
    box->button(which)->click();
}

TEST(QtDialogs, TaskDialogsShowTitleTextsAndButtons)
{
    QtDialogs dialogs;
    const struct {
        const char* title;
        QMessageBox::Icon icon;
        QStringList buttons;
        std::function<void()> show;
    } cases[] = {
        {"Error", QMessageBox::Critical, {"OK"}, [&] { dialogs.ShowErrorDialog("Instr", "Content", "Detail"); }},
        {"Confirmation",
         QMessageBox::Question,
         {"Cancel", "No", "Yes"},
         [&] { dialogs.ShowConfirmDialog("Instr", "Content", "Detail"); }},
        {"Warning",
         QMessageBox::Warning,
         {"No", "Yes"},
         [&] { dialogs.ShowWarningDialog("Instr", "Content", "Detail"); }},
        {"Information",
         QMessageBox::Information,
         {"OK"},
         [&] { dialogs.ShowInfoDialog("Instr", "Content", "Detail"); }},
    };
    // Each case shows one kind of task dialog; the queued action records it and answers with OK or
    // Yes, whichever exists, so c.show() returns before the checks run.
    for (const auto& c : cases) {
        Seen seen;
        // seen is captured by reference: it is filled inside the modal loop and read after
        // c.show() returns.
        whenShown([&](QMessageBox* box) {
            seen = look(box);
            click(box, box->button(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes);
        });
        c.show();
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.icon, c.icon) << c.title;
        EXPECT_EQ(seen.buttons, c.buttons) << c.title;
        EXPECT_EQ(seen.text, "Instr") << c.title;
        EXPECT_TRUE(seen.boldInstruction) << c.title;
        EXPECT_EQ(seen.informative, "Content") << c.title;
        EXPECT_EQ(seen.detailed, "Detail") << c.title;
    }
}

// Escape and the close box must both give the same answer as the Cancel button.
TEST(QtDialogs, ConfirmAnswers)
{
    QtDialogs dialogs;
    const struct {
        const char* what;
        std::function<void(QMessageBox*)> answer;
        int expected;
    } cases[] = {
        {"Yes", [](QMessageBox* b) { click(b, QMessageBox::Yes); }, mrYes},
        {"No", [](QMessageBox* b) { click(b, QMessageBox::No); }, mrNo},
        {"Cancel", [](QMessageBox* b) { click(b, QMessageBox::Cancel); }, mrCancel},
        {"Escape", [](QMessageBox* b) { pressEscape(b); }, mrCancel},
        {"close box", [](QMessageBox* b) { b->close(); }, mrCancel},
    };
    for (const auto& c : cases) {
        whenShown(c.answer);
        EXPECT_EQ(dialogs.ShowConfirmDialog("Save changes?", "", ""), c.expected) << c.what;
    }
}

TEST(QtDialogs, WarningCannotBeClosedWithoutAButton)
{
    QtDialogs dialogs;
    for (int answer : {mrYes, mrNo}) {
        bool stillShown = false;
        // Escape and close are tried first; 20 ms later the box must still be visible, proving
        // neither dismissed it, and only then is a real answer clicked.
        whenShown([&](QMessageBox* box) {
            pressEscape(box);
            box->close();
            // The box is the timer's context object, so the callback is dropped if the box is
            // destroyed first.
            QTimer::singleShot(20, box, [&, box] {
                stillShown = box->isVisible();
                click(box, answer == mrYes ? QMessageBox::Yes : QMessageBox::No);
            });
        });
        EXPECT_EQ(dialogs.ShowWarningDialog("Remove the object?", "", ""), answer);
        EXPECT_TRUE(stillShown);
    }
}

TEST(QtDialogs, DetailOpensWithMoreInfoButton)
{
    QtDialogs dialogs;
    QStringList labels;
    whenShown([&](QMessageBox* box) {
        QAbstractButton* toggle = nullptr;
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::ActionRole)
                toggle = b;
        ASSERT_NE(toggle, nullptr);
        labels << toggle->text();
        // The collapsed box's shot is the height reference: once opened, the detail's viewport
        // must reach below its bottom edge.
        const test::Shot closed(box);
        toggle->click();
        labels << toggle->text();
        // Processing events and adjusting the size let the box lay out at its expanded size before
        // the second shot.
        QApplication::processEvents();
        box->adjustSize();
        const test::Shot open(box);
        EXPECT_TRUE(open.Save(QStringLiteral("error-dialog-detail.png")));
        // The detail shows below what was there before, its text drawn in it.
        auto* detail = box->findChild<QTextEdit*>();
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(detail->isVisible());
        const QRect area = open.Region(detail->viewport());
        EXPECT_GT(area.bottom(), closed.image.height());
        EXPECT_TRUE(test::IsPainted(open.image, area));
        // Pixels in the edit's text colour inside the viewport show the detail text is actually
        // drawn, not just present.
        EXPECT_TRUE(test::Shows(open.image, area, detail->palette().color(QPalette::Text), 0.0, 40));
        toggle->click();
        labels << toggle->text();
        click(box, QMessageBox::Ok);
    });
    // The content and detail carry \r\n and \n\r pairs, but only the toggle's labels are compared
    // here.
    dialogs.ShowErrorDialog("Error saving project.", "The file could not be written:\r\nC:\\x\\Demo.pnwrt",
                            "Access denied.\n\rSecond line");
    EXPECT_EQ(labels, QStringList({"Show more info", "Hide more info", "Show more info"}));
}

TEST(QtDialogs, WithoutDetailThereIsNoToggle)
{
    QtDialogs dialogs;
    // -1 marks that the action never ran, which is distinct from a box that has no toggle.
    int toggles = -1;
    whenShown([&](QMessageBox* box) {
        toggles = 0;
        for (QAbstractButton* b : box->buttons())
            toggles += box->buttonRole(b) == QMessageBox::ActionRole;
        click(box, QMessageBox::Ok);
    });
    dialogs.ShowInfoDialog("Done.", "", "");
    EXPECT_EQ(toggles, 0);
}

TEST(QtDialogs, MessageBoxTitledWithApplicationName)
{
    QtDialogs dialogs;
    const struct {
        MsgButtons buttons;
        QStringList shown;
        std::function<void(QMessageBox*)> answer;
        int expected;
    } cases[] = {
        {MsgButtons::Ok, {"OK"}, [](QMessageBox* b) { click(b, QMessageBox::Ok); }, mrOk},
        {MsgButtons::OkCancel, {"Cancel", "OK"}, [](QMessageBox* b) { pressEscape(b); }, mrCancel},
        {MsgButtons::YesNo, {"No", "Yes"}, [](QMessageBox* b) { click(b, QMessageBox::Yes); }, mrYes},
        {MsgButtons::YesNoCancel, {"Cancel", "No", "Yes"}, [](QMessageBox* b) { click(b, QMessageBox::No); }, mrNo},
    };
    for (const auto& c : cases) {
        Seen seen;
        whenShown([&](QMessageBox* box) {
            seen = look(box);
            c.answer(box);
        });
        // The "\n\r" pair must reach the shown text as a single "\n", and the title is the
        // application name whatever buttons are chosen.
        EXPECT_EQ(dialogs.MessageBox("First line\n\rSecond line", MsgIcon::Information, c.buttons), c.expected);
        EXPECT_EQ(seen.title, QStringLiteral("Tessellon Panelwright"));
        EXPECT_EQ(seen.text, "First line\nSecond line");
        EXPECT_EQ(seen.icon, QMessageBox::Information);
        EXPECT_EQ(seen.buttons, c.shown);
    }
}

// A message of hundreds of lines, in a plain box and as a task dialog's content, keeps the box on
// the screen: the text scrolls, whole, and the buttons stay in sight. A short text keeps its label.
TEST(QtDialogs, LongTextScrollsAndTheBoxStaysOnTheScreen)
{
    QtDialogs dialogs;
    QStringList lines;
    // 400 lines joined with "\n\r" are far taller than any screen, forcing the scrolling layout.
    for (int i = 1; i <= 400; ++i)
        lines << QStringLiteral("Screen%1: Button1, Label2, Box3").arg(i);
    const QString text = lines.join(QStringLiteral("\n\r"));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    struct Look {
        QRect frame;
        QList<QRect> buttons;
        QString scrolled;
        bool labelShown = true;
    };
    // Records the frame, each button's global rectangle, whether the named label is visible, and
    // the scroll view's text, then answers the box so the blocking call returns.
    const auto lookAt = [](QMessageBox* box, const char* label) {
        Look look{box->frameGeometry(), {}, {}, box->findChild<QLabel*>(QLatin1String(label))->isVisible()};
        for (QAbstractButton* b : box->buttons())
            look.buttons << QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (auto* view = box->findChild<QPlainTextEdit*>())
            look.scrolled = view->isVisible() ? view->toPlainText() : QString();
        click(box, box->button(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes);
        return look;
    };
    // The plain box must hide its main label and the task dialog its informative label, each
    // giving way to the scroll view.
    const struct {
        const char* what;
        const char* label;
        std::function<void()> show;
    } cases[] = {
        {"message box", "qt_msgbox_label", [&] { dialogs.MessageBox(text, MsgIcon::Warning, MsgButtons::Ok); }},
        {"task dialog", "qt_msgbox_informativelabel", [&] { dialogs.ShowInfoDialog("Done.", text, "Detail"); }},
    };
    for (const auto& c : cases) {
        Look look;
        whenShown([&](QMessageBox* box) { look = lookAt(box, c.label); });
        c.show();
        EXPECT_TRUE(available.contains(look.frame)) << c.what;
        ASSERT_FALSE(look.buttons.isEmpty()) << c.what;
        for (const QRect& button : look.buttons)
            EXPECT_TRUE(available.contains(button)) << c.what;
        EXPECT_FALSE(look.labelShown) << c.what;
        // The scroll view must hold the whole text, with each "\n\r" reduced to "\n".
        EXPECT_EQ(look.scrolled, QString(text).replace(QStringLiteral("\n\r"), QStringLiteral("\n"))) << c.what;
    }
    Look shortText;
    whenShown([&](QMessageBox* box) { shortText = lookAt(box, "qt_msgbox_label"); });
    // Five lines stay short enough that the label remains and no scroll view is shown.
    dialogs.MessageBox(lines.mid(0, 5).join(u'\n'), MsgIcon::Warning, MsgButtons::Ok);
    EXPECT_TRUE(shortText.labelShown);
    EXPECT_TRUE(shortText.scrolled.isEmpty());
}

} // namespace
