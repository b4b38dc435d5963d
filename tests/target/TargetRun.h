#pragma once
// Builds a folder of generated C files with the host C compiler against the emulation of the
// target libraries (tests/target) and runs it with a pen script, for GoogleTest programs of the
// code generator. See target_lib.h for what the emulation draws and logs, run_target.c for the
// pen script and the run modes.
//
//   pw::TargetRunOptions options;
//   options.displayWidth = 240;
//   options.displayHeight = 128;
//   options.penScript = "press 20 30 2\nrelease\n";
//   const pw::TargetRunResult run = pw::RunTargetProgram(codeFolder, options);
//   ASSERT_TRUE(run.ok()) << run.diagnostics();
//   EXPECT_TRUE(run.pixel(20, 30));
//   EXPECT_TRUE(run.calls.contains("NOTE Button1OnClick"));
//
// The generated files are copied into a work folder first: the controller headers
// "__T6963C.h" and "__SPIT6963C.h" are replaced by the emulation's own, and dotted pins
// ("sbit X at GPIOE_ODR.B2;") become plain names, which the shim's macros cannot do.
#include <QString>
#include <QStringList>

#include <vector>

namespace pw {

struct TargetRunOptions {
    int displayWidth = 128; // for controllers whose start-up takes no size (KS0108 family)
    int displayHeight = 64;
    QString penScript;        // text of a pen script; empty: the pen stays up
    QString mode;             // "main", "start" or empty (run_target.c chooses)
    QStringList extraSources; // more C files compiled with the shim (a test harness)
    QStringList extraFlags;   // more compiler flags for the generated files, e.g. "-DNAME=1"
    QStringList sources;      // the generated C files to compile (file names in the folder); empty:
                              // every one (the headers are always there)
    QStringList extraObjects; // objects linked in too (CompileTargetObjects)
    bool ownMain = false;     // the extra sources bring main() (compiled with
                              // PW_TARGET_HARNESS, so the shim keeps it): the runner is not
                              // linked, the program runs without arguments in <work>/out, and
                              // its own calls.log / framebuffer.pbm there are read back
    QString extMemoryFile;    // served as external memory (the binary resource file)
    QString workDir;          // build and output folder; empty: a temporary one, removed after
    int timeoutMs = 5000;     // time budget of the run
};

struct TargetRunResult {
    bool compiled = false;
    bool ran = false; // the program ran and ended by itself (not killed)
    int exitCode = -1;
    QString compileLog; // compiler command lines and their output
    QString output;     // what the program printed
    QString stopReason; // "returned", "pen-done", "timeout", "log-full" (the END line)
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // row by row, 1 = drawn
    QStringList calls;                 // the call log, one line per call or note
    QStringList errors;                // its "ERROR ..." lines
    QString workDir;                   // holds framebuffer.pbm and calls.log when options.workDir was set

    bool ok() const { return compiled && ran && exitCode == 0; }
    bool pixel(int x, int y) const;
    int countPixels(int x1, int y1, int x2, int y2) const; // drawn pixels in the inclusive box
    // The inclusive box as text, one line per row, '#' drawn and '.' clear: for golden
    // comparisons and readable failure messages.
    QString art(int x1, int y1, int x2, int y2) const;
    QString diagnostics() const; // compile log, output and errors, for failure messages
};

TargetRunResult RunTargetProgram(const QString& codeFolder, const TargetRunOptions& options = {});

// The named C files of a folder of generated files compiled as RunTargetProgram compiles them,
// into objectDir (which they outlive only as long as it stays): for many runs of programs that
// differ in one file, the others are compiled once and linked in as extraObjects while each run
// compiles only its own (options.sources). Returns the objects, or none when a file is missing or
// does not compile; the log gets the command lines and the compiler's output.
QStringList CompileTargetObjects(const QString& codeFolder, const QStringList& sources, const QString& objectDir,
                                 QString& log);

// The folder of the emulation's sources (tests/target).
QString TargetEmulationDir();

// A build of a folder of generated C files for an AVR device with avr-gcc: each file through
// target_shim_avr.h with the flags of target_cflags_avr.txt (every warning an error, so that a
// pointer into code memory that is not marked so, or a constant that overflows the chip's 16-bit
// int, fails), linked with the empty library routines of avr_stub.c, then measured with avr-size.
// The shim makes every pin a variable of its own; the ports and bits the pins name ("sbit DriveA at
// PORTA2_bit;", "char Data at PINC;") are checked apart against the device's own header, so that a
// pin on a port the device lacks fails the build as it fails on the target.
struct AvrBuildResult {
    bool built = false;
    QString log;        // command lines and their output
    int flashBytes = 0; // text + data: code and constants, and the initial values of variables
    int ramBytes = 0;   // data + bss: the variables (the stack comes on top)
    // Named constant tables and records of the generated files that lie in RAM: one that has lost
    // its code-memory qualifier (gcc puts a plain const object into RAM on this chip).
    QStringList constantsInRam;
    // The device's memories.
    int deviceFlashBytes = 0;
    int deviceRamBytes = 0;
};

// Empty when avr-gcc, avr-size and avr-objdump are found, else what is missing.
QString MissingAvrTools();
// Whether the pins are checked against the device's header: a program made for the host emulation,
// its pins in another architecture's spelling, is built with them unchecked.
enum class AvrPins { Checked, Unchecked };
// device: the name a project gives it, "ATMEGA16" or "ATMEGA128" (any letter case); another name
// fails the build.
AvrBuildResult BuildForAvr(const QString& codeFolder, const QString& device = QStringLiteral("ATMEGA128"),
                           AvrPins pins = AvrPins::Checked);

} // namespace pw
