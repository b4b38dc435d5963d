// Showing, OK and Cancel of the project settings, Save Board As, and the boards of project files.
#include "model/SettingsController.h"

#include "model/DisplayContext.h"

#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace pw {

namespace {

// Wraps the button names "Yes" and "No" in quotes inside the longer confirmation texts.
const QString kQuote = QStringLiteral("\"");

// Builds the text form of a display size as the size list holds it, for example 320 and 240 give
// "320x240".
QString SizeText(int width, int height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

// Gives the folder part of a file name with a trailing slash, for example "C:/p/demo.pwp" gives
// "C:/p/". An empty name gives an empty string rather than a folder worked out from nothing.
QString FolderOf(const QString& file)
{
    return file.isEmpty() ? QString() : QFileInfo(file).path() + u'/';
}

} // namespace

// ----- showing and the snapshot ------------------------------------------------------------------

void SettingsController::FormShow()
{
    // Only the Custom board has its controller and size boxes set again from the stored values. A
    // controller name missing from the list clears the box rather than keeping an older choice.
    if (s.BoardCB == kCustomBoard) {
        if (s.ControllerCBItems.contains(s.ControllerName))
            SetComboText(Combo::ControllerCB, s.ControllerName);
        else
            s.ControllerCB.clear();
        // A zero width or height means no size is stored, so the first entry of the list is chosen
        // instead.
        if (s.DisplayWidth != 0 && s.DisplayHeight != 0) {
            // The display fields follow the current screen's orientation; the list holds the
            // landscape form, so a portrait screen is looked up the other way round.
            const QString landscape = SizeText(s.DisplayWidth, s.DisplayHeight);
            // Example: display fields of 240 wide and 320 high, with the list holding "320x240".
            // The first lookup, "240x320", fails and the second, "320x240", matches.
            const QString portrait = SizeText(s.DisplayHeight, s.DisplayWidth);
            if (s.SizeCBItems.contains(landscape))
                SetComboText(Combo::SizeCB, landscape);
            else if (s.SizeCBItems.contains(portrait))
                SetComboText(Combo::SizeCB, portrait);
            else
                s.SizeCB.clear();
        } else {
            SelectComboIndex(Combo::SizeCB, 0);
        }
    }
    // The snapshot is taken after the boxes are corrected, so Cancel brings back the dialog
    // exactly as the user first saw it.
    TakeSnapshot();
    // Edits made before the dialog was shown must not trigger OK's question about saving the
    // board.
    s.BoardModified = false;
}

void SettingsController::TakeSnapshot()
{
    // The warning checkbox is kept beside the store's values because Cancel must restore it too,
    // and the values alone do not hold it.
    m_snapshot = {s.values(), s.cbShow_Warrning};
}

void SettingsController::FormClose()
{
    // Both OK and Cancel end here, so the board-changed flag never carries over to the next
    // showing.
    s.BoardModified = false;
}

int SettingsController::CancelBtnClick()
{
    // Holds the values as the user left them. Each outside effect below is redone only where the
    // restored value differs from this.
    const SettingsValues left = s.values();

    // The values come back exactly as they were shown. Nothing is replayed through the change
    // handlers: applying the board, the controller or the size again would lay the connection
    // fields out anew and put the saved pins into other fields.
    s.values() = m_snapshot.values;
    s.cbShow_Warrning = m_snapshot.cbShow_Warrning;

    // Save As may have reloaded the boards since: point at the boards now loaded.
    s.CurrentBoard = FindBoard(s.BoardCB);
    // Cleared first so that a medium is chosen only when one matches the media box by name,
    // ignoring case. An empty box chooses none.
    s.SelectedExtMem = nullptr;
    // No board is found for Custom or for a name no longer loaded. Compiler setup and medium
    // choice are then skipped.
    if (s.CurrentBoard) {
        s.CurrentBoard->McuInit.SetCompiler(s.CompilerKind);
        s.CurrentBoard->AdcInit.SetCompiler(s.CompilerKind);
        for (const auto& medium : s.CurrentBoard->ExtMems)
            if (!s.MediaCB.isEmpty() && medium->Name.compare(s.MediaCB, Qt::CaseInsensitive) == 0) {
                SelectExtMem(medium.get());
                break;
            }
    }

    // What lives outside the store follows the restored values.
    if (s.CompilerKind != left.CompilerKind && s.CompilerKind >= 1 && s.CompilerKind <= 3)
        m_observer->SetCodeLanguage(s.CompilerKind);
    if (s.ControllerCB != left.ControllerCB) {
        // The designer colours are derived from the restored controller's name.
        const DisplayColors colors = DrawColors(s.ControllerCB);
        m_observer->SetDesignerColours(colors.Draw, colors.Clear);
    }
    if (s.DisplayWidth != left.DisplayWidth || s.DisplayHeight != left.DisplayHeight)
        ShowDisplaySizeOnScreen();
    if (s.BinaryRB != left.BinaryRB) {
        if (s.BinaryRB)
            m_observer->ShowResourcePanel();
        else
            m_observer->HideResourcePanel();
    }

    // The screen is repainted even when nothing differed, and the dialog result is then Cancel.
    m_observer->RepaintCurrentScreen();
    FormClose();
    return mrCancel;
}

// ----- OK ----------------------------------------------------------------------------------------

int SettingsController::Ok_BtnClick()
{
    // The save question is asked only when board definitions were edited while the dialog was
    // open.
    if (s.BoardModified) {
        const QString crlf = QStringLiteral("\r\n");
        QString detail;
        // The wording depends on whether a named board is chosen or Custom is in use (no current
        // board).
        if (s.CurrentBoard) {
            detail = QStringLiteral("It is advisable (Recommended) to save changes made to board definitions for "
                                    "future reference.") +
                     crlf + crlf + QStringLiteral("If you choose ") + kQuote + QStringLiteral("No") + kQuote +
                     QStringLiteral(" Panelwright will not save changes made to ") + s.BoardCB +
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
        // Any answer other than Yes or No still accepts the settings. FormClose then clears the
        // flag just as No does.
        if (answer == mrYes) {
            // The settings are accepted only once the board is safely saved; otherwise the
            // dialog stays open with the question still pending.
            if (!SaveAsBtnClick())
                return 0;
            s.BoardModified = false;
        } else if (answer == mrNo) {
            s.BoardModified = false;
        }
    }

    // The project is marked modified on every accepted OK, whether or not any value changed.
    m_observer->ProjectModified();

    const QString projectFile = m_observer->ProjectFileName();
    const QString projectName = QFileInfo(projectFile).completeBaseName();
    // Example: project "C:/p/demo.pwp" with compiler text "quillC" gives "C:/p/demo_Code/quillC/".
    // The compiler box's text names the folder.
    const QString outputFolder = FolderOf(projectFile) + projectName + QStringLiteral("_Code/") + s.CompilerCB + u'/';
    // A nonzero earlier kind that differs from the current one means the language changed. It is
    // cleared so the conversion is offered once.
    if (s.PreviousCompilerKind != 0 && s.PreviousCompilerKind != s.CompilerKind) {
        s.PreviousCompilerKind = 0;
        const QString eventsFile =
            outputFolder + projectName + QStringLiteral("_events_code") + SourceExtensionOf(s.CompilerKind);
        // Conversion runs only for a project that has a file name and whose events file, with the
        // new language's extension, already exists in the new output folder.
        if (!projectFile.isEmpty() && QFileInfo(eventsFile).isFile())
            m_observer->ConvertEventsCode();
    }
    // With the earlier kind at 0, whether none was recorded or it was just cleared above, this
    // holds whenever the current kind is nonzero.
    if (s.PreviousArhitecture != s.Arhitecture || s.PreviousCompilerKind != s.CompilerKind) {
        m_observer->SetOutputFolder(outputFolder);
        m_observer->ShowGeneratedFiles();
    }
    m_observer->RefreshLocateResourceButton();
    FormClose();
    return mrOk;
}

// ----- Save Board As -----------------------------------------------------------------------------

bool SettingsController::SaveAsBtnClick()
{
    // The loop repeats the name dialog only after a system board was refused. Every other path
    // returns.
    for (;;) {
        // The dialog starts from the last name saved successfully.
        QString name = SaveDialogBoardName;
        // Cancelling returns false, which keeps OK's dialog open.
        if (m_observer->ShowSaveBoardDialog(name) == mrCancel)
            return false;
        try {
            const QString fileName = name + QStringLiteral(".xml");
            // The file is always written to the user folder, even when the existing match lies in
            // the program folder.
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
                // Declining to override ends Save As without writing anything.
                if (answer != mrYes)
                    return false;
                // The override question comes first, so a user who agrees may still be refused
                // here. This happens if any found file reads as board type SYSTEM, ignoring case.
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
                    // Back to the name dialog to pick another name.
                    continue;
                }
            }
            // A FileError from this step, or from reloading and selecting, shows the error box and
            // returns false. The remembered name then stays unchanged.
            SaveBoardDefinition(target);
            SaveDialogBoardName = name;
            // The boards are reloaded so the new file appears in the list, and it is then chosen
            // by its name.
            LoadBoards(true);
            SelectComboItem(Combo::BoardCB, name);
            return true;
        } catch (const FileError&) {
            dmDialogs().MessageBox(QStringLiteral("Error occurred during saving board"), MsgIcon::Error,
                                   MsgButtons::Ok);
            return false;
        }
    }
}

