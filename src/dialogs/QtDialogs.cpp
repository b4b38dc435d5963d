#include "dialogs/QtDialogs.h"

#include "model/Constants.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <vector>

namespace pw {

namespace {

// A message box that, when told so, can only be left through one of its buttons: Escape and the
// window's close box do nothing.
class MessageDialog : public QMessageBox {
public:
    MessageDialog(bool closable, QWidget* parent) : QMessageBox(parent), m_closable(closable)
    {
        if (!closable)
            setWindowFlag(Qt::WindowCloseButtonHint, false);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        labelDetailToggle();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_closable && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (!m_closable) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    // QMessageBox labels the button that opens the detail text itself on every click. Its handler
    // is connected anew when the box is shown, so ours, connected after that, has the last word.
    void labelDetailToggle()
    {
        if (m_toggle)
            return;
        for (QAbstractButton* button : buttons()) {
            if (buttonRole(button) == QMessageBox::ActionRole)
                m_toggle = button;
        }
        if (!m_toggle)
            return;
        m_toggle->setText(QString::fromLatin1(ShowMoreInfoText));
        connect(m_toggle, &QAbstractButton::clicked, this, [this] {
            m_detailOpen = !m_detailOpen;
            m_toggle->setText(QString::fromLatin1(m_detailOpen ? HideMoreInfoText : ShowMoreInfoText));
        });
    }

    bool m_closable;
    QAbstractButton* m_toggle = nullptr;
    bool m_detailOpen = false;
};

// Texts of the system may end lines with LF CR or a lone CR; a label wants LF.
QString displayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QMessageBox::Icon messageIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

int resultCode(QAbstractButton* clicked, const QMessageBox& box, int closed)
{
    switch (clicked ? box.standardButton(clicked) : QMessageBox::NoButton) {
    case QMessageBox::Ok: return mrOk;
    case QMessageBox::Cancel: return mrCancel;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::YesToAll: return mrYesToAll;
    case QMessageBox::NoToAll: return mrNoToAll;
    default: return closed;
    }
}

void setPlainLabel(QMessageBox& box, const char* objectName)
{
    if (auto* label = box.findChild<QLabel*>(QLatin1String(objectName)))
        label->setTextFormat(Qt::PlainText);
}

// The share of the screen's height that the texts of a box may take; the rest is left to the
// title, the icon and the buttons.
constexpr double kTextShareOfScreen = 0.6;
// The width a box wraps its text at (as wide as a message box grows before it wraps).
constexpr int kWrapWidth = 500;

// A text that would make the box taller than the screen is shown in a scrolling view of the height
// the screen gives it, in the label's place, so that the box and its buttons stay in sight however
// long a list it carries. Call it once the box holds its texts, icon and buttons.
void keepTextsOnScreen(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!grid || !screen)
        return;
    const QRect available = screen->availableGeometry();
    const int wrapWidth = std::min(kWrapWidth, available.width() / 2);
    std::vector<QLabel*> labels;
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"})
        if (auto* label = box.findChild<QLabel*>(QLatin1String(name)); label && !label->text().isEmpty())
            labels.push_back(label);
    if (labels.empty())
        return;
    const int share = int(available.height() * kTextShareOfScreen) / int(labels.size());
    for (QLabel* label : labels) {
        const QString text = label->text();
        const QFontMetrics metrics(label->font());
        // Counting the lines is enough for a long list; only a shorter text is measured wrapped.
        const bool tall =
            text.count(u'\n') * metrics.lineSpacing() > share ||
            metrics.boundingRect(QRect(0, 0, wrapWidth, INT_MAX / 2), Qt::TextWordWrap, text).height() > share;
        const int at = grid->indexOf(label);
        if (!tall || at < 0)
            continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        auto* view = new QPlainTextEdit(&box);
        view->setObjectName(label->objectName() + QStringLiteral("_scrolled"));
        view->setReadOnly(true);
        view->setFont(label->font());
        view->setPlainText(text);
        view->setFrameShape(QFrame::NoFrame);
        view->setBackgroundRole(QPalette::Window);
        view->viewport()->setBackgroundRole(QPalette::Window);
        view->setFixedSize(wrapWidth, share);
        label->hide();
        grid->addWidget(view, row, column, rows, columns);
    }
}

int showTaskDialog(const QString& title, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons, bool closable,
                   int closedResult, const QString& instruction, const QString& content, const QString& detail)
{
    MessageDialog box(closable, QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setIcon(icon);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(instruction));
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.3);
        label->setFont(font);
    }
    if (!content.isEmpty()) {
        box.setInformativeText(displayText(content));
        setPlainLabel(box, "qt_msgbox_informativelabel");
    }
    box.setStandardButtons(buttons);
    if (!detail.isEmpty())
        box.setDetailedText(displayText(detail));
    keepTextsOnScreen(box);
    box.exec();
    return resultCode(box.clickedButton(), box, closedResult);
}

} // namespace

void QtDialogs::ShowErrorDialog(const QString& instruction, const QString& content, const QString& detail)
{
    showTaskDialog(QStringLiteral("Error"), QMessageBox::Critical, QMessageBox::Ok, true, mrOk, instruction, content,
                   detail);
}

int QtDialogs::ShowConfirmDialog(const QString& instruction, const QString& content, const QString& detail)
{
    return showTaskDialog(QStringLiteral("Confirmation"), QMessageBox::Question,
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, true, mrCancel, instruction,
                          content, detail);
}

int QtDialogs::ShowWarningDialog(const QString& instruction, const QString& content, const QString& detail)
{
    return showTaskDialog(QStringLiteral("Warning"), QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, false,
                          mrNo, instruction, content, detail);
}

void QtDialogs::ShowInfoDialog(const QString& instruction, const QString& content, const QString& detail)
{
    showTaskDialog(QStringLiteral("Information"), QMessageBox::Information, QMessageBox::Ok, true, mrOk, instruction,
                   content, detail);
}

int QtDialogs::MessageBox(const QString& text, MsgIcon icon, MsgButtons buttons)
{
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    int closedResult = mrOk;
    bool closable = true;
    switch (buttons) {
    case MsgButtons::Ok: break;
    case MsgButtons::OkCancel:
        standard = QMessageBox::Ok | QMessageBox::Cancel;
        closedResult = mrCancel;
        break;
    case MsgButtons::YesNo: // like the system's own Yes/No boxes, one of the two has to be chosen
        standard = QMessageBox::Yes | QMessageBox::No;
        closedResult = mrNo;
        closable = false;
        break;
    case MsgButtons::YesNoCancel:
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        closedResult = mrCancel;
        break;
    case MsgButtons::YesNoYesToAllNoToAll:
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::NoToAll | QMessageBox::YesToAll;
        closedResult = mrNo;
        closable = false;
        break;
    }
    MessageDialog box(closable, QApplication::activeWindow());
    box.setWindowTitle(ApplicationTitle);
    box.setIcon(messageIcon(icon));
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    box.setStandardButtons(standard);
    keepTextsOnScreen(box);
    box.exec();
    return resultCode(box.clickedButton(), box, closedResult);
}

} // namespace pw
