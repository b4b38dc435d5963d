// Reading the target catalogue: the board definitions, the controllers file and the device lists
// of the installed compilers. The program reads it at start-up, and again when a board is saved or
// imported; whoever reads it reports what failed.
#include "model/settings/ProgramSettings.h"

#include "model/NameHelpers.h"
#include "platform/Folders.h"
#include "platform/Registry.h"

#include <QFileInfo>

#include <optional>

namespace pw {

// The current-user hive is tried before the local-machine one. The first non-empty value that,
// after normalizing, names an existing folder wins; the result is empty when none does.
QString CompilerFolder(const QString& compilerName)
{
    const QString key = QStringLiteral("Software\\Tessellon\\") + compilerName;
    for (RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
        const std::optional<QString> value = RegReadValue(root, key);
        if (!value || value->isEmpty())
            continue;
        const QString folder = NormalizeStoredPath(*value);
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

QStringList ProgramSettings::LoadBoards()
{
    Boards.clear();
    BoardLoadResult loaded = LoadBoardFiles();
    Boards = std::move(loaded.boards);
    // kCustomBoard always comes first, so a board's index in BoardNames is one more than its index
    // in Boards.
    BoardNames = QStringList{kCustomBoard};
    for (const auto& board : Boards)
        BoardNames.append(board->Name);
    // Failures are only returned here; the caller reports them.
    return loaded.failedFiles;
}

ControllersFileRead ProgramSettings::LoadControllers()
{
    const QString path = FindControllersFile();
    if (path.isEmpty())
        return ControllersFileRead::Missing;
    // When the file is missing or unreadable, the previous Controllers stay in place.
    try {
        Controllers = ReadControllersFile(path);
    } catch (const FileError&) {
        return ControllersFileRead::Unreadable;
    }
    return ControllersFileRead::Read;
}

void ProgramSettings::LoadDeviceLists()
{
    // Indexed by arch - 1 for the architectures from _arPIC to _arARM.
    static const char* const registryWords[] = {"PIC", "dsPIC", "AVR", "8051", "PIC32", "ARM"};
    static const char* const families[] = {"quillC", "quillPascal", "quillBasic"};
    for (int arch = _arPIC; arch <= _arARM; ++arch) {
        QString folder;
        // The compiler families are tried in order, and the first one with an installed folder
        // supplies the devices.
        for (const char* family : families) {
            folder = CompilerFolder(
                QStringLiteral("%1 PRO for %2").arg(QLatin1String(family), QLatin1String(registryWords[arch - 1])));
            if (!folder.isEmpty())
                break;
        }
        QStringList devices;
        if (folder.isEmpty()) {
            // With no compiler installed, the fixed list for the architecture is used.
            devices = FixedDeviceList(arch);
        } else {
            QStringList files;
            // Each .qlk file anywhere under the Defs folder, whose name is matched without regard
            // to case, names one device by its file name.
            const QString defs = FindCaseInsensitive(folder, QStringLiteral("Defs"));
            if (!defs.isEmpty())
                FindFilesRecursive(files, defs, QStringLiteral("*.qlk"));
            for (const QString& file : files) {
                const QString name = ExtractFileNameNoExt(file);
                const QString upper = name.toUpper();
                // For PIC, names containing P12 or P16 in any case are left out.
                if (arch == _arPIC && (upper.contains(QLatin1String("P12")) || upper.contains(QLatin1String("P16"))))
                    continue;
                devices.append(name);
            }
        }
        DeviceLists[arch - 1] = devices;
    }
    // ARM_ST shares ARM's device list.
    DeviceLists[_arARM_ST - 1] = DeviceLists[_arARM - 1];
}

void ProgramSettings::LoadCatalogue()
{
    // The return values of LoadBoards and LoadControllers are discarded here.
    LoadDeviceLists();
    LoadBoards();
    LoadControllers();
}

} // namespace pw