void SettingsController::SaveBoardDefinition(const QString& path) const
{
    // The root element is named after the file's base name, for example ".../MyBoard.xml" gives
    // <MyBoard>. For that reason the name must pass the check below.
    const QString rootName = QFileInfo(path).completeBaseName();
    if (!IsSafeBoardName(rootName))
        throw FileError(QStringLiteral("\"%1\" cannot be used as a board name.").arg(rootName));
    // Every code block is written in the language currently chosen.
    const int kind = s.CompilerKind;

    QDomDocument doc;
    doc.appendChild(
        doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(rootName);
    doc.appendChild(root);
    // Creates a child element, adds a text node only for non-empty text, and returns the element
    // so callers can nest more under it.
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

    // Saved boards are always marked USER, so Save As will let them be overridden later.
    add(root, QStringLiteral("BOARD_TYPE"), QStringLiteral("USER"));
    add(root, QStringLiteral("CONTROLLER"), s.ControllerName);
    add(root, QStringLiteral("SIZE"), s.SizeCB);
    add(root, QStringLiteral("ARHITECTURE"), ArchitectureWord(s.Arhitecture));
    add(root, QStringLiteral("DEFAULT_DEVICE"), s.DeviceCB);
    add(root, QStringLiteral("DEFAULT_CLOCK"), s.deviceClock);
    QDomElement glcd = add(root, QStringLiteral("GLCD_MODULE_CONNECTIONS"), {});
    // Only visible connection fields are saved, each as an element named by its caption.
    for (const LabeledEdit& field : s.LabeledEdits)
        if (field.visible)
            add(glcd, checkedName(field.caption), field.text);
    QDomElement touch = add(root, QStringLiteral("TOUCH_PANEL_MODULE_CONNECTIONS"), {});
    add(touch, QStringLiteral("DRIVEA"), s.DRIVEX_LEFT.text);
    add(touch, QStringLiteral("DRIVEB"), s.DRIVEX_RIGHT.text);
    // The two direction pins are left out for the _arARM_ST architecture.
    if (s.Arhitecture != _arARM_ST) {
        add(touch, QStringLiteral("DRIVEA_DIRECTION"), s.DRIVEX_LEFT_DIRECTION.text);
        add(touch, QStringLiteral("DRIVEB_DIRECTION"), s.DRIVEX_RIGHT_DIRECTION.text);
    }
    add(root, QStringLiteral("READ_X_CH_NO"), s.READ_X_CH_NO);
    add(root, QStringLiteral("READ_Y_CH_NO"), s.READ_Y_CH_NO);
    WriteCodeBlock(add(root, QStringLiteral("ADC_INIT"), {}), s.ADC_CODE_Memo, kind);
    add(root, QStringLiteral("ADC_THRESHOLD"), s.ADC_THRESHOLD);
    add(root, QStringLiteral("X_MIN"), s.XMIN_Edit);
    add(root, QStringLiteral("X_MAX"), s.XMAX_Edit);
    add(root, QStringLiteral("Y_MIN"), s.YMIN_Edit);
    add(root, QStringLiteral("Y_MAX"), s.YMAX_Edit);
    WriteCodeBlock(add(root, QStringLiteral("MCU_INIT"), {}), s.InitMCU_Memo, kind);
    QDomElement extMem = add(root, QStringLiteral("EXT_MEM"), {});
    // With no current board (Custom), EXT_MEM is written empty.
    if (s.CurrentBoard) {
        for (const auto& medium : s.CurrentBoard->ExtMems) {
            const QString name = checkedName(medium->Name.toUpper());
            // Media whose upper-cased names coincide share one element. Existing DECL, INIT and
            // READ children are reused rather than added twice.
            QDomElement element = extMem.firstChildElement(name);
            if (element.isNull())
                element = add(extMem, name, {});
            // The chosen medium takes the dialog's code boxes, which hold the user's edits. The
            // other media keep their board code in the current language.
            const bool chosen = medium.get() == s.SelectedExtMem;
            if (chosen)
                element.setAttribute(QStringLiteral("SELECTED"), QStringLiteral("TRUE"));
            auto block = [&](const char* blockName) {
                QDomElement found = element.firstChildElement(QLatin1String(blockName));
                return found.isNull() ? add(element, QLatin1String(blockName), {}) : found;
            };
            WriteCodeBlock(block("DECL"), chosen ? s.GlobalDeclMEMO : medium->Decl.Lines(kind), kind);
            WriteCodeBlock(block("INIT"), chosen ? s.InitCodeMEMO : medium->Init.Lines(kind), kind);
            WriteCodeBlock(block("READ"), chosen ? s.ReadCodeMEMO : medium->Read.Lines(kind), kind);
        }
    }
    // The manual radio button gives MANUAL; anything else gives PRESET.
    add(root, QStringLiteral("CALIBRATION"), s.Manual_RB ? QStringLiteral("MANUAL") : QStringLiteral("PRESET"));
    SaveXmlDocument(doc, path);
}

// ----- boards of project files -------------------------------------------------------------------

bool SettingsController::IsProjectBoardKnown(const QString& projectFile, QString& boardName) const
{
    // The board name is handed back even when the result is false, so the caller can import that
    // board.
    boardName = ProjectBoardName(ReadTextLines(projectFile));
    // A project that names no board has nothing to import.
    if (boardName.isEmpty())
        return true;
    // A match against the board list ignores case.
    for (const QString& item : s.BoardCBItems)
        if (item.compare(boardName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void SettingsController::ImportBoardDefinition(const QString& projectFile, const QString& boardName)
{
    // Writes a board definition built from the project file's lines, then reloads the board list.
    WriteImportedBoardDefinition(ReadTextLines(projectFile), boardName);
    LoadBoards(false);
    // The last entry of the reloaded list is chosen.
    SelectComboIndex(Combo::BoardCB, static_cast<int>(s.BoardCBItems.size()) - 1);
}

} // namespace pw
