/*
 * Builds and drives a modal font-picking dialog with a scalable-font combo, an editable size
 * combo, two character-code boxes, four style toggles and a preview label that each control
 * restyles as it changes. Every showing resets the controls through FormShow, so values never
 * carry over between runs. Enter in the size box or either character box is caught by the dialog's
 * event filter and only runs that box's check. OK runs all three checks and closes with result 1
 * only when none of them corrected its box; Cancel and Esc close with 2. RunFontSelector reads the
 * controls' texts after a result of 1.
 */
#include "designer/FontSelector.h"

#include "dialogs/DialogButtons.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pw {

namespace {

// Size entries are padded so they line up in the list. SizeChosen trims them, so " 32 " becomes
// "32" before it reaches the preview or LastSizeText.
const char* const kSizes[] = {"  8", " 10", " 12",  " 14",  " 16", " 18", " 20", " 22", " 24",
                              " 26", " 28", " 32 ", " 64 ", " 72", " 85", "100", "120"};

// Builds one checkable style toggle at a fixed 28 by 26 pixels. The constructor then gives each
// toggle a bold, italic, underlined or struck-out font, so its letter shows the style it sets.
QToolButton* StyleButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setFixedSize(28, 26);
    return button;
}

// True only for a key press of Return or keypad Enter. Key releases and all other events fall
// through to the default filter.
bool IsEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Surrounding spaces are ignored, so " 12" gives 12. When the parse fails, value becomes 0 and the
// result is false.
bool ToInt(const QString& text, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

FontSelectorDialog::FontSelectorDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFontSelector"));
    setWindowTitle(QStringLiteral("Select Font"));
    setModal(true);

    auto* fontGroup = new QGroupBox(QStringLiteral("Font:"), this);
    FaceCombo = new QFontComboBox(fontGroup);
    FaceCombo->setObjectName(QStringLiteral("DgrFontSelector2"));
    FaceCombo->setFontFilters(QFontComboBox::ScalableFonts);
    FaceCombo->setMaxVisibleItems(8);
    (new QVBoxLayout(fontGroup))->addWidget(FaceCombo);

    auto* sizeGroup = new QGroupBox(QStringLiteral("Font Size:"), this);
    SizeCombo = new QComboBox(sizeGroup);
    SizeCombo->setObjectName(QStringLiteral("DgrFontSizeSelector1"));
    SizeCombo->setEditable(true);
    // NoInsert keeps typed sizes out of the list, so a typed value lives only in the edit text and
    // in LastSizeText.
    SizeCombo->setInsertPolicy(QComboBox::NoInsert);
    SizeCombo->setMaxVisibleItems(15);
    for (const char* size : kSizes)
        SizeCombo->addItem(QLatin1String(size));
    (new QVBoxLayout(sizeGroup))->addWidget(SizeCombo);

    auto* charGroup = new QGroupBox(QStringLiteral("Char set"), this);
    StartChar = new QLineEdit(charGroup);
    StartChar->setObjectName(QStringLiteral("StartChar"));
    // The validators bound what can be typed: start 0 to 254 and end 1 to 255. CheckStartCharEdit
    // and CheckEndCharEdit then keep the two boxes in order.
    StartChar->setValidator(new QIntValidator(0, 254, StartChar));
    EndChar = new QLineEdit(charGroup);
    EndChar->setObjectName(QStringLiteral("EndChar"));
    EndChar->setValidator(new QIntValidator(1, 255, EndChar));
    auto* charLayout = new QGridLayout(charGroup);
    charLayout->addWidget(new QLabel(QStringLiteral("Start Char:"), charGroup), 0, 0);
    charLayout->addWidget(StartChar, 0, 1);
    charLayout->addWidget(new QLabel(QStringLiteral("End Char:"), charGroup), 1, 0);
    charLayout->addWidget(EndChar, 1, 1);

    auto* styleGroup = new QGroupBox(QStringLiteral("Font Style"), this);
    Bold_Btn = StyleButton(QStringLiteral("Bold_Btn"), QStringLiteral("B"), styleGroup);
    Italic_Btn = StyleButton(QStringLiteral("Italic_Btn"), QStringLiteral("I"), styleGroup);
    Underline_Btn = StyleButton(QStringLiteral("Underline_Btn"), QStringLiteral("U"), styleGroup);
    Strikethrough_Btn = StyleButton(QStringLiteral("Strikethrough_Btn"), QStringLiteral("S"), styleGroup);
    QFont f = Bold_Btn->font();
    f.setBold(true);
    Bold_Btn->setFont(f);
    f = Italic_Btn->font();
    f.setItalic(true);
    Italic_Btn->setFont(f);
    f = Underline_Btn->font();
    f.setUnderline(true);
    Underline_Btn->setFont(f);
    f = Strikethrough_Btn->font();
    f.setStrikeOut(true);
    Strikethrough_Btn->setFont(f);
    auto* styleLayout = new QHBoxLayout(styleGroup);
    for (QToolButton* b : {Bold_Btn, Italic_Btn, Underline_Btn, Strikethrough_Btn}) {
        styleLayout->addWidget(b);
        // All four buttons share one slot, and it rereads every button's checked state rather than
        // only the clicked one.
        connect(b, &QToolButton::clicked, this, [this] { StyleClicked(); });
    }
    styleLayout->addStretch();

    // ColorGroup has no child controls, and FormShow hides and disables it on every showing.
    ColorGroup = new QGroupBox(QStringLiteral("Font Color:"), this);
    ColorGroup->setObjectName(QStringLiteral("ColorGroup"));

    auto* previewGroup = new QGroupBox(QStringLiteral("Text Preview"), this);
    Preview_Text = new QLabel(QStringLiteral("Preview Text"), previewGroup);
    Preview_Text->setObjectName(QStringLiteral("Preview_Text"));
    Preview_Text->setAlignment(Qt::AlignCenter);
    Preview_Text->setMinimumHeight(90);
    (new QVBoxLayout(previewGroup))->addWidget(Preview_Text);

    Ok_btn = new QPushButton(QStringLiteral("OK"), this);
    Ok_btn->setObjectName(QStringLiteral("Ok_btn"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok_btn);
    buttons->addWidget(CancelBtn);

    auto* grid = new QGridLayout;
    grid->addWidget(fontGroup, 0, 0, 1, 2);
    grid->addWidget(sizeGroup, 1, 0);
    grid->addWidget(styleGroup, 1, 1);
    grid->addWidget(charGroup, 2, 0);
    grid->addWidget(ColorGroup, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(previewGroup, 1);
    layout->addLayout(buttons);
    resize(420, 380);

    // A new face changes only the preview's family; the preview keeps its size and style.
    connect(FaceCombo, &QComboBox::currentTextChanged, this, [this](const QString& t) { SetPreviewFamily(t); });
    // activated fires only on a pick from the list. A typed size goes through CheckFontSize on
    // Enter or OK instead.
    connect(SizeCombo, &QComboBox::activated, this, [this](int i) { SizeChosen(i); });
    connect(Ok_btn, &QPushButton::clicked, this, [this] { AcceptChoice(); });
    // Result 2 is the same one reject gives, so RunFontSelector treats Cancel and Esc alike.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
    // The filter goes on the combo's inner line edit, because that is the widget that receives the
    // key presses.
    for (QWidget* w : {static_cast<QWidget*>(SizeCombo->lineEdit()), static_cast<QWidget*>(StartChar),
                       static_cast<QWidget*>(EndChar)})
        w->installEventFilter(this);
    // Enter in those boxes only checks them; elsewhere it is OK.
    SetDefaultButton(*this, *Ok_btn);
}

int FontSelectorDialog::StyleBits() const
{
    // Example: with Bold and Underline checked the result is 1 | 4 = 5.
    return (Bold_Btn->isChecked() ? 1 : 0) | (Italic_Btn->isChecked() ? 2 : 0) | (Underline_Btn->isChecked() ? 4 : 0) |
           (Strikethrough_Btn->isChecked() ? 8 : 0);
}

void FontSelectorDialog::FormShow()
{
    // Defaults for each showing: Tahoma at 8 points, characters 32 to 127, no style and the
    // application's text colour.
    FaceCombo->setCurrentFont(QFont(QStringLiteral("Tahoma")));
    FaceCombo->setEditText(QStringLiteral("Tahoma"));
    QFont preview(QStringLiteral("Tahoma"));
    preview.setPointSize(8);
    Preview_Text->setFont(preview);
    SizeCombo->setCurrentIndex(0);
    // Index 0 is the padded "  8", so the edit text is then set to the trimmed "8".
    SizeCombo->setEditText(QStringLiteral("8"));
    StartChar->setText(QStringLiteral("32"));
    EndChar->setText(QStringLiteral("127"));
    for (QToolButton* b : {Bold_Btn, Italic_Btn, Underline_Btn, Strikethrough_Btn})
        b->setChecked(false);
    QPalette palette = Preview_Text->palette();
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    Preview_Text->setPalette(palette);
    ColorGroup->hide();
    ColorGroup->setEnabled(false);
    if (FaceCombo->isEnabled())
        FaceCombo->setFocus();
}

void FontSelectorDialog::showEvent(QShowEvent* event)
{
    // FormShow runs before the base show handling, so each exec starts from the defaults.
    FormShow();
    QDialog::showEvent(event);
}

void FontSelectorDialog::SetPreviewFamily(const QString& family)
{
    QFont font = Preview_Text->font();
    font.setFamily(family);
    Preview_Text->setFont(font);
}

void FontSelectorDialog::SizeChosen(int index)
{
    // The list item's text is read and trimmed here, so padding never reaches ChooseSize.
    ChooseSize(SizeCombo->itemText(index).trimmed());
}

void FontSelectorDialog::ChooseSize(const QString& text)
{
    // LastSizeText is the value that a refused typed size is rolled back to.
    LastSizeText = text;
    SizeCombo->setEditText(LastSizeText);
    QFont font = Preview_Text->font();
    font.setPointSize(LastSizeText.toInt());
    Preview_Text->setFont(font);
}

bool FontSelectorDialog::CheckFontSize()
{
    int size = 0;
    // A non-number raises a warning and the box goes back to LastSizeText.
    if (!ToInt(SizeCombo->currentText(), size)) {
        dmDialogs().MessageBox(QStringLiteral("Font size must be numeric integer value."), MsgIcon::Warning,
                               MsgButtons::Ok);
        SizeCombo->setEditText(LastSizeText);
        return false;
    }
    // A size outside 3 to 120 is rolled back with no message. For example, typing 2 after choosing
    // 24 shows 24 again.
    if (size < 3 || size > 120) {
        SizeCombo->setEditText(LastSizeText);
        return false;
    }
    // An accepted size is chosen as one from the list is: the preview shows it, and a later
    // refusal comes back to it.
    ChooseSize(QString::number(size));
    return true;
}

bool FontSelectorDialog::CheckStartCharEdit()
{
    int start = 0;
    int end = 0;
    // Nothing is changed when start is empty, either box is not a number, or end is above start.
    // Only start at or above end is corrected: start 100 with end 90 sets start to 89.
    if (StartChar->text().isEmpty() || !ToInt(StartChar->text(), start) || !ToInt(EndChar->text(), end) || end > start)
        return true;
    StartChar->setText(QString::number(end - 1));
    return false;
}

bool FontSelectorDialog::CheckEndCharEdit()
{
    int start = 0;
    int end = 0;
    // This check only acts when start is above end, and then sets end to start + 1. For example,
    // start 100 with end 90 sets end to 101, while equal values pass.
    if (EndChar->text().isEmpty() || !ToInt(StartChar->text(), start) || !ToInt(EndChar->text(), end) || start <= end)
        return true;
    EndChar->setText(QString::number(start + 1));
    return false;
}

void FontSelectorDialog::AcceptChoice()
{
    // OK checks the boxes as Enter does; a corrected value is shown and the dialog stays open.
    const bool size = CheckFontSize();
    const bool start = CheckStartCharEdit();
    // All three checks run without short-circuiting, start before end. With start 100 and end 90,
    // start is set to 89, the end check then passes, and the dialog stays open because start
    // reported a correction.
    const bool end = CheckEndCharEdit();
    if (size && start && end)
        done(1);
}

void FontSelectorDialog::StyleClicked()
{
    QFont font = Preview_Text->font();
    font.setBold(Bold_Btn->isChecked());
    font.setItalic(Italic_Btn->isChecked());
    font.setUnderline(Underline_Btn->isChecked());
    font.setStrikeOut(Strikethrough_Btn->isChecked());
    // The preview keeps its family and size; only the four style flags are rewritten.
    Preview_Text->setFont(font);
}

bool FontSelectorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (IsEnter(event)) {
        if (watched == SizeCombo->lineEdit())
            CheckFontSize();
        else if (watched == StartChar)
            CheckStartCharEdit();
        else if (watched == EndChar)
            CheckEndCharEdit();
        // Enter in a watched box is consumed whether or not its check passed, so it never reaches
        // the default OK button.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<FontChoice> RunFontSelector(FontSelectorDialog& dialog)
{
    // Any result other than 1 yields nullopt.
    if (dialog.exec() != 1)
        return std::nullopt;
    // These are the boxes' raw texts; the size text has passed CheckFontSize, since OK closes only
    // after that check.
    return FontChoice{dialog.FaceCombo->currentText(), dialog.SizeCombo->currentText(), dialog.StartChar->text(),
                      dialog.EndChar->text(), dialog.StyleBits()};
}

} // namespace pw
