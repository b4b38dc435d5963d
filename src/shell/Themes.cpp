/*
 * Turns a theme index into a style name for each part of the window, and a style name into colours
 * and Qt style-sheet text. ThemeStylesFor copies one row of the table and keeps the current style
 * wherever the row holds "=". ColorsOfStyle drops the two-letter prefix of a style name and looks
 * up the rest. StateColorsOf derives the resting, hover, pressed and disabled colours from those
 * colours. ReadableOn moves any text colour that falls short of a contrast ratio towards white or
 * black until it reads, and the two style-sheet builders write the results into style sheets.
 */
#include "shell/Themes.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace pw {

namespace {

// One row per theme; "=" keeps the style in force.
struct ThemeRow {
    // The columns follow the fields of ThemeStyles, which ThemeStylesFor fills one to one; it
    // indexes the rows directly, and the table and ThemeNames both have nine entries.
    const char* toolBars;
    const char* panels;
    const char* pagers;
    const char* displayTabs;
    const char* codePages;
    const char* statusBar;
    const char* resourcePanel;
};

// Only the eighth row uses "=": its resource panel keeps whatever style is already in force.
const ThemeRow kThemes[] = {
    {"bsOffice2003Blue", "psOffice2007Luna", "psOffice2003Blue", "tsOffice2003Blue", "psOffice2003Blue",
     "psOffice2003Blue", "psOffice2003Blue"},
    {"bsOffice2003Silver", "psWindowsXP", "psOffice2003Silver", "tsOffice2003Silver", "psOffice2003Silver",
     "psOffice2003Silver", "psOffice2003Silver"},
    {"bsOffice2003Olive", "psOffice2007Obsidian", "psOffice2003Olive", "tsOffice2003Olive", "psOffice2003Olive",
     "psOffice2003Olive", "psOffice2003Olive"},
    {"bsOffice2003Classic", "psWhidbey", "psOffice2003Classic", "tsOffice2003Classic", "psOffice2003Classic",
     "psOffice2003Classic", "psOffice2003Classic"},
    {"bsOffice2007Luna", "psCustom", "psOffice2007Luna", "tsOffice2007Luna", "psOffice2007Luna", "psOffice2007Luna",
     "psOffice2007Luna"},
    {"bsOffice2007Obsidian", "psOffice2007Silver", "psOffice2007Obsidian", "tsOffice2007Obsidian",
     "psOffice2007Obsidian", "psOffice2007Obsidian", "psOffice2007Obsidian"},
    {"bsOfficeXP", "psFlat", "psWindowsXP", "tsWindowsXP", "psWindowsXP", "psWindowsXP", "psWindowsXP"},
    {"bsWhidbeyStyle", "psXP", "psWhidbey", "tsWhidbey", "psOffice2007Luna", "psOffice2007Luna", "="},
    {"bsOffice2007Silver", "psClassic", "psOffice2007Silver", "tsOffice2007Silver", "psOffice2007Silver",
     "psOffice2007Silver", "psOffice2007Silver"},
};

// Returns current only for the exact one-character string "="; any other value becomes the style
// name as written.
QString Keep(const char* value, const QString& current)
{
    return qstrcmp(value, "=") == 0 ? current : QString::fromLatin1(value);
}

// Gives the colour as #rrggbb text for a style sheet; any alpha is left out.
QString Css(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

// A vertical gradient with Light at the top edge and Dark at the bottom; StateColorsOf samples the
// same line at a quarter, a half and three quarters.
QString Gradient(const StyleColors& c)
{
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(Css(c.Light), Css(c.Dark));
}

// A colour a share t of the way from one colour to another.
QColor Mix(const QColor& from, const QColor& to, double t)
{
    // Each channel is interpolated and rounded to the nearest integer: going from black to white
    // at t = 0.5 gives 0 + 255 × 0.5 = 127.5, which rounds to 128. Alpha is not carried over.
    const auto at = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(at(from.red(), to.red()), at(from.green(), to.green()), at(from.blue(), to.blue()));
}

double Luminance(const QColor& c)
{
    // The sRGB transfer curve: a channel of 0..255 is scaled to 0..1 and made linear, and the
    // weights below turn the three channels into relative luminance, from 0 for black to 1 for
    // white.
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double WorstRatio(const QList<QColor>& grounds, const QColor& text)
{
    // 21 is the highest possible contrast ratio (white on black), so the loop can only lower it;
    // with no grounds the result stays 21 and any colour passes.
    double worst = 21;
    for (const QColor& ground : grounds)
        worst = std::min(worst, ContrastRatio(ground, text));
    return worst;
}

} // namespace

const QStringList& ThemeNames()
{
    static const QStringList names{"Office2003Blue",    "Office2003Silver", "Office2003Olive ",
                                   "Office2003Classic", "Office2007Luna",   "Office2007Obsidian",
                                   "WindowsXP",         "Whidbey",          "Office2007Silver"};
    return names;
}

ThemeStyles ThemeStylesFor(int index, const ThemeStyles& current)
{
    // An out-of-range index, such as -1, returns current unchanged instead of reading outside the
    // table.
    if (index < 0 || index >= int(std::size(kThemes)))
        return current;
    const ThemeRow& row = kThemes[index];
    ThemeStyles s;
    s.ToolBars = Keep(row.toolBars, current.ToolBars);
    s.Panels = Keep(row.panels, current.Panels);
    s.Pagers = Keep(row.pagers, current.Pagers);
    s.DisplayTabs = Keep(row.displayTabs, current.DisplayTabs);
    s.CodePages = Keep(row.codePages, current.CodePages);
    s.StatusBar = Keep(row.statusBar, current.StatusBar);
    s.ResourcePanel = Keep(row.resourcePanel, current.ResourcePanel);
    return s;
}

StyleColors ColorsOfStyle(const QString& style)
{
    static const QHash<QString, StyleColors> colors{
        {"Office2003Blue", {QColor(0xE3, 0xEF, 0xFF), QColor(0x9E, 0xBE, 0xF5), Qt::black, QColor(0x3B, 0x61, 0x9C)}},
        {"Office2003Silver", {QColor(0xF3, 0xF3, 0xF7), QColor(0xC0, 0xC0, 0xD3), Qt::black, QColor(0x7C, 0x7C, 0x94)}},
        {"Office2003Olive", {QColor(0xF4, 0xF7, 0xDE), QColor(0xB7, 0xC6, 0x91), Qt::black, QColor(0x60, 0x80, 0x58)}},
        {"Office2003Classic",
         {QColor(0xF5, 0xF4, 0xF2), QColor(0xD4, 0xD0, 0xC8), Qt::black, QColor(0x80, 0x80, 0x80)}},
        {"Office2007Luna",
         {QColor(0xE4, 0xEF, 0xFC), QColor(0xAF, 0xD2, 0xFF), QColor(0x15, 0x42, 0x8B), QColor(0x65, 0x93, 0xCF)}},
        {"Office2007Obsidian",
         {QColor(0x6E, 0x6E, 0x6E), QColor(0x35, 0x35, 0x35), Qt::white, QColor(0x20, 0x20, 0x20)}},
        {"Office2007Silver", {QColor(0xF7, 0xF8, 0xFA), QColor(0xCB, 0xCF, 0xD6), Qt::black, QColor(0x9C, 0xA1, 0xAB)}},
        {"WindowsXP", {QColor(0xFC, 0xFC, 0xF9), QColor(0xE3, 0xDE, 0xCB), Qt::black, QColor(0xAC, 0xA8, 0x99)}},
        {"OfficeXP", {QColor(0xF9, 0xF8, 0xF7), QColor(0xDB, 0xD8, 0xD1), Qt::black, QColor(0xA0, 0xA0, 0xA0)}},
        {"Whidbey", {QColor(0xFA, 0xFA, 0xF7), QColor(0xDC, 0xDA, 0xD5), Qt::black, QColor(0x98, 0x95, 0x8C)}},
        {"WhidbeyStyle", {QColor(0xFA, 0xFA, 0xF7), QColor(0xDC, 0xDA, 0xD5), Qt::black, QColor(0x98, 0x95, 0x8C)}},
        {"XP", {QColor(0xEC, 0xE9, 0xD8), QColor(0xEC, 0xE9, 0xD8), Qt::black, QColor(0xAC, 0xA8, 0x99)}},
        {"Flat", {QColor(0xF0, 0xF0, 0xF0), QColor(0xF0, 0xF0, 0xF0), Qt::black, QColor(0xC0, 0xC0, 0xC0)}},
        {"Classic", {QColor(0xD4, 0xD0, 0xC8), QColor(0xD4, 0xD0, 0xC8), Qt::black, QColor(0x80, 0x80, 0x80)}},
        {"Custom", {QColor(0xFF, 0xFF, 0xFF), QColor(0xE8, 0xE8, 0xE8), Qt::black, QColor(0xB0, 0xB0, 0xB0)}},
    };
    // The first two characters are the part prefix, so "psWhidbey" and "bsWhidbeyStyle" look up
    // "Whidbey" and "WhidbeyStyle". A name of two characters or fewer is looked up whole.
    const QString base = style.size() > 2 ? style.mid(2) : style;
    // A name that is not in the table gets the colours of one fixed entry, not default-constructed
    // invalid colours.
    return colors.value(base, colors.value(QStringLiteral("Office2003Blue")));
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    // Example: white against black gives (1 + 0.05) / (0 + 0.05) = 21, and any colour against
    // itself gives 1; the order of the arguments does not matter.
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QList<QColor>& grounds, const QColor& preferred, double ratio)
{
    // The preferred colour comes back untouched when it already meets the ratio on every ground.
    if (WorstRatio(grounds, preferred) >= ratio)
        return preferred;
    // The nearest colour on the way to white or to black that reads; failing both, the end that
    // reads better.
    const QColor white(Qt::white), black(Qt::black);
    // Twenty steps of 5 % each. At every step white is tried before black, so the first colour
    // found is the one moved least, and at equal distance the lighter one wins. Step 20 is pure
    // white or pure black.
    for (int step = 1; step <= 20; ++step)
        for (const QColor& end : {white, black})
            if (const QColor c = Mix(preferred, end, step / 20.0); WorstRatio(grounds, c) >= ratio)
                return c;
    // Reached only when even pure white and pure black miss the ratio on some ground; on a tie,
    // white is chosen.
    return WorstRatio(grounds, white) >= WorstRatio(grounds, black) ? white : black;
}

StateColors StateColorsOf(const StyleColors& c)
{
    StateColors s;
    // The resting ground is the middle of the gradient, but the text must read on the quarter and
    // three-quarter points as well.
    s.Ground = Mix(c.Light, c.Dark, 0.5);
    // Text lies over the middle rows of a button, between a quarter and three quarters down.
    const QList<QColor> grounds{Mix(c.Light, c.Dark, 0.25), s.Ground, Mix(c.Light, c.Dark, 0.75)};
    s.Text = ReadableOn(grounds, c.Text);
    // The hover ground leans 35 % from Light towards the border colour, so it stays within the
    // style's own hues.
    s.HoverGround = Mix(c.Light, c.Border, 0.35);
    s.HoverText = ReadableOn({s.HoverGround}, c.Text);
    s.PressedGround = c.Dark;
    s.PressedText = ReadableOn({s.PressedGround}, c.Text);
    // Switched off: as far towards the ground as still reads.
    s.DisabledText = s.Text;
    // Moves the text towards the ground in tenths and keeps the last step whose worst ratio is
    // still at least 3.5, half a point above the disabled ratio. The loop stops at the first step
    // that falls short; if step 1 already does, disabled text is the same as normal text.
    for (int step = 1; step <= 10; ++step) {
        const QColor muted = Mix(s.Text, s.Ground, step / 10.0);
        if (WorstRatio(grounds, muted) < kReadableDisabledRatio + 0.5)
            break;
        s.DisabledText = muted;
    }
    return s;
}

QColor FocusRingColor(const ThemeStyles& styles)
{
    const StyleColors panels = ColorsOfStyle(styles.Panels);
    // The fixed highlight colour is kept when it reaches 3 : 1 on both ends of the panel gradient;
    // otherwise it is moved towards white or black.
    return ReadableOn({panels.Light, panels.Dark}, QColor(0x30, 0x8C, 0xC6), kReadableDisabledRatio);
}

QString WindowStyleSheet(const ThemeStyles& styles)
{
    // The tool bars and the menu bar share the tool-bar style's colours, the dock titles use the
    // panel style, and the status bar uses its own style.
    const StyleColors bars = ColorsOfStyle(styles.ToolBars);
    const StateColors button = StateColorsOf(bars);
    const StyleColors panels = ColorsOfStyle(styles.Panels);
    // In the text below, the first .arg call fills %1 to %9, the lowest markers. The second call
    // then fills the five that remain, %10 to %14, which are the lowest by then.
    const StyleColors status = ColorsOfStyle(styles.StatusBar);
    // The buttons and menus take the bar's colours in every state, so a dark bar keeps its
    // commands readable when the mouse is over them or presses them.
    return QStringLiteral(
               "QToolBar { background: %1; border: 1px solid %2; spacing: 2px; }\n"
               "QToolBar QToolButton { color: %3; background: transparent; border: 1px solid transparent;"
               " padding: 0px; }\n"
               "QToolBar QToolButton:hover { color: %11; background: %12; border-color: %2; }\n"
               "QToolBar QToolButton:pressed, QToolBar QToolButton:checked"
               " { color: %13; background: %14; border-color: %2; }\n"
               "QToolBar QToolButton:disabled { color: %10; background: transparent; border-color: transparent; }\n"
               "QMenuBar { background: %1; color: %3; }\n"
               "QMenuBar::item { background: transparent; color: %3; }\n"
               "QMenuBar::item:selected { background: %12; color: %11; }\n"
               "QMenuBar::item:pressed { background: %14; color: %13; }\n"
               "QMainWindow { background: %4; }\n"
               "QDockWidget { color: %6; }\n"
               "QDockWidget::title { background: %5; padding: 3px; border: 1px solid %7; }\n"
               "QStatusBar { background: %8; color: %9; }\n"
               "QStatusBar QLabel { color: %9; }\n")
        .arg(Gradient(bars), Css(bars.Border), Css(button.Text), Css(panels.Dark), Gradient(panels),
             Css(StateColorsOf(panels).Text), Css(panels.Border), Gradient(status), Css(StateColorsOf(status).Text))
        .arg(Css(button.DisabledText), Css(button.HoverText), Css(button.HoverGround), Css(button.PressedText),
             Css(button.PressedGround));
}

QString TabBarStyleSheet(const QString& style)
{
    const StyleColors c = ColorsOfStyle(style);
    const StateColors s = StateColorsOf(c);
    // Unselected tabs use the gradient and the state colours. The selected tab sits on the Light
    // end, so its text is checked against Light alone.
    return QStringLiteral("QTabBar::tab { background: %1; color: %2; border: 1px solid %3; padding: 3px 10px; }\n"
                          "QTabBar::tab:selected { background: %4; color: %5; }\n"
                          "QTabBar::tab:hover { background: %6; color: %7; }\n"
                          "QTabBar::tab:disabled { color: %8; }\n")
        .arg(Gradient(c), Css(s.Text), Css(c.Border), Css(c.Light), Css(ReadableOn({c.Light}, c.Text)),
             Css(s.HoverGround), Css(s.HoverText), Css(s.DisabledText));
}

} // namespace pw
