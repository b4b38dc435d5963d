#include "TargetRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>
#include <mutex>

namespace pw {

namespace {

const int CompileTimeoutMs = 120000;

QString compilerProgram()
{
    const QString fromEnvironment = qEnvironmentVariable("PW_TARGET_CC");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
#ifdef PW_TARGET_CC
    return QStringLiteral(PW_TARGET_CC);
#else
    return QStringLiteral("cc");
#endif
}

QStringList dialectFlags(const QString& listFile = QStringLiteral("target_cflags.txt"))
{
    QFile file(TargetEmulationDir() + '/' + listFile);
    QStringList flags;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString flag = QString::fromUtf8(line).trimmed();
            if (!flag.isEmpty())
                flags << flag;
        }
    }
    return flags;
}

// A command line as the log shows it (never given to a shell).
QString commandText(const QString& program, const QStringList& arguments)
{
    QStringList parts{program};
    for (const QString& argument : arguments)
        parts << (argument.contains(' ') ? '"' + argument + '"' : argument);
    return parts.join(' ');
}

struct ProcessOutcome {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

ProcessOutcome runProcess(const QString& program, const QStringList& arguments, const QString& workingDir,
                          int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    ProcessOutcome outcome;
    if (!process.waitForStarted()) {
        outcome.output = "cannot start " + program + ": " + process.errorString() + '\n';
        return outcome;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        outcome.output =
            QString::fromLocal8Bit(process.readAll()) + "killed after " + QString::number(timeoutMs) + " ms\n";
        return outcome;
    }
    outcome.output = QString::fromLocal8Bit(process.readAll());
    outcome.finished = process.exitStatus() == QProcess::NormalExit;
    outcome.exitCode = process.exitCode();
    return outcome;
}

bool isControllerHeader(const QString& fileName)
{
    return fileName.compare("__T6963C.h", Qt::CaseInsensitive) == 0 ||
           fileName.compare("__SPIT6963C.h", Qt::CaseInsensitive) == 0;
}

// "sbit X at GPIOE_ODR.B2;" -> "sbit X at GPIOE_ODR_B2;". The files are 8-bit text, handled
// as Latin-1 so that every byte comes back unchanged.
QByteArray plainPins(const QByteArray& text)
{
    static const QRegularExpression dottedPin(
        R"(^(\s*(?:sbit|char)\s+\w+\s+at\s+)([A-Za-z_]\w*)\.([A-Za-z_]\w*)(\s*;))",
        QRegularExpression::MultilineOption);
    QString latin = QString::fromLatin1(text);
    latin.replace(dottedPin, "\\1\\2_\\3\\4");
    return latin.toLatin1();
}

// Copies the generated .c and .h files into `target` (of the .c files only those named in `only`,
// when it names any); returns the .c files there.
QStringList copyGeneratedFiles(const QString& codeFolder, const QString& target, QString& log,
                               const QStringList& only = {})
{
    QStringList sources;
    const QFileInfoList files = QDir(codeFolder).entryInfoList({"*.c", "*.h", "*.C", "*.H"}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        const bool isSource = info.suffix().compare("c", Qt::CaseInsensitive) == 0;
        if (isControllerHeader(info.fileName()) || (isSource && !only.isEmpty() && !only.contains(info.fileName())))
            continue;
        QFile in(info.absoluteFilePath());
        QFile out(target + '/' + info.fileName());
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) ||
            out.write(plainPins(in.readAll())) < 0) {
            log += "cannot copy " + info.absoluteFilePath() + '\n';
            return {};
        }
        if (isSource)
            sources << out.fileName();
    }
    return sources;
}

bool readFramebuffer(const QString& path, TargetRunResult& result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    static const QRegularExpression header(R"(^P4\s+(\d+)\s+(\d+)\s)");
    const QRegularExpressionMatch match = header.match(QString::fromLatin1(data.left(64)));
    if (!match.hasMatch())
        return false;
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    const qsizetype start = match.capturedLength(0);
    const int rowBytes = (width + 7) / 8;
    if (data.size() < start + qsizetype(rowBytes) * height)
        return false;
    result.width = width;
    result.height = height;
    result.pixels.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto byte = static_cast<unsigned char>(data[start + y * rowBytes + x / 8]);
            result.pixels[size_t(y) * size_t(width) + size_t(x)] = (byte >> (7 - x % 8)) & 1;
        }
    return true;
}

