/*
 * Builds the Import Project dialog, which converts an older project file where it lies and, when a
 * different destination folder is given, copies the converted project there. Each edit's
 * textChanged recomputes its own validity flag, and UpdateExpPrjBtn enables Import only while both
 * flags hold. The browse buttons use the project's file dialogs and write native separators into
 * the edits. RunImport converts those back, runs the importer and the copy, reports the outcome in
 * a message box and closes the dialog as accepted or rejected.
 */
#include "dialogs/ImportProjectDialog.h"

#include "model/files/CopyFolder.h"
#include "model/Project.h"
#include "model/files/ProjectFileFormat.h"
#include "model/files/ProjectImporter.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace pw {

namespace {

// An edit with a "..." button beside it.
QHBoxLayout* EditWithButton(QWidget* parent, QLineEdit* edit, QToolButton*& button, const QString& buttonName)
{
    // The new button goes back to the caller through the reference so its click can be connected.
    // The edit gets stretch 1 and takes the row's spare width.
    auto* row = new QHBoxLayout;
    button = new QToolButton(parent);
    button->setObjectName(buttonName);
    button->setText(QStringLiteral("..."));
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
}

} // namespace

ImportProjectDialog::ImportProjectDialog(Project& project, QWidget* parent) : QDialog(parent), m_project(project)
{
    setObjectName(QStringLiteral("frmImportProject"));
    setWindowTitle(QStringLiteral("Import Project"));
    auto* layout = new QVBoxLayout(this);

    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("InputPrjEdit"));
    auto* inputLabel = new QLabel(QStringLiteral("Select project to import:"), this);
    inputLabel->setBuddy(m_input);
    QToolButton* inputButton = nullptr;
    layout->addWidget(inputLabel);
    layout->addLayout(EditWithButton(this, m_input, inputButton, QStringLiteral("InputPrjEditBtn")));

    m_output = new QLineEdit(this);
    m_output->setObjectName(QStringLiteral("OutputFolderEditBtn"));
    auto* outputLabel = new QLabel(QStringLiteral("Select destination folder:"), this);
    outputLabel->setBuddy(m_output);
    QToolButton* outputButton = nullptr;
    layout->addWidget(outputLabel);
    layout->addLayout(EditWithButton(this, m_output, outputButton, QStringLiteral("OutputFolderBtn")));

    layout->addSpacing(8);
    // Each note line becomes its own bold label, so the line break between the two lines is fixed
    // rather than left to word wrap.
    for (const char* note : {"Note: Import Project works only on Panelwright projects (.pnwrt) created by",
                             "Panelwright Tool versions 1.80 and earlier."}) {
        auto* label = new QLabel(QString::fromLatin1(note), this);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        layout->addWidget(label);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_import = new QPushButton(QStringLiteral("Import Project"), this);
    m_import->setObjectName(QStringLiteral("ImportProjectBtn"));
    // Import is the default button from the start, so Return presses it whenever it is enabled.
    m_import->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(m_import);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_input, &QLineEdit::textChanged, this, &ImportProjectDialog::InputProjectEdited);
    connect(m_output, &QLineEdit::textChanged, this, &ImportProjectDialog::OutputFolderEdited);
    connect(inputButton, &QToolButton::clicked, this, &ImportProjectDialog::ChooseInputProject);
    connect(outputButton, &QToolButton::clicked, this, &ImportProjectDialog::OutputFolderEditBtnClickBtn);
    connect(m_import, &QPushButton::clicked, this, &ImportProjectDialog::RunImport);
    connect(cancel, &QPushButton::clicked, this, &ImportProjectDialog::reject); // Escape too
    // The width is fixed at 460 pixels and the height comes from the layout's hint.
    resize(460, sizeHint().height());
    // Both validity flags start false, so Import starts disabled.
    UpdateExpPrjBtn();
}

void ImportProjectDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        m_import->setEnabled(false);
    // The button's state is derived from the two flags on every show, so it matches the edits'
    // current texts.
    UpdateExpPrjBtn();
    QDialog::showEvent(event);
}

void ImportProjectDialog::InputProjectEdited()
{
    const QFileInfo file(m_input->text());
    // Valid only for an existing regular file whose text ends with the project extension. endsWith
    // is case-sensitive here, and a directory whose name ends with the extension fails isFile.
    m_inputValid = !m_input->text().isEmpty() && file.isFile() && m_input->text().endsWith(kProjectFileExt);
    UpdateExpPrjBtn();
}

void ImportProjectDialog::OutputFolderEdited()
{
    // The destination must be an existing directory; a path naming a file fails.
    m_outputValid = !m_output->text().isEmpty() && QFileInfo(m_output->text()).isDir();
    UpdateExpPrjBtn();
}

void ImportProjectDialog::UpdateExpPrjBtn()
{
    m_import->setEnabled(m_inputValid && m_outputValid);
}

void ImportProjectDialog::ChooseInputProject()
{
    const QString file = m_project.fileDialogs().GetOpenFileName(ProjectFileDialogs::Kind::Project,
                                                                 QFileInfo(m_input->text()).absolutePath());
    if (!file.isEmpty())
        m_input->setText(QDir::toNativeSeparators(file));
}

void ImportProjectDialog::OutputFolderEditBtnClickBtn()
{
    const QString folder = m_project.fileDialogs().GetFolder(m_output->text());
    if (!folder.isEmpty())
        m_output->setText(QDir::toNativeSeparators(folder));
}

void ImportProjectDialog::RunImport()
{
    // The edits show native separators; the file APIs and the importer get forward slashes.
    const QString file = QDir::fromNativeSeparators(m_input->text());
    const QString folder = QDir::fromNativeSeparators(m_output->text());
    const QString name = QFileInfo(file).fileName();
    ProjectImporter& importer = m_project.files().importer();
    // The project is converted where it lies; a destination of its own then gets the converted
    // project with its code folder.
    // The imported project is not opened here: the project open in the window keeps its own
    // imported flag (the generator reads it for that project's next run).
    const bool openProjectImported = m_project.ProjectWasImported();
    // The converter returns zero on success. It works on m_project, which is why the imported flag
    // saved just before is written back right after.
    bool done = importer.ConvertXmlProjectFile(m_project, file) == 0;
    m_project.SetProjectWasImported(openProjectImported);
    // The paths are compared in canonical form, so two spellings of the project's own folder count
    // as the same place and no copy is made.
    const bool elsewhere = QFileInfo(folder).canonicalFilePath() != QFileInfo(file).absoluteDir().canonicalPath();
    QStringList skippedLinks;
    // Links the copy could not take are collected and named in the success message.
    if (done && elsewhere)
        done = m_project.files().CopyProjectToFolder(file, folder, &skippedLinks) == 0;
    if (!done) {
        dmDialogs().ShowErrorDialog(
            QStringLiteral("Importing project error."), QStringLiteral("Error occurred while importing the project."),
            QStringLiteral("Error occurred while importing the project ") + u'"' + name + QStringLiteral("\"."));
        // After the error box, a failed conversion or copy closes the dialog as rejected.
        reject();
        return;
    }
    dmDialogs().ShowInfoDialog(QStringLiteral("Project successfully imported!"),
                               QStringLiteral("You have successfully imported the project. All files from the project "
                                              "are now copied to ") +
                                   u'"' + QDir::toNativeSeparators(folder) + u'"' + SkippedLinksParagraph(skippedLinks),
                               QString());
    // The dialog closes as accepted only after the success box has been dismissed.
    accept();
}

} // namespace pw
