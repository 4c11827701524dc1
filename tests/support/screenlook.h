#pragma once

// Measures of what a person sees on a rendered page: how clearly a colour
// stands out from its ground, whether anything stands out in an area, and
// whether a label's text fits its box.

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QtMath>

namespace ScreenLook {

// The relative luminance of a colour (sRGB), 0 for black to 1 for white.
inline double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : qPow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The contrast of two colours, from 1 (none) to 21 (black on white); small
// text reads clearly from 4.5 on.
inline double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The contrast between the brightest and the darkest pixel of an area of a
// picture: near 1 where nothing can be made out, clearly above it where
// text or lines stand.
inline double contrastIn(const QImage &picture, const QRect &area)
{
    const QRect inside = area & picture.rect();
    double darkest = 1;
    double brightest = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const double l = luminance(picture.pixelColor(x, y));
            darkest = qMin(darkest, l);
            brightest = qMax(brightest, l);
        }
    }
    return inside.isEmpty() ? 1 : (brightest + 0.05) / (darkest + 0.05);
}

// Whether the label's text, in the label's own font, fits its contents box.
inline bool textFits(const QLabel *label)
{
    return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
}

} // namespace ScreenLook
