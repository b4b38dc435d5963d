// links: pw_shell
// Highlighting a 10,000-line generated file: the scanners over every line with the range carried
// from line to line (budget: under 100 ms per language), and, for comparison, the whole document
// coloured through the code view's adapter.
#include "editor/CodeView.h"
#include "editor/CppHighlighter.h"
#include "editor/PasHighlighter.h"
#include "editor/VbHighlighter.h"

#include <QApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// Every language's text is cut to exactly this many lines, whatever its block length.
constexpr int kLines = 10000;

// Every "%1" becomes the block's index, so names and numbers differ between blocks. The block
// mixes comments, strings, directives, hex, binary and float literals, a character escape and an
// asm section, so the scanner meets many token kinds.
const char* const kCBlock[] = {
    "/* Object %1: a button of screen 2, see http://panelwright.example/help */",
    "TButton Button%1;",
    "char Button%1_Caption[7] = \"Button\";",
    "#define BUTTON%1_LEFT  %1",
    "void DrawButton%1(TButton *aButton) {",
    "  if (aButton->Visible == 1) {",
    "    Glcd_Rectangle(aButton->Left, aButton->Top, aButton->Left + aButton->Width - 1, 0x%1);",
    "    Glcd_Write_Text(aButton->Caption, aButton->Left + 2, 1, 0b0001);  // caption",
    "    x = 1.5e-3 * %1UL; c = '\\n';",
    "  }",
    "  asm {",
    "    nop ; /* wait */",
    "  }",
    "}",
    "",
};

// The Pascal block: brace and (* *) comments, a compiler directive, $ hex and # character
// literals.
const char* const kPascalBlock[] = {
    "{ Object %1: a button of screen 2, see http://panelwright.example/help }",
    "var Button%1 : TButton;",
    "const Button%1_Caption : string[7] = 'Button';",
    "{$IFDEF P18} const BUTTON%1_LEFT = $%1; {$ENDIF}",
    "procedure DrawButton%1(var aButton : TButton);",
    "begin",
    "  if (aButton.Visible = 1) then",
    "    Glcd_Rectangle(aButton.Left, aButton.Top, aButton.Left + aButton.Width - 1, %1);",
    "  x := 1.5e-3 * %1; c := #13; // caption",
    "  asm",
    "    nop (* wait *)",
    "  end;",
    "end;",
    "",
};

// The Basic block: apostrophe comments, an #IF line, $ and % literals and an asm section.
const char* const kBasicBlock[] = {
    "' Object %1: a button of screen 2, see http://panelwright.example/help",
    "dim Button%1 as TButton",
    "const Button%1_Caption as string[7] = \"Button\"",
    "#IF P18 # const BUTTON%1_LEFT = $%1",
    "sub procedure DrawButton%1(dim byref aButton as TButton)",
    "  if (aButton.Visible = 1) then",
    "    Glcd_Rectangle(aButton.Left, aButton.Top, aButton.Left + aButton.Width - 1, %1)",
    "    x = 1.5e-3 * %1 : c = %0101 ' caption",
    "  end if",
    "  asm",
    "    MOVLW #12 ; wait",
    "  end asm",
    "end sub",
    "",
};

// Repeats the block, numbering each copy, until kLines lines; the inner check can stop mid-block.
// Example: the 15-line C block gives 666 whole copies (9990 lines) plus the first 10 lines of copy
// 666.
template <size_t N>
QStringList MakeLines(const char* const (&block)[N])
{
    QStringList lines;
    for (int i = 0; lines.size() < kLines; ++i)
        for (size_t j = 0; j < N && lines.size() < kLines; ++j)
            lines << QString::fromLatin1(block[j]).replace(QLatin1String("%1"), QString::number(i));
    return lines;
}

// The range each line returns is fed into the next, so a comment or asm block opened on one line
// colours the lines after it.
void ScanAll(benchmark::State& state, pw::Highlighter& highlighter, const QStringList& lines)
{
    std::vector<pw::HighlightToken> tokens;
    for (auto _ : state) {
        // Without the reset, an iteration would start in whatever range the previous one ended in.
        highlighter.ResetRange();
        int range = highlighter.Range();
        size_t count = 0;
        for (int i = 0; i < lines.size(); ++i) {
            range = highlighter.ScanLine(lines[i], range, tokens, i);
            // Summing the token counts keeps each scan's output in use. The vector is reused
            // across lines.
            count += tokens.size();
        }
        benchmark::DoNotOptimize(count);
    }
    // Items are lines, so the reported rate reads as lines per second.
    state.SetItemsProcessed(state.iterations() * lines.size());
    state.counters["budget_ms"] = 100;
}

void BM_ScanC(benchmark::State& state)
{
    pw::TSynCppSyn highlighter;
    ScanAll(state, highlighter, MakeLines(kCBlock));
}

void BM_ScanPascal(benchmark::State& state)
{
    pw::TSynPasSyn highlighter;
    ScanAll(state, highlighter, MakeLines(kPascalBlock));
}

void BM_ScanBasic(benchmark::State& state)
{
    pw::TSynVBSyn highlighter;
    ScanAll(state, highlighter, MakeLines(kBasicBlock));
}

// The document path needs a GUI application for its fonts.
void EnsureApplication()
{
    // Static because the application keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "bench_highlight";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // The offscreen platform is chosen only when none is set, so the caller's choice still
        // holds.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

void BM_DocumentC(benchmark::State& state)
{
    EnsureApplication();
    pw::TSynCppSyn highlighter;
    const QString text = MakeLines(kCBlock).join('\n');
    for (auto _ : state) {
        // A fresh document each iteration: every pass colours all 10,000 blocks from nothing, with
        // construction and setPlainText timed too.
        QTextDocument document;
        document.setPlainText(text);
        pw::HighlighterAdapter adapter(&document);
        adapter.SetHighlighter(&highlighter); // colours every block
        benchmark::DoNotOptimize(document.lastBlock().userState());
    }
}

} // namespace

BENCHMARK(BM_ScanC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanPascal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBasic)->Unit(benchmark::kMillisecond);
// Unlike the scans, the document path sets no budget counter; it is there for comparison.
BENCHMARK(BM_DocumentC)->Unit(benchmark::kMillisecond);
