/*
 * Builds the Export Project dialog as a view over ExportProjectForm, which holds the dialog's
 * state. Each edit change is passed to the form, and the Export button's enabled state is read
 * back from the form's ExportProjectBtnEnabled. A show the application triggers itself asks the
 * form to prepare and puts the form's input path into the project edit. The browse buttons call
 * the replaceable chooser functions. Export hands the run to the form, whose completion callback
 * closes the dialog.
 */
#include "dialogs/ExportProjectDialog.h"

#include "model/Project.h"
#include "model/files/ProjectFileFormat.h"
#include "dialogs/DialogButtons.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace pw {

ExportProjectDialog::ExportProjectDialog(Project& project, QWidget* parent) : QDialog(parent), m_form(project)
{
    setObjectName(QStringLiteral("frmExportProject"));
    setWindowTitle(QStringLiteral("Export Project"));
    setMinimumWidth(480);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Each path row takes two grid rows: the caption spans both columns at row*2, and the edit and
    // its browse button sit at row*2+1. Row 1 therefore lands on grid rows 2 and 3.
    auto addPathRow = [&](int row, const QString& caption, const QString& editName, const QString& buttonName) {
        auto* label = new QLabel(caption, this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(editName);
        label->setBuddy(edit);
        auto* browse = new QToolButton(this);
        browse->setObjectName(buttonName);
        browse->setText(QStringLiteral("..."));
        grid->addWidget(label, row * 2, 0, 1, 2);
        grid->addWidget(edit, row * 2 + 1, 0);
        grid->addWidget(browse, row * 2 + 1, 1);
        return std::pair{edit, browse};
    };
    const auto [input, inputBrowse] = addPathRow(0, QStringLiteral("Select project to export:"),
                                                 QStringLiteral("InputPrjEdit"), QStringLiteral("InputPrjEditBtn"));
    const auto [output, outputBrowse] =
        addPathRow(1, QStringLiteral("Select destination folder:"), QStringLiteral("OutputFolderEditBtn"),
                   QStringLiteral("OutputFolderBtn"));
    m_input = input;
    m_output = output;
    // Column 0 holds the edits, so they take the spare width and the browse buttons keep their
    // natural size.
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid);
    layout->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_export = new QPushButton(QStringLiteral("Export Project"), this);
    m_export->setObjectName(QStringLiteral("ExportProjectBtn"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton* button : {m_export, m_cancel}) {
        // SetDefaultButton, called at the end of the constructor, turns auto-default back on for
        // every push button and makes Export the default.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    ChooseProjectFile = [this](const QString& current) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Select project to export:"), current,
                                            QStringLiteral("Project files (*") + kProjectFileExt + u')');
    };
    ChooseFolder = [this](const QString& current) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Browse for folder"), current);
    };

    connect(m_input, &QLineEdit::textChanged, this, &ExportProjectDialog::SetInputProject);
    connect(m_output, &QLineEdit::textChanged, this, &ExportProjectDialog::SetOutputFolder);
    connect(inputBrowse, &QToolButton::clicked, this, &ExportProjectDialog::InputPrjEditClickBtn);
    connect(outputBrowse, &QToolButton::clicked, this, &ExportProjectDialog::OutputFolderEditBtnClickBtn);
    connect(m_export, &QPushButton::clicked, this, &ExportProjectDialog::RunExport);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Export starts disabled; every textChanged of the two edits, including the one FormShow
    // causes, sets it again from the form.
    m_export->setEnabled(false);
    SetDefaultButton(*this, *m_export);
}

void ExportProjectDialog::showEvent(QShowEvent* event)
{
    // Only a show the application itself triggers reloads the form; a show the window system
    // sends, such as restoring from minimised, keeps what the user typed.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void ExportProjectDialog::FormShow()
{
    m_form.FormShow();
    m_input->setText(m_form.InputPrjEdit);
    // Setting the text also fires textChanged, so the form gets the path again through
    // SetInputProject. end(false) puts the caret at the end without selecting.
    m_input->end(false);
    m_export->setEnabled(m_form.ExportProjectBtnEnabled);
}

void ExportProjectDialog::SetInputProject(const QString& text)
{
    m_form.SetInputProject(text);
    m_export->setEnabled(m_form.ExportProjectBtnEnabled);
}

void ExportProjectDialog::SetOutputFolder(const QString& text)
{
    m_form.SetOutputFolder(text);
    m_export->setEnabled(m_form.ExportProjectBtnEnabled);
}

void ExportProjectDialog::InputPrjEditClickBtn()
{
    // The chooser opens in the folder of the current entry; for "C:/p/a.pnwrt" that is "C:/p".
    const QString current = QFileInfo(m_input->text()).absolutePath();
    const QString chosen = ChooseProjectFile(current);
    // An empty result means the chooser was cancelled, and the edit keeps its text.
    if (!chosen.isEmpty())
        m_input->setText(chosen);
}

void ExportProjectDialog::OutputFolderEditBtnClickBtn()
{
    const QString chosen = ChooseFolder(m_output->text());
    if (!chosen.isEmpty())
        m_output->setText(chosen);
}

void ExportProjectDialog::RunExport()
{
    // The pressed button is drawn released before the copying starts.
    QApplication::processEvents();
    // The form reports a result when it finishes: mrOk closes the dialog as accepted, and any
    // other value closes it as rejected.
    m_form.RunExport([this](int result) { done(result == mrOk ? QDialog::Accepted : QDialog::Rejected); });
}

} // namespace pw
