#pragma once
// Whole generation runs of the runtime tests: the project generated with every writer plugged in
// (output files, resources, constant initialisers, target runtime), then the generated C program
// built against the target emulation and run with a pen script.
#include "RuntimeTestSupport.h"

#include "codegen/ConstInitialisers.h"
#include "codegen/OutputWriters.h"
#include "codegen/ResourcesWriter.h"
#include "codegen/RunMessages.h"
#include "codegen/runtime/DriverRoutines.h"
#include "target/TargetRun.h"

#include <QMap>

namespace pw::test {

// A project of the given language with the board fields a build needs, generated into its own
// temporary folder.
struct GeneratedProgram {
    QTemporaryDir Dir;
    TestProject P;
    GeneratorState G;
    std::shared_ptr<RunMessages> Messages = std::make_shared<RunMessages>();

    explicit GeneratedProgram(int language = LanguageC, const QString& controller = QStringLiteral("KS0108"),
                              int width = 128, int height = 64, TArchitecture arch = _arPIC)
        : P(language, arch, controller, width, height)
    {
        P.Snapshot.FileName = Dir.filePath(QStringLiteral("Demo.pnwrt"));
        P.WireBoard(false);
        P.Target.TouchPanel.Calibration.Preset = true;
        // The emulated panel reads 100..3900 on both axes by default.
        P.Target.TouchPanel.Calibration.XMin = P.Target.TouchPanel.Calibration.YMin = QStringLiteral("100");
        P.Target.TouchPanel.Calibration.XMax = P.Target.TouchPanel.Calibration.YMax = QStringLiteral("3900");
        P.Target.TouchPanel.AdcInitCode = {QStringLiteral("void Init_ADC() {"), QStringLiteral("}")};
        InstallResourceWriters(G.Writers);
        InstallConstInitialisers(G);
        InstallOutputWriters(G.Writers, Messages);
        InstallTargetRuntime(G);
    }

    // Event routines in the user's C code: each notes its own name in the call log, then runs the
    // extra statements given for it.
    void AddNotingHandlers(const QStringList& names, const QMap<QString, QStringList>& extra = {})
    {
        P.Snapshot.Handlers = names;
        P.Snapshot.Handlers.sort(Qt::CaseInsensitive);
        P.Snapshot.UserCode = {QStringLiteral("// Event Handlers")};
        for (const QString& name : names) {
            P.Snapshot.UserCode << QStringLiteral("void %1() {").arg(name)
                                << QStringLiteral("  pw_target_note(\"%1\");").arg(name);
            for (const QString& line : extra.value(name))
                P.Snapshot.UserCode << QStringLiteral("  ") + line;
            P.Snapshot.UserCode << QStringLiteral("}");
        }
    }

    void Generate()
    {
        BeginSave(G, P.Snapshot);
        Messages->Clear();
        GenerateCode(G, P.Snapshot);
    }
    QString File(const QString& suffix) const { return G.OutputFolder + QStringLiteral("Demo") + suffix; }

    // The main file's program: Start_TP, then Check_TP until the pen script runs dry.
    TargetRunResult Run(const QString& penScript, const QString& mode = QString())
    {
        TargetRunOptions options;
        options.displayWidth = P.Target.DisplayWidth;
        options.displayHeight = P.Target.DisplayHeight;
        options.penScript = penScript;
        options.mode = mode;
        return RunTargetProgram(G.OutputFolder, options);
    }

    // The notes of a run, in order.
    static QStringList Notes(const TargetRunResult& run)
    {
        QStringList notes;
        for (const QString& line : run.calls)
            if (line.startsWith(QLatin1String("NOTE ")))
                notes << line.mid(5);
        return notes;
    }
};

} // namespace pw::test
