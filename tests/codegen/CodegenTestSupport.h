/*
 * Builds projects in memory for the generator tests and checks what the generator writes.
 * TestProject holds a target configuration, a display context with a fixed text measurer, the
 * screens it owns, and a project snapshot whose TargetSource points at the project's own Target.
 * Prepare copies all of this into a GeneratorState, as a run would before writing. Tests write
 * into a temporary folder, then read the result back as lines or compare it with a golden copy
 * through ExpectMatchesGolden. Because of the pointers to its own Target and screens, a
 * TestProject stays valid only where it was built.
 */
#pragma once
// Projects made in memory for the generator tests: settings, screens and objects, a fixed text
// measurer, a project snapshot for the run, and golden-file comparison.
#include "codegen/GenerationRun.h"
#include "codegen/GeneratorState.h"
#include "model/objects/DisplayContext.h"
#include "model/objects/DisplayObjects.h"
#include "model/settings/TargetConfig.h"
#include "model/Screen.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace pw::test {

// Measures text by character count and font size alone, with no font metrics. For example, "OK" at
// size 10 is 2 × 10 × 0.5 = 10 wide and 12 high.
class FixedCodegenMeasurer : public TextMeasurer {
public:
    double TightTextWidth(const QString& text, const DiagramFont& font) const override
    {
        return text.size() * font.Size * 0.5;
    }
    double TextHeight(const QString&, const DiagramFont& font) const override { return font.Size + 2; }
};

struct TestProject {
    TargetConfig Target;
    // Shared with every screen and object the project makes, and it carries the fixed measurer.
    std::shared_ptr<DisplayContext> Context;
    std::vector<std::unique_ptr<TMyScreen>> Screens;
    ProjectSnapshot Snapshot;

    // Defaults to KS0108 at 128 by 64 with an 8 MHz clock and no device configuration file. The
    // project path is one that is not on disk.
    explicit TestProject(int language = LanguageC, TArchitecture arch = _arPIC,
                         const QString& controller = QStringLiteral("KS0108"), int width = 128, int height = 64)
    {
        Context = std::make_shared<DisplayContext>();
        Context->Measurer = std::make_shared<FixedCodegenMeasurer>();
        SetLanguage(language, arch);
        Target.Controller = controller;
        Target.ShownController = controller;
        Target.DisplayWidth = width;
        Target.DisplayHeight = height;
        Target.Clock = QStringLiteral("8000000");
        Snapshot.DeviceConfigFile = false;
        Snapshot.TargetSource = &Target;
        Snapshot.FileName = QStringLiteral("/nonexistent/Demo.pnwrt");
    }

    void SetLanguage(int language, TArchitecture arch)
    {
        // Indexed by language and by architecture value. Both ARM architectures map to "ARM".
        static const char* const families[] = {"", "quillC", "quillPascal", "quillBasic"};
        static const char* const archNames[] = {"", "PIC", "dsPIC", "AVR", "8051", "PIC32", "ARM", "ARM", "FT90x"};
        Target.Language = quint8(language);
        Target.Architecture = arch;
        // A language from 1 to 3 builds the compiler name. For example, families[2] with
        // archNames[3] gives "quillPascal PRO for AVR". Any other language gives "Unknown
        // compiler".
        if (language >= 1 && language <= 3)
            Target.Compiler =
                QStringLiteral("%1 PRO for %2").arg(QLatin1String(families[language]), QLatin1String(archNames[arch]));
        else
            Target.Compiler = QStringLiteral("Unknown compiler");
    }

    // Pins that compile: the touch panel on A/D channels 0 and 1 with threshold 900 and every drive
    // line on RA0_bit; with dataPort the display's data port on PORTD as well.
    void WireBoard(bool dataPort = true)
    {
        // The data port is appended, not put in place of a slot 0 that is already there.
        if (dataPort)
            Target.DisplayPins.push_back({QStringLiteral("GLCD_DataPort"), QStringLiteral("PORTD"), 0});
        TouchPanelConfig& tp = Target.TouchPanel;
        tp.ReadXChannel = QStringLiteral("0");
        tp.ReadYChannel = QStringLiteral("1");
        tp.Threshold = QStringLiteral("900");
        for (TouchPin* pin : {&tp.DriveA, &tp.DriveB, &tp.DriveADirection, &tp.DriveBDirection})
            pin->Pin = QStringLiteral("RA0_bit");
    }

    // Screens are owned here. The snapshot's screen list is rebuilt after each add, so it lists
    // the new screen too.
    TMyScreen* AddScreen(const QString& name, bool isStatic = false)
    {
        auto screen = std::make_unique<TMyScreen>(Context);
        screen->Name = name;
        screen->StaticScreen = isStatic;
        Screens.push_back(std::move(screen));
        Snapshot.ScreenList = ScreenPointers(Screens);
        // Only the first screen added becomes current; later screens leave it as it is.
        if (!Snapshot.Current)
            Snapshot.Current = Screens.front().get();
        return Screens.back().get();
    }

