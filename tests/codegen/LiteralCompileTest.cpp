// String literals as the generator writes them, compiled by real compilers and printed back: the
// C literals with the host C compiler (in the target dialect's code page), the Pascal literals
// with Free Pascal. Each must give back exactly the caption's bytes in Windows-1252.
#include "CodegenTestSupport.h"

#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"

#include <QProcess>
#include <QStandardPaths>

using namespace pw;
using namespace pw::test;

namespace {

// The captions cover quoting edge cases: double quotes, lone, doubled, leading and trailing
// apostrophes, backslashes, a trigraph-like sequence, CR LF, tab and control bytes, and non-ASCII
// characters that Windows-1252 encodes. None contains a NUL, where the C program's strlen would
// stop.
QStringList Captions()
{
    return {
        QStringLiteral("OK"),
        QStringLiteral("Say \"hi\"?"),
        QStringLiteral("it's"),
        QStringLiteral("'"),
        QStringLiteral("''"),
        QStringLiteral("'lead"),
        QStringLiteral("trail'"),
        QStringLiteral("a''b'c"),
        QStringLiteral("\""),
        QStringLiteral("back\\slash \\n"),
        QStringLiteral("?\?= trigraph ?\?/"),
        QStringLiteral("two\r\nlines\tand\x01\x1f"),
        QString::fromUtf8("Caf\u00e9 \u20ac 100% \u00bd"),
        QStringLiteral("x"),
    };
}

// Concatenates each caption's Windows-1252 bytes followed by '|', in order, which is exactly what
// both programs print. A caption that fails to encode is recorded as a failure but is still
// appended.
QByteArray ExpectedBytes(const QStringList& captions)
{
    QByteArray all;
    for (const QString& caption : captions) {
        QByteArray bytes;
        EXPECT_TRUE(EncodeCp1252(caption, bytes));
        all += bytes + '|';
    }
    return all;
}

// Runs program in workDir and returns its standard output; log, when given, receives stdout
// followed by stderr.
QByteArray RunProgram(const QString& program, const QStringList& arguments, const QString& workDir,
                      QString* log = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.start(program, arguments);
    // After two minutes without finishing, the run counts as a failure and yields empty output,
    // which the later comparison then also reports.
    if (!process.waitForFinished(120000)) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    const QByteArray out = process.readAllStandardOutput();
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    if (log)
        *log = QString::fromLocal8Bit(out) + err;
    // A non-zero exit is recorded, but the output is still returned, so the byte comparison runs
    // as well.
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << QString::fromLocal8Bit(out).toStdString()
                                     << err.toStdString();
    return out;
}

} // namespace

TEST(LiteralCompile, CLiteralsPrintBackTheCaption)
{
    const QString gcc = QStandardPaths::findExecutable("gcc");
    // Without gcc on the path the test is skipped rather than failed.
    if (gcc.isEmpty())
        GTEST_SKIP() << "no gcc";
    QTemporaryDir dir;
    const QStringList captions = Captions();
    {
        GeneratedFile f(dir.filePath("literals.c"));
        f.WriteLine("#include <stdio.h>");
        f.WriteLine("#include <string.h>");
        f.WriteLine("static const char *const texts[] = {");
        // Each caption goes through QuoteStringLiteral. With -Werror=trigraphs on the compile
        // line, a literal that leaves a trigraph in place fails the build.
        for (const QString& caption : captions)
            f.WriteLine("  " + QuoteStringLiteral(LanguageC, caption) + ",");
        f.WriteLine("};");
        f.WriteLine("int main(void) {");
        // Prints every text followed by '|', the same layout that ExpectedBytes builds.
        f.WriteLine("  for (unsigned i = 0; i < sizeof texts / sizeof texts[0]; ++i) {");
        f.WriteLine("    fwrite(texts[i], 1, strlen(texts[i]), stdout);");
        f.WriteLine("    putchar('|');");
        f.WriteLine("  }");
        f.WriteLine("  return 0;");
        f.WriteLine("}");
        f.Close();
    }
    // The code page of the generated files, as the target compilers read them.
    RunProgram(gcc,
               {"-std=gnu99", "-funsigned-char", "-finput-charset=CP1252", "-fexec-charset=CP1252", "-Werror=trigraphs",
                "literals.c", "-o", "literals"},
               dir.path());
    EXPECT_EQ(RunProgram(dir.filePath("literals"), {}, dir.path()), ExpectedBytes(captions));
}

TEST(LiteralCompile, PascalLiteralsPrintBackTheCaption)
{
    const QString fpc = QStandardPaths::findExecutable("fpc");
    if (fpc.isEmpty())
        GTEST_SKIP() << "no fpc";
    QTemporaryDir dir;
    const QStringList captions = Captions();
    {
        GeneratedFile f(dir.filePath("literals.pas"));
        f.WriteLine("program literals;");
        f.WriteLine("begin");
        // Each caption is written together with its '|' separator in one write call, the same
        // layout as the C program.
        for (const QString& caption : captions)
            f.WriteLine("  write(" + QuoteStringLiteral(LanguagePascal, caption) + ", '|');");
        f.WriteLine("end.");
        f.Close();
    }
    QString log;
    // -FE puts the executable in the temporary directory; the compiler's output is kept and shown
    // if the comparison fails.
    RunProgram(fpc, {"-v0", "-FE" + dir.path(), "literals.pas"}, dir.path(), &log);
    EXPECT_EQ(RunProgram(dir.filePath("literals"), {}, dir.path()), ExpectedBytes(captions)) << log.toStdString();
}
