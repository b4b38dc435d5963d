#include "diagram/TextMeasurer.h"
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <memory>
#include <mutex>

namespace pw {

namespace {

// The fields of a font that its measurements depend on. The name is shared with the caller's
// string, not copied.
struct FontKey {
    int size;
    uint style;
    QString name;
    bool operator==(const FontKey&) const = default;
};

size_t qHash(const FontKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.size, key.style, key.name);
}

FontKey KeyOf(const DiagramFont& font)
{
    return {font.Size, uint(font.Style), font.Name};
}

// What a caption's width depends on. Like the font's name, the text is shared, not copied: making
// a key allocates nothing, as most look-ups (a project's captions as it opens) find their value.
struct WidthKey {
    FontKey font;
    QString text;
    bool operator==(const WidthKey&) const = default;
};

size_t qHash(const WidthKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.text);
}

// What every caption in one font shares: the font's metrics, made once, and the values that
// depend on the font alone.
struct FontMeasures {
    explicit FontMeasures(const DiagramFont& font)
        : metrics(font.ToQFont()),
          bearing(2 * metrics.horizontalAdvance(QStringLiteral("M")) - metrics.horizontalAdvance(QStringLiteral("MM"))),
          height(metrics.height()), lineSpacing(metrics.lineSpacing())
    {
    }
    QFontMetricsF metrics;
    double bearing;     // the margin a measurement adds around a text: 2 x width("M") - width("MM")
    double height;      // of one line
    double lineSpacing; // added by each further line
};

// Font metrics are slow to make and the same fonts and captions are measured over and over
// (every object of the kinds that size themselves by their caption, when it is made or read).
// A font's measures are kept by font, caption widths by font and text, until the application's
// fonts or its primary screen change.
class MeasurementCache {
public:
    std::shared_ptr<const FontMeasures> Font(const DiagramFont& font)
    {
        return Kept(m_fonts, KeyOf(font), kMaxFonts, [&] { return std::make_shared<const FontMeasures>(font); });
    }

    template <typename Measure>
    double Width(const QString& text, const DiagramFont& font, Measure measure)
    {
        return Kept(m_widths, WidthKey{KeyOf(font), text}, kMaxWidths, measure);
    }

private:
    static constexpr qsizetype kMaxFonts = 256;
    static constexpr qsizetype kMaxWidths = 4096;

    // The value kept under the key, else the one made now (outside the lock: making it may take
    // long), kept from now on.
    template <typename Key, typename Value, typename Make>
    Value Kept(QHash<Key, Value>& values, const Key& key, qsizetype maxEntries, Make make)
    {
        {
            std::lock_guard lock(m_mutex);
            Watch();
            if (const auto it = values.constFind(key); it != values.constEnd())
                return *it;
        }
        const Value value = make();
        std::lock_guard lock(m_mutex);
        if (values.size() >= maxEntries)
            values.clear();
        values.insert(key, value);
        return value;
    }

    void Forget()
    {
        m_fonts.clear();
        m_widths.clear();
    }

    // Forgets everything when fonts are added or removed or the screen (and so the resolution)
    // changes; also when the application itself is a new one.
    void Watch()
    {
        QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (app == m_app)
            return;
        Forget();
        m_app = app;
        if (!app)
            return;
        const auto forget = [this] {
            std::lock_guard lock(m_mutex);
            Forget();
        };
        QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, forget);
        QObject::connect(app, &QGuiApplication::primaryScreenChanged, app, forget);
    }

    std::mutex m_mutex;
    QHash<FontKey, std::shared_ptr<const FontMeasures>> m_fonts;
    QHash<WidthKey, double> m_widths;
    QPointer<QGuiApplication> m_app;
};

MeasurementCache& Measurements()
{
    // Never destroyed: the application may outlive it, and tells it of the screens it takes down.
    static MeasurementCache* cache = new MeasurementCache;
    return *cache;
}

int LineCount(const QString& text)
{
    return int(text.count(QLatin1Char('\n'))) + 1;
}

} // namespace

double FontMetricsMeasurer::TightTextWidth(const QString& text, const DiagramFont& font) const
{
    return Measurements().Width(text, font, [&] {
        const std::shared_ptr<const FontMeasures> measures = Measurements().Font(font);
        double widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, measures->metrics.horizontalAdvance(line));
        return widest - measures->bearing;
    });
}

double FontMetricsMeasurer::TextHeight(const QString& text, const DiagramFont& font) const
{
    const std::shared_ptr<const FontMeasures> measures = Measurements().Font(font);
    return measures->height + (LineCount(text) - 1) * measures->lineSpacing;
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
    return LineCount(text) * (font.Size + 2.0);
}

const TextMeasurer& DefaultTextMeasurer()
{
    static const FontMetricsMeasurer measurer;
    return measurer;
}

} // namespace pw