    // Builds an object on the shared context and hands it to the screen's diagram. The pointer
    // returned stays owned by the diagram.
    template <typename T>
    T* Add(TMyScreen* screen, const QString& name, bool isStatic = false, const QString& caption = QString())
    {
        auto object = std::make_unique<T>(*Context);
        T* raw = object.get();
        raw->Name = name;
        raw->Static_ = isStatic;
        // isNull tells "no caption" apart from an empty caption: QString() leaves the text cell
        // alone, while "" clears the first cell's text. Objects without text cells ignore the
        // caption.
        if (!caption.isNull() && !raw->TextCells.empty())
            raw->TextCells[0].Text = caption;
        screen->Diagram->AddControl(std::move(object));
        return raw;
    }

    // The group goes in at the front of the diagram, under the name GroupObj1, before its members
    // are added to it.
    GroupBlock* AddGroup(TMyScreen* screen, const std::vector<DiagramControl*>& members)
    {
        auto group = std::make_unique<GroupBlock>();
        GroupBlock* raw = group.get();
        raw->Name = QStringLiteral("GroupObj1");
        screen->Diagram->InsertControl(0, std::move(group));
        for (DiagramControl* m : members)
            raw->AddMember(m);
        return raw;
    }

    std::vector<const TMyScreen*> ScreenList() const { return ScreenPointers(Screens); }

    // A generator state with this project's inputs, the used-kind sets and the screen census taken
    // (what the run has done when the objects file is written).
    void Prepare(GeneratorState& g, const QString& outputFolder = QString()) const
    {
        // Inputs are copied first. ResetRunState follows, so a state can be prepared again between
        // writes. The used-kind sets and controller names come after that.
        g.Project = &Snapshot;
        g.Target = Target;
        g.LanguageBeforeChange = Snapshot.LanguageBefore;
        g.WriteDeviceConfigFile = Snapshot.DeviceConfigFile;
        g.Screens = ScreenList();
        g.HandlerNames = Snapshot.Handlers;
        g.ProjectFileName = Snapshot.FileName;
        g.ProjectName = ProjectNameOf(Snapshot.FileName);
        g.OutputFolder = outputFolder;
        g.ResetRunState();
        FillUsedObjectsTypes(g);
        // SPI controllers get the "SPI_" prefix; for example, SPI_T6963C_T6963C writes
        // SPI_T6963C_Config.
        g.SpiPrefix = Target.IsSpiController() ? QStringLiteral("SPI_") : QString();
        SetControllerNames(g);
    }
};

inline QString FixturePath(const QString& name)
{
    // PW_FIXTURES_DIR is joined by literal concatenation, so it must be a string literal.
    return QStringLiteral(PW_FIXTURES_DIR "/codegen/") + name;
}

// Compares a written file byte for byte with its golden copy; PW_UPDATE_GOLDEN=1 rewrites the
// golden copy instead.
inline void ExpectMatchesGolden(const QString& writtenPath, const QString& goldenName)
{
    QFile written(writtenPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << writtenPath.toStdString();
    const QByteArray actual = written.readAll();
    const QString golden = FixturePath(goldenName);
    // In update mode the written bytes replace the golden copy, and the check ends without
    // comparing.
    if (qEnvironmentVariableIsSet("PW_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(golden).absolutePath());
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual);
        return;
    }
    QFile expectedFile(golden);
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly)) << "missing golden file " << golden.toStdString();
    const QByteArray expected = expectedFile.readAll();
    if (actual == expected)
        return;
    // Both texts are decoded from CP1252 and split into lines, to report the first line that
    // differs. "<end>" stands for a line past the end of the shorter file.
    const QStringList a = SplitLines(DecodeCp1252(actual));
    const QStringList e = SplitLines(DecodeCp1252(expected));
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QString al = i < a.size() ? a[i] : QStringLiteral("<end>");
        const QString el = i < e.size() ? e[i] : QStringLiteral("<end>");
        if (al != el) {
            ADD_FAILURE() << goldenName.toStdString() << " differs at line " << (i + 1) << "\n  expected: ["
                          << el.toStdString() << "]\n  actual:   [" << al.toStdString() << "]";
            return;
        }
    }
    // Every split line matched, yet the bytes differ, so the difference lies in what the split
    // removes.
    ADD_FAILURE() << goldenName.toStdString() << " differs in its line ends";
}

inline QStringList ReadLines(const QString& path)
{
    return ReadTextLines(path);
}

// Every file of a folder, name to bytes (hidden files included: a run's staged copies).
inline QMap<QString, QByteArray> FolderBytes(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden and system entries are listed too, and the map is ordered by file name.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(info.filePath());
        // A file that cannot be opened still appears, with "<unreadable>" as its bytes.
        files[info.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    return files;
}

} // namespace pw::test
