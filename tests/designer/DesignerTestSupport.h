#pragma once
// A designer session for the widget tests: settings store and controller, a project with an open
// file name and one screen, the display panel and the palette in one shown window, the panel on the
// project's and the settings' signals; helpers that click, drag and drop like a user.
#include "designer/DesignerPanel.h"
#include "designer/ObjectPalette.h"
#include "diagram/TextMeasurer.h"
#include "model/objects/DisplayObjects.h"
#include "model/commands/LayerManager.h"
#include "model/Project.h"
#include "model/settings/ProgramSettings.h"
#include "model/settings/SettingsController.h"
#include "platform/FakeDialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

static inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
static inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{' << list.join(QStringLiteral("|")).toStdString() << '}';
}

namespace pw::test {

// Records what the surface tells the panels around it.
class RecordingHooks {
public:
    QStringList calls;
    void Attach(DesignerPanel& panel)
    {
        QObject::connect(&panel, &DesignerPanel::objectInspected,
                         [this](DiagramControl& c) { calls << QStringLiteral("inspect ") + c.Name; });
        QObject::connect(&panel, &DesignerPanel::selectionInspected,
                         [this] { calls << QStringLiteral("inspect selection"); });
        QObject::connect(&panel, &DesignerPanel::inspectorRowTextChanged, [this](int rowId, const QString& text) {
            calls << QStringLiteral("row %1=%2").arg(InspectorRowCaption(rowId), text);
        });
        QObject::connect(&panel, &DesignerPanel::popupMenuRequested, [this] { calls << QStringLiteral("popup"); });
        QObject::connect(&panel, &DesignerPanel::userCodeRequested, [this] { calls << QStringLiteral("user code"); });
    }
};

// Records the status bar's texts the project asks for.
class StatusViews {
public:
    QStringList status;
    void Attach(Project& project)
    {
        QObject::connect(&project, &Project::statusChanged,
                         [this](const QString& selection, const QString& screen, const QString&) {
                             status << selection + u'|' + screen;
                         });
    }
};

struct DesignerSession {
    explicit DesignerSession(const QString& size = QStringLiteral("128x64"),
                             const QString& controller = QStringLiteral("KS0108"))
    {
        TargetConfig t = controller_.target();
        t.DisplaySize = size;
        t.ShownController = controller;
        t.Controller = controller;
        controller_.SetTarget(t);
        settings.ShowObjectHints = true;
        project.SetTextMeasurer(std::make_shared<FixedTextMeasurer>());
        panel = new DesignerPanel(project);
        palette = new ObjectPalette(*panel);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(palette);
        layout->addWidget(panel, 1);
        palette->setFixedWidth(190);
        statusViews.Attach(project);
        hooks.Attach(*panel);
        project.SetProjectFileName(folder.filePath(QStringLiteral("Demo.pnwrt")));
        project.AddScreen(nullptr);
        window.resize(1000, 640);
        window.show();
        QApplication::processEvents();
    }
    ~DesignerSession() { project.disconnect(); }

    // The layer list attached to the surface, its selected row set as a click on it would.
    void SelectLayerRow(int row)
    {
        panel->SetLayerList(&layers);
        layers.SelectOnly(row);
    }

    TMyScreen& screen() const { return *project.CurrentScreen(); }
    TatDiagram& diagram() const { return *project.CurrentScreen()->Diagram; }
    QWidget* surface() const { return panel->view()->viewport(); }

    // The window point of a diagram point.
    QPoint At(double x, double y) const { return panel->view()->ToWindow(QPointF(x, y)).toPoint(); }

    void ClickPalette(const QString& caption) const
    {
        const QRect r = palette->ButtonRect(caption);
        ASSERT_FALSE(r.isEmpty()) << caption.toStdString();
        QTest::mouseClick(palette->tree()->viewport(), Qt::LeftButton, {}, r.center());
    }
    void ClickSurface(QPoint windowPos, Qt::KeyboardModifiers mods = {}) const
    {
        QTest::mouseClick(surface(), Qt::LeftButton, mods, windowPos);
    }
    void Drag(QPoint from, QPoint to) const
    {
        QTest::mousePress(surface(), Qt::LeftButton, {}, from);
        QTest::mouseMove(surface(), (from + to) / 2);
        QTest::mouseMove(surface(), to);
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, to);
    }
    // A palette press (which arms the drag) and a drop of that button on the surface.
    void DropFromPalette(const QString& caption, QPoint windowPos) const
    {
        const QRect r = palette->ButtonRect(caption);
        QTest::mousePress(palette->tree()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(palette->tree()->viewport(), Qt::LeftButton, {}, r.center());
        std::unique_ptr<QMimeData> data(ObjectPalette::MimeDataFor(caption));
        QDragEnterEvent enter(windowPos, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface(), &enter);
        QDropEvent drop(QPointF(windowPos), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface(), &drop);
    }
    void Key(int key, Qt::KeyboardModifiers mods = {}) const { QTest::keyClick(panel->view(), Qt::Key(key), mods); }
    // A new object of the kind on the current layer at a position, as the palette would add it.
    DiagramControl* Add(ObjectKind kind, double left, double top) const
    {
        std::unique_ptr<DiagramControl> object = CreateDisplayObject(kind, *project.displayContext());
        if (object->IsLine()) {
            auto* line = static_cast<DiagramLine*>(object.get());
            line->SetFirstPoint({left, top});
            line->SetSecondPoint({left + 20, top + 20});
        } else {
            static_cast<Block*>(object.get())->SetLeft(left);
            static_cast<Block*>(object.get())->SetTop(top);
        }
        return diagram().AddControl(std::move(object));
    }

    ScopedFakeDialogs dialogs;
    QTemporaryDir folder;
    ProgramSettings settings;
    SettingsController controller_{settings};
    Project project{controller_.settings()};
    const bool attached_ = (controller_.SetProject(&project), true);
    LayerManager layers{project};
    StatusViews statusViews;
    RecordingHooks hooks;
    QWidget window;
    DesignerPanel* panel = nullptr;
    ObjectPalette* palette = nullptr;
};

} // namespace pw::test
