#pragma once
// Checks of what a picture shows, shared by the screenshot tests: regions and colours, never single
// glyph pixels (those differ with the fonts a machine has). Each check is an assertion result that
// names the region and what was found there, so a failure reads without opening the picture.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QString>
#include <gtest/gtest.h>
#include <cstdlib>

#ifdef PW_TEST_WIDGETS
#include <QWidget>
#endif

namespace pw::test {

inline std::string Describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

inline bool IsNear(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Pixels of the region within tolerance of the colour (per channel).
inline int CountNear(const QImage& image, const QRect& region, const QColor& colour, int tolerance = 0)
{
    const QRect area = region & image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += IsNear(image.pixel(x, y), colour.rgb(), tolerance);
    return n;
}

inline int CountColours(const QImage& image, const QRect& region)
{
    const QRect area = region & image.rect();
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y) | 0xFF000000u);
    return int(colours.size());
}

// Something is drawn in the region: it lies inside the picture and holds more than one colour.
inline ::testing::AssertionResult IsPainted(const QImage& image, const QRect& region)
{
    if (region.isEmpty() || !image.rect().contains(region))
        return ::testing::AssertionFailure()
               << "region " << Describe(region) << " is not inside the picture " << Describe(image.rect());
    const int colours = CountColours(image, region);
    if (colours < 2)
        return ::testing::AssertionFailure() << "region " << Describe(region) << " is one flat colour";
    return ::testing::AssertionSuccess() << "region " << Describe(region) << " holds " << colours << " colours";
}

// Nothing is drawn in the region: one flat colour.
inline ::testing::AssertionResult IsFlat(const QImage& image, const QRect& region)
{
    const int colours = CountColours(image, region);
    if (region.isEmpty() || colours != 1)
        return ::testing::AssertionFailure() << "region " << Describe(region) << " holds " << colours << " colours";
    return ::testing::AssertionSuccess() << "region " << Describe(region) << " is flat";
}

// At least the given share of the region's pixels (0..1) carry the colour, within tolerance.
inline ::testing::AssertionResult Shows(const QImage& image, const QRect& region, const QColor& colour,
                                        double share = 0.0, int tolerance = 8)
{
    const QRect area = region & image.rect();
    const int n = CountNear(image, area, colour, tolerance);
    const double found = area.isEmpty() ? 0.0 : double(n) / (double(area.width()) * area.height());
    if (n == 0 || found < share)
        return ::testing::AssertionFailure()
               << "region " << Describe(region) << " has " << n << " pixels of " << colour.name().toStdString()
               << " (share " << found << ", wanted " << share << ")";
    return ::testing::AssertionSuccess() << "region " << Describe(region) << " has " << n << " pixels of "
                                         << colour.name().toStdString();
}

// No pixel of the region carries the colour, within tolerance.
inline ::testing::AssertionResult ShowsNo(const QImage& image, const QRect& region, const QColor& colour,
                                          int tolerance = 8)
{
    const int n = CountNear(image, region, colour, tolerance);
    if (n > 0)
        return ::testing::AssertionFailure()
               << "region " << Describe(region) << " has " << n << " pixels of " << colour.name().toStdString();
    return ::testing::AssertionSuccess();
}

// The same region of two pictures differs in at least the given number of pixels.
inline ::testing::AssertionResult Differs(const QImage& before, const QImage& after, const QRect& region,
                                          int atLeast = 1)
{
    const QRect area = region & before.rect() & after.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (before.pixel(x, y) | 0xFF000000u) != (after.pixel(x, y) | 0xFF000000u);
    if (area.isEmpty() || n < atLeast)
        return ::testing::AssertionFailure()
               << "region " << Describe(region) << " differs in " << n << " pixels, wanted at least " << atLeast;
    return ::testing::AssertionSuccess() << "region " << Describe(region) << " differs in " << n << " pixels";
}

// The same region of two pictures is identical (and lies inside both).
inline ::testing::AssertionResult Same(const QImage& before, const QImage& after, const QRect& region)
{
    if (region.isEmpty() || !before.rect().contains(region) || !after.rect().contains(region))
        return ::testing::AssertionFailure() << "region " << Describe(region) << " is not inside both pictures";
    if (before.copy(region) != after.copy(region))
        return ::testing::AssertionFailure() << "region " << Describe(region) << " changed";
    return ::testing::AssertionSuccess() << "region " << Describe(region) << " is unchanged";
}

inline bool SaveBesideTheTests(const QImage& image, const QString& fileName)
{
    return image.save(QStringLiteral(PW_TEST_BINARY_DIR) + u'/' + fileName);
}

#ifdef PW_TEST_WIDGETS
// A widget's grab as an RGB32 image, with the places of its children in it.
struct Shot {
    explicit Shot(QWidget* w) : widget(w), image(w->grab().toImage().convertToFormat(QImage::Format_RGB32)) {}

    // Where a part of a child (in the child's own coordinates; the whole child if none is given)
    // lies in the picture, in the picture's pixels. The child may be the widget itself.
    QRect Region(const QWidget* child, QRect part = {}) const
    {
        if (part.isNull())
            part = child->rect();
        const qreal ratio = image.devicePixelRatio();
        return QRect((part.topLeft() + child->mapTo(widget, QPoint())) * ratio, part.size() * ratio);
    }
    // Writes the picture beside the test binary, for people to look at.
    bool Save(const QString& fileName) const { return SaveBesideTheTests(image, fileName); }

    const QWidget* widget;
    QImage image;
};
#endif

} // namespace pw::test
