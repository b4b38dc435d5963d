#pragma once
// What the files of the main window share: their includes, the designer hooks and small helpers.
#include "shell/MainWindow.h"

#include "codegen/GenerationRun.h"
#include "model/commands/ArrangeCommands.h"

#include "dialogs/NewProjectDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/SaveBoardDialog.h"
#include "model/settings/Boards.h"
#include "model/Constants.h"
#include "model/NameHelpers.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"
#include "editor/CodeView.h"
#include "editor/CppHighlighter.h"
#include "shell/GeneratedCodeFiles.h"
#include "editor/PasHighlighter.h"
#include "shell/ProgressWindow.h"
#include "shell/StatusPanel.h"
#include "editor/VbHighlighter.h"
#include "diagram/Control.h"
#include "diagram/Diagram.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QUrl>
#include <QUrlQuery>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "designer/DesignerPanel.h"
#include "designer/InspectorPanel.h"
#include "designer/LayerSelector.h"
#include "designer/ObjectPalette.h"

// Forwards to the design surface. Calls that come while the window is still being built (the
// first values of the tool bars' controls) find no surface yet and do nothing.
#define WITH_DESIGNER(call)                                                                                            \
    do {                                                                                                               \
        if (DesignerPanel* designer = Designer())                                                                      \
            designer->call;                                                                                            \
    } while (false)

namespace pw::mainwindow {

// Whether the user sees a panel: shown and, when it shares its place with other panels as tabs,
// the tab in front. Qt keeps a tab behind another one "visible", so that is not enough.
inline bool IsPanelInSight(const QDockWidget* dock)
{
    return dock->isVisible() && !dock->visibleRegion().isEmpty();
}

inline const QString kMainSection = QStringLiteral("frmMain");
inline const QString kDockingSection = QStringLiteral("DockPanel1");
inline const QString kOptionsSection = QStringLiteral("frmOptions");
constexpr int kLayoutVersion = 1;

inline QString SettingsIniPath()
{
    return UserDir() + QStringLiteral("/Settings.ini");
}

inline QString DockingIniPath()
{
    return UserDir() + QStringLiteral("/docking.ini");
}

inline QString ProjectFilter()
{
    return QStringLiteral(" Panelwright Project (*.pnwrt)");
}

inline QString FileFilter(ProjectFileDialogs::Kind kind)
{
    switch (kind) {
    case ProjectFileDialogs::Kind::Project: return ProjectFilter();
    case ProjectFileDialogs::Kind::CustomObject: return QStringLiteral(" Panelwright Object (*.vto)");
    default: return QStringLiteral("Screen files(*.scr)");
    }
}

inline bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

inline bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

} // namespace pw::mainwindow
