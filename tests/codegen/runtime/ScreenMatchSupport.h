#pragma once
// Comparing what a whole generated program draws with what the designer shows: the display
// families and project forms the comparisons run over, the designer's one-bit picture turned into
// "ink" the way the framebuffer holds it, the within-one-pixel match, golden framebuffers in plain
// PBM, and enlarged pictures for looking at.
#include "TouchRunSupport.h"

#include "model/objects/ObjectPainters.h"
#include "model/settings/SettingsController.h"

#include <QImage>

#include <algorithm>
#include <vector>

namespace pw::test {

// One display family with a display size the project is made for.
struct DisplayVariant {
    const char* controller;
    int width, height;
};

// Every controller family: KS0108, T6963C (and its twin RA6963, which the designer also shows black
// on white), S1D13700, and the SPI forms of KS0108 and T6963C.
inline const std::vector<DisplayVariant>& AllDisplayFamilies()
{
    static const std::vector<DisplayVariant> families = {
        {"KS0108", 128, 64},    {"T6963C", 240, 128},         {"RA6963", 128, 128},
        {"S1D13700", 320, 240}, {"SPI_Glcd_KS0108", 128, 64}, {"SPI_T6963C_T6963C", 240, 64},
    };
    return families;
}

// The way a project is made: its objects constant (Static_) or in RAM, its screens addressed by
// identifier (a static second screen makes identifiers) or by pointer.
struct ProjectForm {
    bool constant;
    bool byId;
    std::string name() const
    {
        return std::string(constant ? "constant" : "RAM") + (byId ? ", by identifier" : ", by pointer");
    }
};

inline const std::vector<ProjectForm>& AllProjectForms()
{
    static const std::vector<ProjectForm> forms = {{false, false}, {false, true}, {true, false}, {true, true}};
    return forms;
}

// A framebuffer-sized picture of ink: 1 where the display is lit in its draw colour.
struct InkPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> ink;

    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && ink[size_t(y * width + x)]; }
    bool operator==(const InkPicture&) const = default;

    static InkPicture Of(const TargetRunResult& run) { return {run.width, run.height, run.pixels}; }

    // The designer's one-bit picture sets a pixel where its colour is not black. Displays that it
    // shows black on white (T6963C, RA6963, S1D13700) draw in black, so there the ink is the
    // unset pixels; elsewhere it is the set ones.
    static InkPicture OfDesigner(const QImage& oneBit, const QString& controller)
    {
        const bool blackInk = DrawColors(controller).Draw == clBlack;
        InkPicture p{oneBit.width(), oneBit.height(), {}};
        p.ink.resize(size_t(p.width * p.height));
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                p.ink[size_t(y * p.width + x)] = (oneBit.pixelIndex(x, y) == 1) != blackInk;
        return p;
    }

    // The part of the picture inside the inclusive box, as text ('#' ink).
    QString art(int x1, int y1, int x2, int y2) const
    {
        QString text;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x)
                text += at(x, y) ? u'#' : u'.';
            text += u'\n';
        }
        return text;
    }
    InkPicture cropped(int w, int h) const
    {
        InkPicture p{w, h, std::vector<unsigned char>(size_t(w * h))};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.ink[size_t(y * w + x)] = at(x, y);
        return p;
    }
    int count() const { return int(std::count(ink.begin(), ink.end(), 1)); }
};

