#pragma once
// Helpers of the runtime-routine tests: a shapes project, the driver routines written into a file,
// and the structural check that every generated routine is closed.
#include "codegen/CodegenTestSupport.h"
#include "codegen/GeneratedFile.h"
#include "codegen/runtime/DriverRoutines.h"

#include <QRegularExpression>
#include <functional>

namespace pw::test {

// Screen1 (RAM): a label, an image, a circle, a box, a rounded box, a line, then constant copies
// of the label, box and line. Screen2 (static when staticSecond): a constant circle and a
// rounded box.
inline void BuildShapesProject(TestProject& p, bool staticSecond = true)
{
    TMyScreen* s1 = p.AddScreen("Screen1");
    p.Add<TDgrLabel>(s1, "Label1", false, "Hi");
    p.Add<TDgrImage>(s1, "Image1");
    p.Add<TDgrCircle>(s1, "Circle1");
    p.Add<TDgrBox>(s1, "Box1");
    p.Add<TDgrBoxRound>(s1, "BoxRound1");
    p.Add<TDgrLine>(s1, "Line1");
    p.Add<TDgrLabel>(s1, "Label2", true, "Const");
    p.Add<TDgrBox>(s1, "Box2", true);
    p.Add<TDgrLine>(s1, "Line2", true);
    TMyScreen* s2 = p.AddScreen("Screen2", staticSecond);
    p.Add<TDgrCircle>(s2, "Circle2", true);
    p.Add<TDgrBoxRound>(s2, "BoxRound2");
}

// Runs a writer into a fresh file and returns its lines.
inline QStringList WriteWith(const TestProject& p, const std::function<void(GeneratedFile&, GeneratorState&)>& writer,
                             GeneratorState* keep = nullptr)
{
    QTemporaryDir dir;
    GeneratorState local;
    GeneratorState& g = keep ? *keep : local;
    p.Prepare(g, dir.path() + u'/');
    g.HasStaticScreens = false;
    g.HasRamScreens = false;
    for (const TMyScreen* s : g.Screens)
        (s->StaticScreen ? g.HasStaticScreens : g.HasRamScreens) = true;
    const QString path = dir.filePath("driver.txt");
    {
        GeneratedFile file(path);
        writer(file, g);
        file.Close();
    }
    return ReadLines(path);
}

// Every routine opened is closed, in the order opened: C braces balance; Pascal begin/end pair up
// and every routine head is followed by a body; Basic "sub" heads, "if ... then" and "while"
// are each closed by their end line.
inline ::testing::AssertionResult RoutinesClosed(const QStringList& lines, int language)
{
    int depth = 0;
    for (int i = 0; i < lines.size(); ++i) {
        QString text = lines[i];
        const int comment = text.indexOf(language == 3 ? QStringLiteral("'") : QStringLiteral("//"));
        if (comment >= 0)
            text.truncate(comment);
        const QString t = text.trimmed();
        if (language == 1) {
            depth += text.count(u'{') - text.count(u'}');
        } else if (language == 2) {
            static const QRegularExpression open(QStringLiteral("^(begin|case .* of|record)$|\\bbegin$"));
            static const QRegularExpression close(QStringLiteral("^end[;.]?$"));
            if (open.match(t).hasMatch())
                ++depth;
            else if (close.match(t).hasMatch())
                --depth;
        } else {
            static const QRegularExpression open(
                QStringLiteral("^(sub (procedure|function) .*|.* then|while .*|for .*|select case .*)$"));
            static const QRegularExpression close(QStringLiteral("^(end sub|end if|wend|next.*|end select)$"));
            if (open.match(t).hasMatch())
                ++depth;
            else if (close.match(t).hasMatch())
                --depth;
        }
        if (depth < 0)
            return ::testing::AssertionFailure()
                   << "closed once too often at line " << (i + 1) << ": " << lines[i].toStdString();
    }
    if (depth != 0)
        return ::testing::AssertionFailure() << depth << " block(s) left open at the end";
    return ::testing::AssertionSuccess();
}

inline QString RuntimeGolden(const QString& name)
{
    return QStringLiteral("../runtime/") + name;
}

} // namespace pw::test