void readCallLog(const QString& path, TargetRunResult& result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QString text = QString::fromLatin1(line);
        result.calls << text;
        if (text.startsWith("ERROR "))
            result.errors << text;
        else if (text.startsWith("END "))
            result.stopReason = text.mid(4);
    }
}

// The emulation's own sources, compiled once per test program and compiler: every run links the
// same objects (plain C99, without the shim). A failed build is not kept, so the next run tries
// again and reports it.
struct EmulationObjects {
    bool built = false;
    QString log;         // the compiler command lines and their output
    QStringList objects; // target_lib, glyph_font, run_target
};

EmulationObjects emulationObjects(const QString& compiler)
{
    static std::mutex mutex;
    static QTemporaryDir folder;
    static std::map<QString, EmulationObjects> made;
    const std::lock_guard lock(mutex);
    if (const auto found = made.find(compiler); found != made.end())
        return found->second;
    EmulationObjects result;
    const QString emulation = TargetEmulationDir();
    const QString dir = folder.path() + '/' + QString::number(made.size());
    if (!folder.isValid() || !QDir().mkpath(dir)) {
        result.log = "cannot create a folder for the emulation's objects\n";
        return result;
    }
    for (const char* name : {"target_lib", "glyph_font", "run_target"}) {
        const QString object = dir + '/' + QLatin1String(name) + ".o";
        const QStringList arguments{
            "-c", "-g", "-std=gnu99", "-I", emulation, emulation + '/' + QLatin1String(name) + ".c", "-o", object};
        result.log += commandText(compiler, arguments) + '\n';
        const ProcessOutcome outcome = runProcess(compiler, arguments, dir, CompileTimeoutMs);
        result.log += outcome.output;
        if (!outcome.finished || outcome.exitCode != 0)
            return result;
        result.objects << object;
    }
    result.built = true;
    made.emplace(compiler, result);
    return result;
}

// Compiles each source through the shim into objectDir, those from `harnessFrom` on as a test
// harness (PW_TARGET_HARNESS); command lines and output go to log. Returns the objects made, one
// per source until the first that fails.
QStringList compileThroughShim(const QStringList& sources, qsizetype harnessFrom, const QStringList& extraFlags,
                               const QString& sourceDir, const QString& objectDir, QString& log)
{
    const QString emulation = TargetEmulationDir();
    const QString compiler = compilerProgram();
    const QStringList flags = dialectFlags() + extraFlags;
    QStringList objects;
    for (int i = 0; i < sources.size(); ++i) {
        const QString object =
            objectDir + '/' + QString::number(i) + '_' + QFileInfo(sources[i]).completeBaseName() + ".o";
        QStringList harness;
        if (i >= harnessFrom)
            harness << "-DPW_TARGET_HARNESS";
        const QStringList arguments =
            QStringList{"-c", "-g"} + flags + harness + QStringList{"-include", emulation + "/target_shim.h",
                                                                    "-I",       sourceDir,
                                                                    "-I",       emulation + "/include",
                                                                    "-I",       emulation,
                                                                    sources[i], "-o",
                                                                    object};
        log += commandText(compiler, arguments) + '\n';
        const ProcessOutcome outcome = runProcess(compiler, arguments, objectDir, CompileTimeoutMs);
        log += outcome.output;
        if (!outcome.finished || outcome.exitCode != 0)
            break;
        objects << object;
    }
    return objects;
}

} // namespace

QString TargetEmulationDir()
{
    return QStringLiteral(PW_TARGET_DIR);
}

bool TargetRunResult::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    return pixels[size_t(y) * size_t(width) + size_t(x)] != 0;
}

int TargetRunResult::countPixels(int x1, int y1, int x2, int y2) const
{
    int count = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            count += pixel(x, y) ? 1 : 0;
    return count;
}

