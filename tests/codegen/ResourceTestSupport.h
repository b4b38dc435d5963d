/*
 * Builds a project around one 240-by-128 display context and a target configuration, lets a test
 * add screens, a resource collection, captioned objects and image objects, and then Prepare copies
 * it all into the run's GeneratorState and readies the code folder. Screens must be added before
 * Prepare, which takes its screen list at that moment. After a resources step, the test reads the
 * written files back through OutputPath, ReadBytes and ReadLines. The project file and the output
 * folder both live in one temporary folder.
 */
#pragma once
// A small project for the tests of the resources step: settings, screens with labels and image
// objects, an optional resource collection, and the generator state of a run over them, writing
// into a temporary code folder.
#include "codegen/GenerationRun.h"
#include "codegen/GeneratorState.h"
#include "model/objects/DisplayObjects.h"
#include "model/settings/TargetConfig.h"
#include "model/Screen.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace pw::test {

// Members are public so tests can reach target, dir, screens and g directly.
class ResourceProject {
public:
    // Defaults to C, a KS0108 controller and the PIC architecture; the display size is set the
    // same way on the context and on the target.
    explicit ResourceProject(int language = LanguageC, const QString& controller = QStringLiteral("KS0108"),
                             TArchitecture architecture = _arPIC)
    {
        context = std::make_shared<DisplayContext>();
        context->ControllerName = controller;
        context->DisplayWidth = 240;
        context->DisplayHeight = 128;
        target.Language = quint8(language);
        target.Architecture = architecture;
        target.Controller = controller;
        target.DisplayWidth = 240;
        target.DisplayHeight = 128;
        project.TargetSource = &target;
        // The project file sits in the temporary folder, which QTemporaryDir removes together with
        // this object.
        project.FileName = dir.path() + QStringLiteral("/Demo.pnwrt");
    }

    TMyScreen& AddScreen()
    {
        // Every screen shares the one context; names count up from Screen1.
        screens.push_back(std::make_unique<TMyScreen>(context));
        screens.back()->Name = QStringLiteral("Screen%1").arg(screens.size());
        return *screens.back();
    }
    // Returns the last screen added, making a first one when there is none.
    TMyScreen& Screen() { return screens.empty() ? AddScreen() : *screens.back(); }
    // The collection is created on the first call, and every call sets it as project.Resources.
    TMyScreen& Collection()
    {
        if (!collection)
            collection = std::make_unique<TMyScreen>(context);
        project.Resources = collection.get();
        return *collection;
    }

    template <typename T = TDgrLabel>
    T& AddCaptioned(TMyScreen& screen, const QString& name, const QString& face, int size, int style = 0,
                    int first = 32, int last = 127)
    {
        // The reference is taken before ownership moves to the diagram. Moving the unique_ptr
        // leaves the object where it is, so the returned reference stays valid while the screen
        // lives.
        auto owned = std::make_unique<T>(*context);
        T& object = *owned;
        object.Name = name;
        object.TextCells[0].Font.Name = face;
        object.TextCells[0].Font.Size = size;
        object.TextCells[0].Font.Style = TFontStyles(style);
        object.StartChar = first;
        object.EndChar = last;
        screen.Diagram->AddControl(std::move(owned));
        return object;
    }

    // An image object whose matrix (display-sized) holds the rows of `art` ('#' lit) at the top
    // left, the object as large as the picture.
    TDgrImage& AddImage(TMyScreen& screen, const QString& name, const QString& path,
                        const std::vector<std::string>& art)
    {
        auto owned = std::make_unique<TDgrImage>(*context);
        TDgrImage& image = *owned;
        image.Name = name;
        image.PicturePath = path;
        image.PictureHeight = int(art.size());
        // The first row sets the width; empty art gives a picture with no pixels.
        image.PictureWidth = art.empty() ? 0 : int(art.front().size());
        image.SetBounds(0, 0, image.PictureWidth, image.PictureHeight);
        image.PixelMatrix.Resize(context->DisplayWidth, context->DisplayHeight);
        for (int y = 0; y < int(art.size()); ++y)
            for (int x = 0; x < int(art[size_t(y)].size()); ++x)
                image.PixelMatrix.Set(x, y, art[size_t(y)][size_t(x)] == '#' ? _clDraw : _clClear);
        screen.Diagram->AddControl(std::move(owned));
        return image;
    }

    // The state of a run over the project, as the run sets it up before its resources step.
    GeneratorState& Prepare(int gridSizeX = 1)
    {
        // Screens added after this call are missing from the run.
        project.ScreenList = ScreenPointers(screens);
        g.Project = &project;
        g.Target = target;
        g.Screens = project.ScreenList;
        g.ProjectFileName = project.FileName;
        g.ProjectName = QStringLiteral("Demo");
        g.OutputFolder = dir.path() + QStringLiteral("/code/");
        // One grid size serves both axes.
        g.GridSizeX = g.GridSizeY = gridSizeX;
        g.ResetRunState();
        // SPI controllers get the "SPI_" prefix; others get none.
        g.SpiPrefix = target.IsSpiController() ? QStringLiteral("SPI_") : QString();
        FillUsedObjectsTypes(g);
        PrepareCodeFolder(g);
        return g;
    }

    // For example, "_resources.c" gives <temporary folder>/code/Demo_resources.c.
    QString OutputPath(const QString& suffix) const { return g.OutputFolder + g.ProjectName + suffix; }
    QByteArray ReadBytes(const QString& suffix) const
    {
        QFile file(OutputPath(suffix));
        // A file that cannot be opened reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList ReadLines(const QString& suffix) const { return SplitLines(DecodeCp1252(ReadBytes(suffix))); }

    QTemporaryDir dir;
    std::shared_ptr<DisplayContext> context;
    TargetConfig target;
    std::vector<std::unique_ptr<TMyScreen>> screens;
    std::unique_ptr<TMyScreen> collection;
    ProjectSnapshot project;
    GeneratorState g;
};

} // namespace pw::test