// "Within one pixel": every ink pixel of each picture has an ink pixel of the other at Chebyshev
// distance at most 1 (the pixel itself or one of its eight neighbours), both ways. A shape one
// pixel larger, smaller or shifted passes; a missing or extra part, a filled shape drawn as an
// outline, or a shift of two pixels does not.
inline ::testing::AssertionResult WithinOnePixel(const InkPicture& target, const InkPicture& designer)
{
    if (target.width != designer.width || target.height != designer.height)
        return ::testing::AssertionFailure() << "sizes differ: target " << target.width << "x" << target.height
                                             << ", designer " << designer.width << "x" << designer.height;
    auto near = [](const InkPicture& p, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (p.at(x + dx, y + dy))
                    return true;
        return false;
    };
    QStringList far;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x) {
            const char* which = target.at(x, y) && !near(designer, x, y)   ? "target only"
                                : designer.at(x, y) && !near(target, x, y) ? "designer only"
                                                                           : nullptr;
            if (!which)
                continue;
            if (firstX < 0)
                firstX = x, firstY = y;
            far << QStringLiteral("(%1,%2) %3").arg(x).arg(y).arg(QLatin1String(which));
        }
    if (far.isEmpty())
        return ::testing::AssertionSuccess();
    const int x1 = std::max(0, firstX - 12), y1 = std::max(0, firstY - 6);
    const int x2 = std::min(target.width - 1, firstX + 12), y2 = std::min(target.height - 1, firstY + 6);
    return ::testing::AssertionFailure() << far.size()
                                         << " pixel(s) more than one pixel away from the other picture's ink: "
                                         << far.mid(0, 8).join(QStringLiteral(", ")).toStdString()
                                         << "\ntarget around (" << x1 << "," << y1 << "):\n"
                                         << target.art(x1, y1, x2, y2).toStdString() << "designer:\n"
                                         << designer.art(x1, y1, x2, y2).toStdString();
}

// Writes the picture enlarged four times (ink dark on a pale ground) into the test binary folder,
// for looking at.
inline void WriteEnlarged(const InkPicture& p, const QString& name)
{
    QImage image(p.width, p.height, QImage::Format_RGB32);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            image.setPixel(x, y, p.at(x, y) ? qRgb(20, 20, 20) : qRgb(230, 240, 230));
    image.scaled(p.width * 4, p.height * 4)
        .save(QStringLiteral(PW_TEST_BINARY_DIR "/") + name + QStringLiteral(".png"));
}

// Plain PBM ("P1", one text row per pixel row, 1 = ink), so a changed golden framebuffer reads as
// a picture in a diff.
inline QByteArray PlainPbm(const InkPicture& p)
{
    QByteArray text = "P1\n" + QByteArray::number(p.width) + ' ' + QByteArray::number(p.height) + '\n';
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x)
            text += p.at(x, y) ? '1' : '0';
        text += '\n';
    }
    return text;
}

inline bool ReadPlainPbm(const QString& path, InkPicture& p)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> tokens = file.readAll().simplified().split(' ');
    if (tokens.size() < 3 || tokens[0] != "P1")
        return false;
    p.width = tokens[1].toInt();
    p.height = tokens[2].toInt();
    QByteArray bits;
    for (qsizetype i = 3; i < tokens.size(); ++i)
        bits += tokens[i];
    if (p.width <= 0 || p.height <= 0 || bits.size() != qsizetype(p.width) * p.height)
        return false;
    p.ink.assign(size_t(p.width * p.height), 0);
    for (qsizetype i = 0; i < bits.size(); ++i)
        p.ink[size_t(i)] = bits[i] == '1';
    return true;
}

inline QString FramebufferGolden(const QString& name)
{
    return QStringLiteral(PW_FIXTURES_DIR "/runtime/framebuffers/") + name + QStringLiteral(".pbm");
}