QString TargetRunResult::art(int x1, int y1, int x2, int y2) const
{
    QString text;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x)
            text += pixel(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

QString TargetRunResult::diagnostics() const
{
    return compileLog + output + errors.join('\n');
}

TargetRunResult RunTargetProgram(const QString& codeFolder, const TargetRunOptions& options)
{
    TargetRunResult result;
    QTemporaryDir temporary;
    const QString work = options.workDir.isEmpty() ? temporary.path() : options.workDir;
    const QString sourceDir = work + "/src";
    const QString objectDir = work + "/obj";
    const QString outDir = work + "/out";
    if (!options.workDir.isEmpty())
        result.workDir = options.workDir;
    for (const QString& dir : {sourceDir, objectDir, outDir})
        if (!QDir().mkpath(dir)) {
            result.compileLog = "cannot create " + dir + '\n';
            return result;
        }

    QStringList sources = copyGeneratedFiles(codeFolder, sourceDir, result.compileLog, options.sources);
    if (sources.isEmpty()) {
        result.compileLog += "no C files in " + codeFolder + '\n';
        return result;
    }
    const qsizetype generatedCount = sources.size();
    sources << options.extraSources;

    // The generated files (and a harness) through the shim, one object each.
    const QString compiler = compilerProgram();
    const QStringList objects = compileThroughShim(sources, options.ownMain ? generatedCount : sources.size(),
                                                   options.extraFlags, sourceDir, objectDir, result.compileLog);
    if (objects.size() != sources.size())
        return result;

    // The emulation itself, built once.
    const EmulationObjects emulated = emulationObjects(compiler);
    if (!emulated.built) {
        result.compileLog += emulated.log;
        return result;
    }
    const QString program = work + "/program";
    QStringList linkArguments = QStringList{"-g"} + objects + options.extraObjects;
    linkArguments << emulated.objects[0] << emulated.objects[1];
    if (!options.ownMain)
        linkArguments << emulated.objects[2];
    linkArguments << "-o" << program;
    result.compileLog += commandText(compiler, linkArguments) + '\n';
    const ProcessOutcome linked = runProcess(compiler, linkArguments, work, CompileTimeoutMs);
    result.compileLog += linked.output;
    if (!linked.finished || linked.exitCode != 0)
        return result;
    result.compiled = true;

    QStringList arguments;
    if (!options.ownMain) {
        arguments << "--size" << QString("%1x%2").arg(options.displayWidth).arg(options.displayHeight) << "--out"
                  << outDir << "--timeout-ms" << QString::number(options.timeoutMs);
        if (!options.penScript.isEmpty()) {
            QFile pen(work + "/pen.txt");
            if (!pen.open(QIODevice::WriteOnly | QIODevice::Text) || pen.write(options.penScript.toUtf8()) < 0) {
                result.output = "cannot write the pen script\n";
                return result;
            }
            arguments << "--pen" << pen.fileName();
        }
        if (!options.extMemoryFile.isEmpty())
            arguments << "--ext" << options.extMemoryFile;
        if (!options.mode.isEmpty())
            arguments << "--mode" << options.mode;
    }
    const ProcessOutcome ran = runProcess(program, arguments, outDir, options.timeoutMs + 10000);
    result.ran = ran.finished;
    result.exitCode = ran.exitCode;
    result.output = ran.output;
    readFramebuffer(outDir + "/framebuffer.pbm", result);
    readCallLog(outDir + "/calls.log", result);
    return result;
}

QStringList CompileTargetObjects(const QString& codeFolder, const QStringList& sources, const QString& objectDir,
                                 QString& log)
{
    const QString sourceDir = objectDir + "/src";
    if (sources.isEmpty() || !QDir().mkpath(sourceDir)) {
        log += "nothing to compile into " + objectDir + '\n';
        return {};
    }
    const QStringList copied = copyGeneratedFiles(codeFolder, sourceDir, log, sources);
    if (copied.size() != sources.size()) {
        log += "not every file of " + sources.join(", ") + " is in " + codeFolder + '\n';
        return {};
    }
    const QStringList objects = compileThroughShim(copied, copied.size(), {}, sourceDir, objectDir, log);
    return objects.size() == copied.size() ? objects : QStringList();
}

// ----- the build for an AVR device ----------------------------------------------------------------

namespace {

// The program's sizes from avr-size's Berkeley table ("text data bss dec hex filename").
bool readAvrSizes(const QString& output, AvrBuildResult& result)
{
    static const QRegularExpression row(R"(^\s*(\d+)\s+(\d+)\s+(\d+)\s+\d+)", QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = row.match(output);
    if (!match.hasMatch())
        return false;
    const int text = match.captured(1).toInt();
    const int data = match.captured(2).toInt();
    const int bss = match.captured(3).toInt();
    result.flashBytes = text + data;
    result.ramBytes = data + bss;
    return true;
}

// "const code far char X[10];" in a generated header -> "extern const code far char X[10];". The
// target compilers take a constant without initializer as a declaration, and the host build
// merges the copies as common symbols; a variable in gcc's flash address space cannot be common,
// so each file including the header would define it once more.
void declareHeaderConstants(const QString& sourceDir)
{
    static const QRegularExpression constant(R"(^(const\s+code\b[^=;(]*;))", QRegularExpression::MultilineOption);
    for (const QFileInfo& header : QDir(sourceDir).entryInfoList({"*.h", "*.H"}, QDir::Files)) {
        QFile file(header.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString text = QString::fromLatin1(file.readAll());
        file.close();
        text.replace(constant, "extern \\1");
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toLatin1());
    }
}

// The named read-only sections of an object file larger than a scalar (-fdata-sections gives each
// constant one, ".rodata.<name>"; string literals are left out): tables and records, which on this
// chip are copied into RAM at start-up. A scalar constant ("const ADC_THRESHOLD = 900;") is a
// compile-time value for the target compilers.
QStringList readOnlyDataSections(const QString& object, const QString& workDir, QString& log)
{
    const QString objdump = QStandardPaths::findExecutable("avr-objdump");
    const ProcessOutcome listed = runProcess(objdump, {"-h", object}, workDir, CompileTimeoutMs);
    if (!listed.finished || listed.exitCode != 0) {
        log += listed.output;
        return {QStringLiteral("(the sections of %1 could not be listed)").arg(object)};
    }
    static const QRegularExpression section(R"(^\s*\d+\s+\.rodata\.(\S+)\s+([0-9a-fA-F]+)\s)",
                                            QRegularExpression::MultilineOption);
    QStringList names;
    for (auto it = section.globalMatch(listed.output); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!match.captured(1).startsWith("str") && match.captured(2).toUInt(nullptr, 16) > 4)
            names << match.captured(1);
    }
    return names;
}

// An AVR device the tests build for: the name a project gives it, avr-gcc's name and its memories.
struct AvrDevice {
    const char* name;
    const char* mmcu;
    int flashBytes;
    int ramBytes;
};

const AvrDevice* findAvrDevice(const QString& name)
{
    static const AvrDevice devices[] = {
        {"ATMEGA16", "atmega16", 16 * 1024, 1024},
        {"ATMEGA128", "atmega128", 128 * 1024, 4 * 1024},
    };
    for (const AvrDevice& device : devices)
        if (name.compare(QLatin1String(device.name), Qt::CaseInsensitive) == 0)
            return &device;
    return nullptr;
}

// The registers and bits that the pins of the generated files name ("sbit X at PORTA2_bit;",
// "char Y at PINC;"), as statements that use them under the device header's names: the port's
// register and the bit's position in it (DDA2, defined for the pins the port has). A pin in a
// spelling of no AVR register is added to unknown.
QString pinCheckSource(const QStringList& sources, QStringList& unknown)
{
    static const QRegularExpression declaration(R"(^\s*(?:sbit|char)\s+\w+\s+at\s+(\w+)\s*;)",
                                                QRegularExpression::MultilineOption);
    static const QRegularExpression portBit(R"(^(PORT|PIN|DD)([A-L])([0-7])_bit$)");
    static const QRegularExpression wholePort(R"(^(?:PORT|PIN|DDR)[A-L]$)");
    QString body;
    for (const QString& source : sources) {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(file.readAll());
        for (auto it = declaration.globalMatch(text); it.hasNext();) {
            const QString pin = it.next().captured(1);
            if (const QRegularExpressionMatch bit = portBit.match(pin); bit.hasMatch()) {
                const QString kind = bit.captured(1);
                const QString port = bit.captured(2);
                const QString reg = (kind == QLatin1String("DD") ? QStringLiteral("DDR") : kind) + port;
                body += QStringLiteral("    (void)%1; (void)DD%2%3; /* %4 */\n").arg(reg, port, bit.captured(3), pin);
            } else if (wholePort.match(pin).hasMatch()) {
                body += QStringLiteral("    (void)%1;\n").arg(pin);
            } else {
                unknown << pin;
            }
        }
    }
    return QStringLiteral("#include <avr/io.h>\n\nvoid pw_pins_used(void);\nvoid pw_pins_used(void)\n{\n") + body +
           QStringLiteral("}\n");
}

// Runs one tool of the build; false (with its output in the log) when it fails.
bool runBuildStep(const QString& program, const QStringList& arguments, const QString& workDir, QString& log)
{
    log += commandText(program, arguments) + '\n';
    const ProcessOutcome outcome = runProcess(program, arguments, workDir, CompileTimeoutMs);
    log += outcome.output;
    return outcome.finished && outcome.exitCode == 0;
}

// The pins of the generated files against the device's header (pinCheckSource); false (with the
// compiler's word in the log) when one names a register or bit the device lacks, or is in no AVR
// register's spelling.
bool checkPins(const QStringList& sources, const QString& compiler, const QString& mmcu, const QString& workDir,
               QString& log)
{
    QStringList unknownPins;
    const QString pinCheck = workDir + "/pins_used.c";
    QFile file(pinCheck);
    if (!file.open(QIODevice::WriteOnly) || file.write(pinCheckSource(sources, unknownPins).toLatin1()) < 0) {
        log += "cannot write " + pinCheck + '\n';
        return false;
    }
    file.close();
    if (!unknownPins.isEmpty()) {
        log += "pins in no AVR register's spelling: " + unknownPins.join(", ") + '\n';
        return false;
    }
    return runBuildStep(compiler, {mmcu, "-fsyntax-only", "-Werror", pinCheck}, workDir, log);
}

} // namespace

QString MissingAvrTools()
{
    QStringList missing;
    for (const char* tool : {"avr-gcc", "avr-size", "avr-objdump"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            missing << QLatin1String(tool);
    return missing.join(", ");
}

AvrBuildResult BuildForAvr(const QString& codeFolder, const QString& deviceName, AvrPins pins)
{
    AvrBuildResult result;
    const AvrDevice* device = findAvrDevice(deviceName);
    if (!device) {
        result.log = "no AVR device known by the name " + deviceName + '\n';
        return result;
    }
    result.deviceFlashBytes = device->flashBytes;
    result.deviceRamBytes = device->ramBytes;
    const QString mmcu = QStringLiteral("-mmcu=") + QLatin1String(device->mmcu);
    QTemporaryDir work;
    const QString sourceDir = work.path() + "/src";
    if (!QDir().mkpath(sourceDir)) {
        result.log = "cannot create " + sourceDir + '\n';
        return result;
    }
    const QStringList sources = copyGeneratedFiles(codeFolder, sourceDir, result.log);
    if (sources.isEmpty()) {
        result.log += "no C files in " + codeFolder + '\n';
        return result;
    }
    declareHeaderConstants(sourceDir);
    const QString compiler = QStandardPaths::findExecutable("avr-gcc");
    const QString emulation = TargetEmulationDir();
    const QStringList flags = QStringList{mmcu} + dialectFlags("target_cflags_avr.txt");

    // The pins against the device's header first: a port it lacks is what the target's compiler
    // reports before anything else.
    if (pins == AvrPins::Checked && !checkPins(sources, compiler, mmcu, work.path(), result.log))
        return result;

    QStringList objects;
    for (const QString& source : sources) {
        const QString object = work.path() + '/' + QFileInfo(source).completeBaseName() + ".o";
        const QStringList arguments =
            QStringList{"-c"} + flags + QStringList{"-include", emulation + "/target_shim_avr.h",
                                                    "-I",       sourceDir,
                                                    "-I",       emulation + "/include",
                                                    "-I",       emulation,
                                                    source,     "-o",
                                                    object};
        if (!runBuildStep(compiler, arguments, work.path(), result.log))
            return result;
        result.constantsInRam << readOnlyDataSections(object, work.path(), result.log);
        objects << object;
    }
    // The library routines, declared as target_lib.h declares them for the chip.
    const QString stub = work.path() + "/avr_stub.o";
    if (!runBuildStep(compiler,
                      QStringList{"-c"} + flags +
                          QStringList{"-DPW_CODE_SPACE=__memx", "-I", emulation, emulation + "/avr_stub.c", "-o", stub},
                      work.path(), result.log))
        return result;
    const QString program = work.path() + "/program.elf";
    if (!runBuildStep(compiler,
                      QStringList{mmcu, "-Os", "-Wl,--gc-sections"} + objects + QStringList{stub, "-o", program},
                      work.path(), result.log))
        return result;
    const QString sizeTool = QStandardPaths::findExecutable("avr-size");
    const ProcessOutcome sized = runProcess(sizeTool, {program}, work.path(), CompileTimeoutMs);
    result.log += commandText(sizeTool, {program}) + '\n' + sized.output;
    result.built = sized.finished && sized.exitCode == 0 && readAvrSizes(sized.output, result);
    return result;
}

} // namespace pw
