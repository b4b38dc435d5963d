#pragma once
// Projects and helpers of the touch and start-up text tests.
#include "RuntimeTestSupport.h"

namespace pw::test {

// Every touchable kind in each of its forms on Screen1 (RAM), with a line and a progress bar that
// are never touched; a static Screen2 with a constant box when staticSecond.
inline void BuildTouchKindsProject(TestProject& p, bool staticSecond)
{
    TMyScreen* s = p.AddScreen(QStringLiteral("Screen1"));
    s->StartScreen = true;
    p.Add<TDgrButton>(s, QStringLiteral("Button1"), false, QStringLiteral("B"));
    p.Add<TDgrButton>(s, QStringLiteral("CButton1"), true, QStringLiteral("C"));
    p.Add<TDgrButtonRound>(s, QStringLiteral("ButtonRound1"), false, QStringLiteral("R"));
    p.Add<TDgrButtonRound>(s, QStringLiteral("CButtonRound1"), true, QStringLiteral("CR"));
    p.Add<TDgrLabel>(s, QStringLiteral("Label1"), false, QStringLiteral("L"));
    p.Add<TDgrLabel>(s, QStringLiteral("CLabel1"), true, QStringLiteral("CL"));
    p.Add<TDgrImage>(s, QStringLiteral("Image1"));
    p.Add<TDgrImage>(s, QStringLiteral("CImage1"), true);
    p.Add<TDgrCircle>(s, QStringLiteral("Circle1"));
    p.Add<TDgrCircle>(s, QStringLiteral("CCircle1"), true);
    p.Add<TDgrCircleButton>(s, QStringLiteral("CircleButton1"), false, QStringLiteral("O"));
    p.Add<TDgrCircleButton>(s, QStringLiteral("CCircleButton1"), true, QStringLiteral("CO"));
    p.Add<TDgrBox>(s, QStringLiteral("Box1"));
    p.Add<TDgrBox>(s, QStringLiteral("CBox1"), true);
    p.Add<TDgrBoxRound>(s, QStringLiteral("BoxRound1"));
    p.Add<TDgrBoxRound>(s, QStringLiteral("CBoxRound1"), true);
    p.Add<TDgrLine>(s, QStringLiteral("Line1"));
    p.Add<TDgrCheckBox>(s, QStringLiteral("CheckBox1"), false, QStringLiteral("X"));
    p.Add<TDgrRadioButton>(s, QStringLiteral("RadioButton1"), false, QStringLiteral("Y"));
    p.Add<TDgrProgressBar>(s, QStringLiteral("ProgressBar1"));
    if (staticSecond)
        p.Add<TDgrBox>(p.AddScreen(QStringLiteral("Screen2"), true), QStringLiteral("CBox2"), true);
}

// Runs writer into a file with the state the driver file has when the touch routines are written
// (screen census taken, ScreenAccessPrefix set) and returns the file's path inside dir.
inline QString WriteTouchText(const TestProject& p, const QTemporaryDir& dir,
                              const std::function<void(GeneratedFile&, GeneratorState&)>& writer)
{
    GeneratorState g;
    WriteWith(
        p, [](GeneratedFile&, GeneratorState&) {}, &g);
    g.ScreenAccessPrefix = ScreenAccessPrefixFor(g);
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    GeneratedFile file(path);
    writer(file, g);
    file.Close();
    return path;
}

// A Pascal or Basic unit: every routine of its implementation part closed (the interface part only
// declares them) and "end." once, as its last line.
inline ::testing::AssertionResult UnitClosed(QStringList lines, int language)
{
    const qsizetype implementation =
        lines.indexOf(language == 2 ? QStringLiteral("implementation") : QStringLiteral("implements"));
    if (implementation >= 0)
        lines = lines.mid(implementation + 1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.count(QStringLiteral("end.")) != 1 || lines.last() != QLatin1String("end."))
        return ::testing::AssertionFailure() << "\"end.\" is not once at the end";
    lines.removeLast();
    return RoutinesClosed(lines, language);
}

} // namespace pw::test
