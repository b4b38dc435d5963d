/*
 * Builds the New Project dialog as a view over NewProjectForm, which owns the name, OK's enabled
 * state and the final check. Typing passes the text to the form, and showForm copies the form's
 * name and OkEnabled back to the widgets. OK calls the form's Accept and closes only on mrOk or
 * mrCancel; any other result keeps the dialog open. Browse offers a save dialog that starts in the
 * stored initial folder, and reject always finishes with mrCancel.
 */
#include "dialogs/NewProjectDialog.h"

#include "dialogs/DialogButtons.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace pw {

namespace {

const QString kProgramName = QStringLiteral("Panelwright");

} // namespace

NewProjectDialog::NewProjectDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewProject"));
    setWindowTitle(QStringLiteral("New Project"));

    auto* layout = new QVBoxLayout(this);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel"));
    auto* panelLayout = new QVBoxLayout(m_panel);
    // With no margins, the notes and the name row line up with the OK row below.
    panelLayout->setContentsMargins(0, 0, 0, 0);
    for (const char* note : {"Due to compiler requirements:",
                             "   -  Project names can not start with spaces, numbers or punctuation marks.",
                             "   -  Project names can not contain punctuation marks. (.  ,  /  *  -  + ...)",
                             "   -  Project names can not contain spaces. (use underscore instead)"})
        panelLayout->addWidget(new QLabel(QString::fromLatin1(note), m_panel));

    auto* nameLabel = new QLabel(QStringLiteral("Project File Name"), m_panel);
    m_fileName = new QLineEdit(m_panel);
    m_fileName->setObjectName(QStringLiteral("FileNameEdit"));
    m_fileName->setPlaceholderText(QStringLiteral("Click button to choose project file folder and name"));
    // Wide enough for about 60 average characters, so a typical full path fits without scrolling.
    m_fileName->setMinimumWidth(m_fileName->fontMetrics().averageCharWidth() * 60);
    nameLabel->setBuddy(m_fileName);
    m_browse = new QToolButton(m_panel);
    m_browse->setObjectName(QStringLiteral("FileNameEditButton"));
    m_browse->setText(QStringLiteral("..."));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_fileName, 1);
    nameRow->addWidget(m_browse);
    panelLayout->addWidget(nameLabel);
    panelLayout->addLayout(nameRow);
    layout->addWidget(m_panel);

    const OkCancelButtons buttons = AddOkCancelRow(this, layout, QStringLiteral("Ok_Btn"));
    m_ok = buttons.ok;

    connect(m_fileName, &QLineEdit::textChanged, this, &NewProjectDialog::FileNameTyped);
    // Return in the name acts as OK: the default button takes it while OK can be pressed, and
    // before that OK's check says what is missing.
    connect(m_fileName, &QLineEdit::returnPressed, this, [this] {
        if (!m_ok->isEnabled())
            onOk();
    });
    connect(m_browse, &QToolButton::clicked, this, &NewProjectDialog::Browse);
    connect(m_ok, &QPushButton::clicked, this, &NewProjectDialog::onOk);
    connect(buttons.cancel, &QPushButton::clicked, this, &NewProjectDialog::reject);

    SetDefaultButton(*this, *m_ok);
    // Taken before showForm so that the first browse starts in the Projects folder. showForm then
    // brings the edit and OK in line with the form before the first show.
    m_initialFolder = NewProjectForm::ProjectsFolder();
    showForm();
}

QString NewProjectDialog::FileName() const
{
    return m_fileName->text();
}

void NewProjectDialog::showEvent(QShowEvent* event)
{
    // The base class shows the dialog first; focus is then given to the name edit only on a show
    // the application triggers.
    QDialog::showEvent(event);
    // The name is the one thing to type (its placeholder still shows while it is empty).
    if (!event->spontaneous())
        m_fileName->setFocus();
}

void NewProjectDialog::FileNameTyped(const QString& text)
{
    m_form.FileNameTyped(text);
    showForm();
}

void NewProjectDialog::showForm()
{
    // Only a differing name is set. setText fires textChanged, which calls FileNameTyped and then
    // showForm again; with equal texts that second pass stops here, and the caret is not moved
    // while typing.
    if (m_fileName->text() != m_form.FileName)
        m_fileName->setText(m_form.FileName);
    m_ok->setEnabled(m_form.OkEnabled);
}

void NewProjectDialog::onOk()
{
    const int result = m_form.Accept();
    showForm();
    // Any other result leaves the dialog open, showing whatever the form changed during Accept.
    if (result == mrOk || result == mrCancel)
        done(result);
}

void NewProjectDialog::Browse()
{
    QFileDialog dialog(this, QStringLiteral("New Project Location"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // When the typed name has no suffix, the file dialog appends ".pnwrt".
    dialog.setDefaultSuffix(QStringLiteral("pnwrt"));
    dialog.setNameFilter(kProgramName + QStringLiteral(" Project (*") + QStringLiteral(".pnwrt") + u')');
    // OK asks before an existing project is overwritten; the file dialog need not ask too.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString current = m_fileName->text();
    // An absolute path reopens the dialog on that file. A bare name or a relative path starts in
    // the initial folder instead.
    if (!current.isEmpty() && QFileInfo(current).isAbsolute())
        dialog.selectFile(current);
    else
        dialog.setDirectory(m_initialFolder);
    // The list is checked before its first entry is taken, so an accepted dialog with no selection
    // changes nothing.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_fileName->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

void NewProjectDialog::reject()
{
    // Cancel, Escape and the close box all end here, so exec() returns mrCancel rather than
    // QDialog::Rejected.
    done(mrCancel);
}

} // namespace pw