// Compares a framebuffer with its golden copy; PW_UPDATE_GOLDEN=1 writes the golden copy instead
// (after it was looked at as a picture: WriteEnlarged).
inline ::testing::AssertionResult MatchesGoldenFramebuffer(const InkPicture& p, const QString& name)
{
    const QString path = FramebufferGolden(name);
    if (qEnvironmentVariableIsSet("PW_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(PlainPbm(p)) < 0)
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    InkPicture golden;
    if (!ReadPlainPbm(path, golden))
        return ::testing::AssertionFailure() << "missing or unreadable golden framebuffer " << path.toStdString();
    if (golden == p)
        return ::testing::AssertionSuccess();
    if (golden.width != p.width || golden.height != p.height)
        return ::testing::AssertionFailure() << name.toStdString() << ": size " << p.width << "x" << p.height
                                             << ", golden " << golden.width << "x" << golden.height;
    int first = 0;
    while (golden.ink[size_t(first)] == p.ink[size_t(first)])
        ++first;
    const int fx = first % p.width, fy = first / p.width;
    const int x1 = std::max(0, fx - 12), y1 = std::max(0, fy - 6), x2 = std::min(p.width - 1, fx + 12),
              y2 = std::min(p.height - 1, fy + 6);
    return ::testing::AssertionFailure() << name.toStdString() << " differs from its golden framebuffer first at ("
                                         << fx << "," << fy << ")\nframebuffer:\n"
                                         << p.art(x1, y1, x2, y2).toStdString() << "golden:\n"
                                         << golden.art(x1, y1, x2, y2).toStdString();
}

// Makes the project's display context the display the program is generated for, so the objects
// take that display's colours and the designer's picture has its size.
inline void UseDisplay(GeneratedProgram& gp, const DisplayVariant& d)
{
    gp.P.Context->ControllerName = QLatin1String(d.controller);
    gp.P.Context->DisplayWidth = d.width;
    gp.P.Context->DisplayHeight = d.height;
    // The controller's pins for the board's architecture, as the settings dialog fills them when
    // the controller and size are chosen: the start-up code of some families drives them.
    TargetConfig& t = gp.P.Target;
    t.DisplaySize = QStringLiteral("%1x%2").arg(d.width).arg(d.height);
    ProgramSettings settings;
    SettingsController controller(settings);
    TargetConfig laidOut = controller.target();
    laidOut.Controller = t.Controller;
    laidOut.DisplaySize = t.DisplaySize;
    laidOut.Architecture = t.Architecture;
    laidOut.DisplayPins = t.DisplayPins;
    for (auto pin : {&TouchPanelConfig::DriveA, &TouchPanelConfig::DriveB, &TouchPanelConfig::DriveADirection,
                     &TouchPanelConfig::DriveBDirection})
        (laidOut.TouchPanel.*pin).Pin = (t.TouchPanel.*pin).Pin;
    controller.SetTarget(laidOut);
    controller.LoadControllerConnections();
    const TargetConfig chosen = controller.target();
    t.DisplayPins = chosen.DisplayPins;
    t.TouchPanel.DriveA = chosen.TouchPanel.DriveA;
    t.TouchPanel.DriveB = chosen.TouchPanel.DriveB;
    t.TouchPanel.DriveADirection = chosen.TouchPanel.DriveADirection;
    t.TouchPanel.DriveBDirection = chosen.TouchPanel.DriveBDirection;
}

// The start screen, and with byId a static second screen holding one constant box (screens are
// then addressed by identifier).
inline TMyScreen* AddStartScreen(GeneratedProgram& gp, const ProjectForm& form)
{
    TMyScreen* s = gp.P.AddScreen(QStringLiteral("Screen1"));
    s->StartScreen = true;
    if (form.byId)
        gp.P.Add<TDgrBox>(gp.P.AddScreen(QStringLiteral("Screen2"), true), QStringLiteral("Other"), true)
            ->SetBounds(0, 0, 5, 5);
    return s;
}

// Generates the program, runs Start_TP with the pen up, and checks the run came through cleanly.
inline ::testing::AssertionResult GenerateAndStart(GeneratedProgram& gp, TargetRunResult& run)
{
    try {
        gp.Generate();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "generation threw: " << e.what();
    }
    run = gp.Run(QString());
    if (!run.ok())
        return ::testing::AssertionFailure() << run.diagnostics().toStdString();
    if (!run.errors.isEmpty())
        return ::testing::AssertionFailure() << "errors of the emulation:\n" << run.errors.join(u'\n').toStdString();
    if (run.width != gp.P.Target.DisplayWidth || run.height != gp.P.Target.DisplayHeight)
        return ::testing::AssertionFailure() << "framebuffer " << run.width << "x" << run.height;
    return ::testing::AssertionSuccess();
}

} // namespace pw::test
