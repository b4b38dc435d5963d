#include "diagram/TextMeasurer.h"
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <mutex>

namespace pw {

namespace {

// What a measurement depends on. The strings are shared with the caller's, not copied: making a
// key allocates nothing, as most look-ups (a project's captions as it opens) find their value.
struct MeasurementKey {
    char kind;
    int size;
    uint style;
    QString fontName;
    QString text;
    bool operator==(const MeasurementKey&) const = default;
};

size_t qHash(const MeasurementKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.kind, key.size, key.style, key.fontName, key.text);
}

// Font metrics are slow to make and the same captions are measured over and over (every object
// of the kinds that size themselves by their caption, when it is made or read). Measurements are
// kept by font and text until the application's fonts or its primary screen change.
class MeasurementCache {
public:
    template <typename Measure>
    double Get(char kind, const QString& text, const DiagramFont& font, Measure measure)
    {
        const MeasurementKey key{kind, font.Size, uint(font.Style), font.Name, text};
        {
            std::lock_guard lock(m_mutex);
            Watch();
            if (const auto it = m_values.constFind(key); it != m_values.constEnd())
                return *it;
        }
        const double value = measure();
        std::lock_guard lock(m_mutex);
        constexpr qsizetype kMaxEntries = 4096;
        if (m_values.size() >= kMaxEntries)
            m_values.clear();
        m_values.insert(key, value);
        return value;
    }

private:
    // Forgets everything when fonts are added or removed or the screen (and so the resolution)
    // changes; also when the application itself is a new one.
    void Watch()
    {
        QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (app == m_app)
            return;
        m_values.clear();
        m_app = app;
        if (!app)
            return;
        const auto forget = [this] {
            std::lock_guard lock(m_mutex);
            m_values.clear();
        };
        QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, forget);
        QObject::connect(app, &QGuiApplication::primaryScreenChanged, app, forget);
    }

    std::mutex m_mutex;
    QHash<MeasurementKey, double> m_values;
    QPointer<QGuiApplication> m_app;
};

MeasurementCache& Measurements()
{
    // Never destroyed: the application may outlive it, and tells it of the screens it takes down.
    static MeasurementCache* cache = new MeasurementCache;
    return *cache;
}

} // namespace

double FontMetricsMeasurer::TightTextWidth(const QString& text, const DiagramFont& font) const
{
    return Measurements().Get('w', text, font, [&] {
        const QFontMetricsF fm(font.ToQFont());
        double widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, fm.horizontalAdvance(line));
        const double bearing =
            2 * fm.horizontalAdvance(QStringLiteral("M")) - fm.horizontalAdvance(QStringLiteral("MM"));
        return widest - bearing;
    });
}

double FontMetricsMeasurer::TextHeight(const QString& text, const DiagramFont& font) const
{
    return Measurements().Get('h', text, font, [&] {
        const QFontMetricsF fm(font.ToQFont());
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        return fm.height() + (lines - 1) * fm.lineSpacing();
    });
}

double FixedTextMeasurer::TightTextWidth(const QString& text, const DiagramFont& font) const
{
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, line.size() * font.Size * 0.5);
    return widest;
}

double FixedTextMeasurer::TextHeight(const QString& text, const DiagramFont& font) const
{
    return (int(text.count(QLatin1Char('\n'))) + 1) * (font.Size + 2.0);
}

const TextMeasurer& DefaultTextMeasurer()
{
    static const FontMetricsMeasurer measurer;
    return measurer;
}

} // namespace pw
