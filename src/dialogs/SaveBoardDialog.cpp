#include "dialogs/SaveBoardDialog.h"

#include "dialogs/DialogButtons.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace pw {

namespace {

constexpr int kOverwriteResult = 10;

} // namespace

SaveBoardDialog::SaveBoardDialog(const QStringList& listedBoards, QWidget* parent)
    : QDialog(parent), m_form(listedBoards)
{
    setObjectName(QStringLiteral("frmSaveBoard"));
    setWindowTitle(QStringLiteral("Save Board As"));

    auto* layout = new QVBoxLayout(this);
    for (const char* note : {"   -  Board names can not contain spaces or punctuation marks.",
                             "   -  Board names can not start with spaces, numbers", "or punctuation marks"})
        layout->addWidget(new QLabel(QString::fromLatin1(note), this));

    auto* nameLabel = new QLabel(QStringLiteral("Board Name"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("BoardNameAdvEdit"));
    m_name->setPlaceholderText(QStringLiteral("Enter Board Name"));
    nameLabel->setBuddy(m_name);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name, 1);
    layout->addLayout(nameRow);

    const OkCancelButtons buttons = AddOkCancelRow(this, layout, QStringLiteral("OkBtn"));
    m_ok = buttons.ok;

    connect(m_name, &QLineEdit::textEdited, this, &SaveBoardDialog::NameTyped);
    connect(m_ok, &QPushButton::clicked, this, &SaveBoardDialog::onOk);
    connect(buttons.cancel, &QPushButton::clicked, this, &SaveBoardDialog::reject);

    // Enter in the name acts as OK, but only while OK can be pressed: OK is the default button.
    SetDefaultButton(*this, *m_ok);
    m_form.Reset();
    showForm();
}

QString SaveBoardDialog::BoardName() const
{
    return m_name->text();
}

void SaveBoardDialog::SetBoardName(const QString& name)
{
    NameTyped(name);
    m_name->setText(m_form.Name);
    m_name->end(false);
}

void SaveBoardDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        m_form.Recheck();
        showForm();
    }
    QDialog::showEvent(event);
}

void SaveBoardDialog::NameTyped(const QString& text)
{
    const QString kept = m_form.HandledName;
    m_form.NameTyped(text);
    undoInvalidName(text, kept);
    if (m_name->text() != m_form.Name) {
        // The form undid the keystroke: the caret goes where it says.
        m_name->setText(m_form.Name);
        m_name->setCursorPosition(m_form.CaretPosition);
    }
    showForm();
}

// SaveBoardForm's undo passes its own PreviousName by reference into the change it makes, so the
// change overwrites the name it is undoing to and the invalid text stays. Until the form keeps a
// copy, the undo is finished here: back to the name handled before, caret at its end.
void SaveBoardDialog::undoInvalidName(const QString& typed, const QString& kept)
{
    const bool undoMissed = m_form.Name == typed && typed != kept && !typed.isEmpty() && !IsBoardIdentifier(typed);
    if (!undoMissed)
        return;
    m_form.Name = kept;
    m_form.HandledName = kept;
    m_form.PreviousName = typed;
    m_form.CaretPosition = static_cast<int>(kept.size());
    m_form.Recheck(); // checks the name kept again: OK's state and caption
}

void SaveBoardDialog::showForm()
{
    if (m_name->text() != m_form.Name)
        m_name->setText(m_form.Name);
    m_ok->setEnabled(m_form.OkEnabled);
    m_ok->setText(m_form.OkCaption);
}

void SaveBoardDialog::onOk()
{
    done(m_form.Result());
}

void SaveBoardDialog::reject()
{
    done(mrCancel);
}

int RunSaveBoardDialog(QWidget* parent, const QStringList& listedBoards, QString& boardName)
{
    SaveBoardDialog dialog(listedBoards, parent);
    if (!boardName.isEmpty())
        dialog.SetBoardName(boardName);
    const int result = dialog.exec();
    boardName = dialog.BoardName();
    return result == mrCancel || result == kOverwriteResult || result == mrOk ? result : mrCancel;
}

} // namespace pw
