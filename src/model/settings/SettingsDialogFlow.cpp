// Showing, OK and Cancel of the project settings, Save Board As, and the boards of project files.
#include "model/settings/SettingsController.h"

#include "model/Project.h"
#include "model/objects/DisplayContext.h"
#include "model/settings/CarriedCode.h"

#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace pw {

namespace {

const QString kQuote = QStringLiteral("\"");

// Formats a size in the order given, e.g. width 320 and height 240 give "320x240"; swapping the
// arguments gives the other orientation.
QString SizeText(int width, int height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

// Returns the file's folder with a trailing slash so a name can be appended directly; an empty
// file name gives an empty string, so paths built from an unsaved project have no folder.
QString FolderOf(const QString& file)
{
    return file.isEmpty() ? QString() : QFileInfo(file).path() + u'/';
}

} // namespace

// ----- showing and the snapshot ------------------------------------------------------------------

void SettingsController::Shown()
{
    // BeginEditing runs first so every change made while filling the dialog lands in the copy, not
    // in the own target; a repeated call while already editing keeps the first snapshot.
    BeginEditing();
    ShowChoices();
    // Only on the Custom board are controller and size the user's to choose, so only then are the
    // stored values matched against the offered lists; a stored value that is not offered is
    // cleared rather than kept.
    if (m_target->Board == kCustomBoard) {
        if (m_dialog.ControllerItems.contains(m_target->Controller))
            SetComboText(SettingsField::Controller, m_target->Controller);
        else
            m_target->ShownController.clear();
        // A zero width or height means no size is stored, and the first listed size is selected
        // instead.
        if (m_target->DisplayWidth != 0 && m_target->DisplayHeight != 0) {
            // The display fields follow the current screen's orientation; the list holds the
            // landscape form, so a portrait screen is looked up the other way round.
            const QString landscape = SizeText(m_target->DisplayWidth, m_target->DisplayHeight);
            const QString portrait = SizeText(m_target->DisplayHeight, m_target->DisplayWidth);
            // The stored order is tried before the swapped one, e.g. width 240 and height 320 try
            // "240x320" first, then "320x240".
            if (m_dialog.SizeItems.contains(landscape))
                SetComboText(SettingsField::DisplaySize, landscape);
            else if (m_dialog.SizeItems.contains(portrait))
                SetComboText(SettingsField::DisplaySize, portrait);
            else
                m_target->DisplaySize.clear();
        } else {
            SelectComboIndex(SettingsField::DisplaySize, 0);
        }
    }
    // Reset after the fields are filled, so filling them does not count as a change to the board
    // definition.
    m_dialog.BoardModified = false;
}

// Nothing is taken again while the target already points at the copy. Otherwise the snapshot
// records the own target, the dialog model, the warn switch and the previous language, which
// Cancel and Closed restore, and edits are redirected to a fresh copy of the own target.
void SettingsController::BeginEditing()
{
    if (m_target == &m_copy)
        return;
    m_snapshot = {m_ownTarget, m_dialog, s.WarnOnOutsideChanges, m_previousLanguage};
    m_copy = m_ownTarget;
    m_target = &m_copy;
}

void SettingsController::EndEditing()
{
    // Points the target back at the own target without copying the edits; HandOverCopy copies them
    // first, while Cancel and Closed drop them.
    m_target = &m_ownTarget;
}

void SettingsController::TargetChosen()
{
    HandOverOwnTarget();
}

void SettingsController::HandOverCopy()
{
    // Does nothing unless editing; the copy becomes the own target and, when there is a project,
    // the project's target.
    if (m_target != &m_copy)
        return;
    EndEditing();
    m_ownTarget = m_copy;
    if (m_project) {
        m_project->SetTarget(m_ownTarget);
        m_project->SetPreviousLanguage(m_previousLanguage);
    }
    // The commands that follow the storage of the resources see it only now.
    if (m_target->Resources.External != m_snapshot.target.Resources.External)
        emit externalResourcesSwitched(m_target->Resources.External);
}

void SettingsController::Closed()
{
    // A dialog closed neither by OK nor by Cancel leaves the project's target as it was.
    if (m_target == &m_copy)
        m_previousLanguage = m_snapshot.PreviousLanguage;
    // Runs after the language is restored; when not editing, Closed only clears the board flag.
    EndEditing();
    m_dialog.BoardModified = false;
}

int SettingsController::Cancel()
{
    // The edited values are kept so that the restored ones can be compared with them and only what
    // differs is signalled.
    const TargetConfig left = *m_target;

    // The copy is dropped: the target is the project's as it was before the dialog was shown, and
    // the dialog's model comes back with it. Nothing is replayed through the change handlers.
    EndEditing();
    // The dialog model comes back whole from the snapshot, lists and pointers included; its board
    // pointer is then looked up again.
    m_dialog = m_snapshot.dialog;
    s.WarnOnOutsideChanges = m_snapshot.WarnOnOutsideChanges;
    m_previousLanguage = m_snapshot.PreviousLanguage;

    // Save As may have reloaded the boards since: point at the boards now loaded.
    m_dialog.CurrentBoard = FindBoard(m_target->Board);
    // The medium is cleared and chosen again only if the restored target names one that the board
    // lists, matched case-insensitively; an empty medium name never matches.
    m_dialog.SelectedExtMem = nullptr;
    if (m_dialog.CurrentBoard) {
        // The board's code boxes are switched to the restored language so they show that
        // language's code.
        m_dialog.CurrentBoard->McuInit.SetCompiler(m_target->Language);
        m_dialog.CurrentBoard->AdcInit.SetCompiler(m_target->Language);
        for (const auto& medium : m_dialog.CurrentBoard->ExtMems)
            if (!m_target->Resources.Medium.isEmpty() &&
                medium->Name.compare(m_target->Resources.Medium, Qt::CaseInsensitive) == 0) {
                SelectExtMem(medium.get());
                break;
            }
    }

    // What lives outside the store follows the restored values.
    if (m_target->Language != left.Language && m_target->Language >= 1 && m_target->Language <= 3)
        emit codeLanguageChanged(m_target->Language);
    if (m_target->ShownController != left.ShownController) {
        // The designer colours depend on the shown controller, so they are recomputed only when it
        // differs.
        const DisplayColors colors = DrawColors(m_target->ShownController);
        emit designerColoursChanged(colors.Draw, colors.Clear);
    }
    if (m_target->DisplayWidth != left.DisplayWidth || m_target->DisplayHeight != left.DisplayHeight)
        ShowDisplaySizeOnScreen();
    if (m_target->Resources.External != left.Resources.External) {
        if (m_target->Resources.External)
            emit externalResourcesSwitched(true);
        else
            emit externalResourcesSwitched(false);
    }

    emit screenRepaintNeeded();
    // EndEditing already ran, so Closed finds no copy and leaves the restored language as it is.
    Closed();
    return mrCancel;
}

// ----- OK ----------------------------------------------------------------------------------------

int SettingsController::Accept()
{
    // Accept returns 0 to keep the dialog open and mrOk once the settings are taken.
    if (m_dialog.BoardModified) {
        const QString crlf = QStringLiteral("\r\n");
        QString detail;
        if (m_dialog.CurrentBoard) {
            detail = QStringLiteral("It is advisable (Recommended) to save changes made to board definitions for "
                                    "future reference.") +
                     crlf + crlf + QStringLiteral("If you choose ") + kQuote + QStringLiteral("No") + kQuote +
                     QStringLiteral(" Panelwright will not save changes made to ") + m_target->Board +
                     QStringLiteral(" board definition; the project keeps the new settings.") + crlf + crlf +
                     QStringLiteral("Choosing ") + kQuote + QStringLiteral("Yes") + kQuote +
                     QStringLiteral(" will also save them as a board definition under a new name (which you choose).");
        } else {
            // No keeps every setting in the project; only the board definition file is not written.
            detail = QStringLiteral("If you choose ") + kQuote + QStringLiteral("No") + kQuote +
                     QStringLiteral(" the project keeps the new settings, but no board definition is saved.") + crlf +
                     crlf + QStringLiteral("Choosing ") + kQuote + QStringLiteral("Yes") + kQuote +
                     QStringLiteral(" will also save them as a board definition under a new name (Recommended).");
        }
        const int answer = dmDialogs().ShowConfirmDialog(QStringLiteral("Changes to board definitions detected."),
                                                         QStringLiteral("Do you want to save changes?"), detail);
        // Any answer other than Yes or No leaves the flag set, but the settings are still accepted
        // below and Closed clears it.
        if (answer == mrYes) {
            // The settings are accepted only once the board is safely saved; otherwise the
            // dialog stays open with the question still pending.
            if (!SaveBoardAs())
                return 0;
            m_dialog.BoardModified = false;
        } else if (answer == mrNo) {
            m_dialog.BoardModified = false;
        }
    }

    // The project's target from before the hand-over is kept so names can be settled against it;
    // without a project a default-constructed target is used.
    const TargetConfig before = m_project ? m_project->target() : TargetConfig();
    HandOverCopy();
    emit projectModified();
    // Names the new compiler cannot declare are renamed now, as an opening would rename them.
    if (m_project)
        m_project->SettleNamesForCompiler(before);

    const QString projectFile = ProjectFileName();
    const QString projectName = QFileInfo(projectFile).completeBaseName();
    // Example: project "/p/Demo.pnwrt" with compiler "C1" gives "/p/Demo_Code/C1/"; with no
    // project file the result is "_Code/C1/".
    const QString outputFolder =
        FolderOf(projectFile) + projectName + QStringLiteral("_Code/") + m_target->Compiler + u'/';
    // LanguageWhenShown 0 means no language was recorded; clearing it here also makes the test
    // further down see a change whenever the language is non-zero.
    if (m_dialog.LanguageWhenShown != 0 && m_dialog.LanguageWhenShown != m_target->Language) {
        m_dialog.LanguageWhenShown = 0;
        // The events file is named after the project with "_events_code" and the language's source
        // extension; the signal fires only for a saved project whose events file exists.
        const QString eventsFile =
            outputFolder + projectName + QStringLiteral("_events_code") + SourceExtensionOf(m_target->Language);
        if (!projectFile.isEmpty() && QFileInfo(eventsFile).isFile())
            emit eventsCodeLanguageChanged();
    }
    if (m_dialog.ArchitectureWhenShown != m_target->Architecture || m_dialog.LanguageWhenShown != m_target->Language) {
        emit outputFolderChanged(outputFolder);
        emit generatedFilesChanged();
    }
    // The resource file is signalled on every accepted OK; editing already ended in HandOverCopy,
    // so Closed only clears the board flag.
    emit resourceFileChanged();
    Closed();
    return mrOk;
}

// ----- Save Board As -----------------------------------------------------------------------------

bool SettingsController::SaveBoardAs()
{
    // Loops until a name is saved or given up: a clash with a system board returns to the name
    // dialog, while Cancel, declining the overwrite or a file error return false, and true comes
    // only after saving and reloading.
    for (;;) {
        // The name dialog starts from the last name saved; a name is remembered only after a
        // successful save.
        QString name = SaveDialogBoardName;
        if (m_requests->ShowSaveBoardDialog(name) == mrCancel)
            return false;
        try {
            const QString fileName = name + QStringLiteral(".xml");
            const QString target = UserBoardFilePath(name);
            // A board of that name may come from either folder, at any depth; a shipped one is
            // never replaced (nor hidden behind a user file of its name).
            QStringList existing;
            for (const QString& folder : {UserBoardDefsDir(), ProgramBoardDefsDir()})
                FindFilesRecursive(existing, folder, fileName);
            if (!existing.isEmpty()) {
                const int answer = dmDialogs().ShowConfirmDialog(
                    QStringLiteral("Override board definition?"),
                    name + QStringLiteral(" board definition already exists. Do you want to override it?"),
                    QStringLiteral("If you choose ") + kQuote + QStringLiteral("Yes") + kQuote +
                        QStringLiteral(" you will lose information you had in old board definition file"));
                if (answer != mrYes)
                    return false;
                // One match whose board type reads SYSTEM, in any case, blocks the overwrite even
                // if a user file of that name exists as well.
                bool system = false;
                for (const QString& file : existing)
                    system = system || ReadBoardType(file).compare(QLatin1String("SYSTEM"), Qt::CaseInsensitive) == 0;
                if (system) {
                    const QString lfcr = QStringLiteral("\n\r");
                    dmDialogs().ShowErrorDialog(
                        QStringLiteral("Cannot override system board definition file"),
                        QStringLiteral("Please choose another name for your board definition file."),
                        QStringLiteral("System board definition files are default settings for Tessel development "
                                       "boards and various hardware.") +
                            lfcr +
                            QStringLiteral("It is best not to change them since they will be subject of future "
                                           "(possible) updates.") +
                            lfcr +
                            QStringLiteral("User created board definition files will not be changed automatically "
                                           "by Panelwright."));
                    continue;
                }
            }
            // The file goes to the user folder; the boards are then reloaded, which is why Cancel
            // looks its board up again, and the new board is selected by name.
            SaveBoardDefinition(target);
            SaveDialogBoardName = name;
            LoadBoards(true);
            SelectComboItem(SettingsField::Board, name);
            return true;
        } catch (const FileError&) {
            dmDialogs().MessageBox(QStringLiteral("Error occurred during saving board"), MsgIcon::Error,
                                   MsgButtons::Ok);
            return false;
        }
    }
}

// The root element is named after the file's base name, so that name must be usable as an element;
// kind is the target's current language and decides which lines the unselected media write.
void SettingsController::SaveBoardDefinition(const QString& path) const
{
    const QString rootName = QFileInfo(path).completeBaseName();
    if (!IsSafeBoardName(rootName))
        throw FileError(QStringLiteral("\"%1\" cannot be used as a board name.").arg(rootName));
    const int kind = m_target->Language;

    QDomDocument doc;
    doc.appendChild(
        doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(rootName);
    doc.appendChild(root);
    // Appends a child element, with a text node only for non-empty text, and returns it so nested
    // groups can be filled.
    auto add = [&doc](QDomElement parent, const QString& name, const QString& text) {
        QDomElement element = doc.createElement(name);
        if (!text.isEmpty())
            element.appendChild(doc.createTextNode(text));
        parent.appendChild(element);
        return element;
    };
    auto checkedName = [](const QString& name) {
        // Captions come from board files and projects; only names XML can hold become elements.
        if (!IsValidXmlName(name))
            throw FileError(QStringLiteral("\"%1\" cannot be stored in a board definition.").arg(name));
        return name;
    };

    // Elements are written in the order of these calls; USER marks the file so that the SYSTEM
    // check in SaveBoardAs does not block overwriting it later.
    add(root, QStringLiteral("BOARD_TYPE"), QStringLiteral("USER"));
    add(root, QStringLiteral("CONTROLLER"), m_target->Controller);
    add(root, QStringLiteral("SIZE"), m_target->DisplaySize);
    add(root, QStringLiteral("ARHITECTURE"), ArchitectureWord(m_target->Architecture));
    add(root, QStringLiteral("DEFAULT_DEVICE"), m_target->Device);
    add(root, QStringLiteral("DEFAULT_CLOCK"), m_target->Clock);
    QDomElement glcd = add(root, QStringLiteral("GLCD_MODULE_CONNECTIONS"), {});
    for (const DisplayPin& pin : m_target->DisplayPins)
        add(glcd, checkedName(pin.Name), pin.Pin);
    QDomElement touch = add(root, QStringLiteral("TOUCH_PANEL_MODULE_CONNECTIONS"), {});
    const TouchPanelConfig& tp = m_target->TouchPanel;
    add(touch, QStringLiteral("DRIVEA"), tp.DriveA.Pin);
    add(touch, QStringLiteral("DRIVEB"), tp.DriveB.Pin);
    // The two direction pins are written for every architecture except ARM_ST.
    if (m_target->Architecture != _arARM_ST) {
        add(touch, QStringLiteral("DRIVEA_DIRECTION"), tp.DriveADirection.Pin);
        add(touch, QStringLiteral("DRIVEB_DIRECTION"), tp.DriveBDirection.Pin);
    }
    // The code boxes carry what the user wrote in the project's other languages: the board keeps it
    // in those languages, so that choosing the board gives each language what the user wrote in it.
    std::array<TargetConfig, 3> bases;
    // bases[i] is the target with language i+1 filled from the board's and medium's code, the
    // reference that language's box lines are derived against.
    for (int language = 1; language <= 3; ++language) {
        TargetConfig other = *m_target;
        other.Language = language;
        bases[size_t(language - 1)] = WithBoardCode(other, m_dialog.CurrentBoard, m_dialog.SelectedExtMem);
    }
    // For each of the three languages CodeBoxLinesIn derives lines from the shown box, written in
    // kind, and that language's base; a language with no result gets no block.
    const auto writeBox = [&](QDomElement element, CodeBlock block) {
        const QStringList& box = CodeBlockLines(*m_target, block);
        for (int language = 1; language <= 3; ++language)
            if (const auto lines =
                    CodeBoxLinesIn(box, kind, language, CodeBlockLines(bases[size_t(language - 1)], block)))
                WriteCodeBlock(element, *lines, language);
    };
    add(root, QStringLiteral("READ_X_CH_NO"), m_target->TouchPanel.ReadXChannel);
    add(root, QStringLiteral("READ_Y_CH_NO"), m_target->TouchPanel.ReadYChannel);
    writeBox(add(root, QStringLiteral("ADC_INIT"), {}), CodeBlock::AdcInit);
    add(root, QStringLiteral("ADC_THRESHOLD"), m_target->TouchPanel.Threshold);
    add(root, QStringLiteral("X_MIN"), m_target->TouchPanel.Calibration.XMin);
    add(root, QStringLiteral("X_MAX"), m_target->TouchPanel.Calibration.XMax);
    add(root, QStringLiteral("Y_MIN"), m_target->TouchPanel.Calibration.YMin);
    add(root, QStringLiteral("Y_MAX"), m_target->TouchPanel.Calibration.YMax);
    writeBox(add(root, QStringLiteral("MCU_INIT"), {}), CodeBlock::McuInit);
    QDomElement extMem = add(root, QStringLiteral("EXT_MEM"), {});
    if (m_dialog.CurrentBoard) {
        for (const auto& medium : m_dialog.CurrentBoard->ExtMems) {
            // Media names are upper-cased to form element names, so two media differing only in
            // case write into the same element and the same blocks.
            const QString name = checkedName(medium->Name.toUpper());
            QDomElement element = extMem.firstChildElement(name);
            if (element.isNull())
                element = add(extMem, name, {});
            // Only the selected medium takes its code from the dialog's boxes; every other medium
            // keeps the board's own code, in the current language only.
            const bool chosen = medium.get() == m_dialog.SelectedExtMem;
            if (chosen)
                element.setAttribute(QStringLiteral("SELECTED"), QStringLiteral("TRUE"));
            auto block = [&](const char* blockName) {
                QDomElement found = element.firstChildElement(QLatin1String(blockName));
                return found.isNull() ? add(element, QLatin1String(blockName), {}) : found;
            };
            if (chosen) {
                writeBox(block("DECL"), CodeBlock::Declarations);
                writeBox(block("INIT"), CodeBlock::MediumInit);
                writeBox(block("READ"), CodeBlock::MediumRead);
            } else {
                WriteCodeBlock(block("DECL"), medium->Decl.Lines(kind), kind);
                WriteCodeBlock(block("INIT"), medium->Init.Lines(kind), kind);
                WriteCodeBlock(block("READ"), medium->Read.Lines(kind), kind);
            }
        }
    }
    // A preset calibration is stored as PRESET, anything else as MANUAL.
    add(root, QStringLiteral("CALIBRATION"),
        tp.Calibration.Preset ? QStringLiteral("PRESET") : QStringLiteral("MANUAL"));
    // The document is built in memory, so a FileError thrown above leaves this method without
    // writing anything.
    SaveXmlDocument(doc, path);
}

// ----- boards of project files -------------------------------------------------------------------

bool SettingsController::IsProjectBoardKnown(const QString& projectFile, QString& boardName) const
{
    // boardName is set in every case; true means nothing needs importing, either because no board
    // is named or because a loaded board has that name in any case.
    boardName = ProjectBoardName(ReadTextLines(projectFile));
    // A project that names no board has nothing to import.
    if (boardName.isEmpty())
        return true;
    for (const QString& item : s.BoardNames)
        if (item.compare(boardName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void SettingsController::ImportBoardDefinition(const QString& projectFile, const QString& boardName)
{
    WriteImportedBoardDefinition(ReadTextLines(projectFile), boardName);
    LoadBoards(false);
    // Selects the last entry of the reloaded board list; an empty list gives index -1.
    SelectComboIndex(SettingsField::Board, static_cast<int>(s.BoardNames.size()) - 1);
}

} // namespace pw
