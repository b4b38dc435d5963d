#pragma once
// The colour themes of the window: the nine items of the theme combo on the "Themes" tool bar and
// the visual style each gives the parts of the window (tool bars, panels, pagers, screen tabs,
// code pages, status bar, resource panel). Each style name ("bsOffice2003Blue", "psWhidbey",
// "tsWindowsXP") stands for a set of colours that the window's style sheets and palettes are made
// from.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace pw {

// The theme combo's items in order ("Office2003Olive " ends with a blank).
const QStringList& ThemeNames();

struct ThemeStyles {
    QString ToolBars;
    QString Panels;
    QString Pagers;
    QString DisplayTabs;
    QString CodePages;
    QString StatusBar;
    QString ResourcePanel;
    bool operator==(const ThemeStyles&) const = default;
};

// The styles in force after choosing the theme at index: a part the theme leaves alone keeps its
// style from current; an index outside the list changes nothing.
ThemeStyles ThemeStylesFor(int index, const ThemeStyles& current);

// The colours a style name stands for: a light and a dark end of the gradient, the text and the
// border colour (the prefix of the name is ignored).
struct StyleColors {
    QColor Light;
    QColor Dark;
    QColor Text;
    QColor Border;
};
StyleColors ColorsOfStyle(const QString& style);

// Text on a coloured ground: the contrast ratio of two colours (1 to 21, from their relative
// luminance), and a colour as near the preferred one as reads on every given ground with at least
// the ratio (moved towards white or black, whichever reads better).
constexpr double kReadableRatio = 4.5;       // text the user reads
constexpr double kReadableDisabledRatio = 3; // text of a command that is switched off
double ContrastRatio(const QColor& a, const QColor& b);
QColor ReadableOn(const QList<QColor>& grounds, const QColor& preferred, double ratio = kReadableRatio);

// The grounds and texts of a style's buttons and tabs in each state. Every text reads on its
// ground; hovered and pressed grounds stay in the style's own colours.
struct StateColors {
    QColor Ground; // the middle of the style's gradient
    QColor Text;
    QColor HoverGround;
    QColor HoverText;
    QColor PressedGround;
    QColor PressedText;
    QColor DisabledText;
};
StateColors StateColorsOf(const StyleColors& colors);

// The colour of the ring around the widget that has the keyboard focus: the highlight colour,
// made to stand out on the theme's panels as much as a line of a control must (3 : 1).
QColor FocusRingColor(const ThemeStyles& styles);

// Style sheets for the main window's tool bars, menu bar, dock titles and status bar, and for a
// tab bar.
QString WindowStyleSheet(const ThemeStyles& styles);
QString TabBarStyleSheet(const QString& style);

} // namespace pw
