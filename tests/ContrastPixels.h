// WCAG 2 contrast as a reader of the screen's pixels measures it, written out
// here so that the tests measure by the standard and not by the program's own
// code: the relative luminance of sRGB colours, and what a read-out's inside
// shows as its ground (the colour most of its pixels have) and as its text
// (the pixel that stands out most from that ground).
#pragma once

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <map>

namespace contrast {

inline double Luminance(QRgb c)
{
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

inline double Ratio(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TMeasured {
    QRgb Ground = 0, Text = 0;
    double Ratio = 1;
    int Readable = 0; // pixels at 4.5:1 or more with the ground
};

inline TMeasured Measure(const QImage& image, const QRect& inside)
{
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000];
    TMeasured m;
    m.Ground =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    for (const auto& [colour, count] : counts) {
        const double ratio = contrast::Ratio(colour, m.Ground);
        if (ratio > m.Ratio) {
            m.Ratio = ratio;
            m.Text = colour;
        }
        if (ratio >= 4.5)
            m.Readable += count;
    }
    return m;
}

} // namespace contrast
