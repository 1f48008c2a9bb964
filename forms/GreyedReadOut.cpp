/*
 * Computes a text colour for disabled line edits that keeps a set contrast with their ground, and
 * keeps it applied. GreyedTextColor walks from the ground colour towards the text colour, or
 * towards black or white, in steps of 1/255. It takes the first colour whose ContrastRatio reaches
 * the target, and ContrastRatio is built on Luminance and Linear. KeepGreyedReadable attaches a
 * filter owned by the box, which applies the colour again on each palette change, and then applies
 * it once at once.
 */
#include "forms/GreyedReadOut.h"

#include <QEvent>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace affine {

namespace {

// Undoes the sRGB curve for one channel from 0 to 255, giving 0 to 1. For example, 10 is 0.039,
// which is below 0.04045, so it gives 0.039/12.92 ≈ 0.003.
double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c)
{
    return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

QColor Mix(const QColor& from, const QColor& to, int step)
{
    // Moves step/255 of the way from a to b and rounds. For example, from 239 to 0 at step 128
    // gives 239 + lround(−119.97) = 119. Step 0 gives a, and the result is always opaque.
    const auto channel = [step](int a, int b) { return a + static_cast<int>(std::lround((b - a) * step / 255.0)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

void Apply(QLineEdit* box)
{
    QPalette palette = box->palette();
    // The ground is the disabled base, the colour a disabled box is filled with; the text is the
    // enabled one, so the grey fades from what the box shows when enabled.
    const QColor grey = GreyedTextColor(palette.color(QPalette::Disabled, QPalette::Base),
                                        palette.color(QPalette::Active, QPalette::Text));
    // Setting it sends the box a palette change of its own, which then finds nothing to do.
    if (palette.color(QPalette::Disabled, QPalette::Text) == grey)
        return;
    palette.setColor(QPalette::Disabled, QPalette::Text, grey);
    box->setPalette(palette);
}

class TGreyedReadable : public QObject {
public:
    // Parented to the box, so the filter is deleted together with it.
    explicit TGreyedReadable(QLineEdit* box) : QObject(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A new theme reaches the box as a change of its resolved palette.
        if (event->type() == QEvent::PaletteChange)
            Apply(static_cast<QLineEdit*>(watched));
        // Returns false, so the box still handles the change itself.
        return false;
    }
};

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The 0.05 keeps black finite: black on white gives 1.05/0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor GreyedTextColor(const QColor& ground, const QColor& text, double contrast)
{
    QColor end = text;
    if (ContrastRatio(text, ground) < contrast)
        end = ContrastRatio(Qt::black, ground) >= ContrastRatio(Qt::white, ground) ? QColor(Qt::black)
                                                                                   : QColor(Qt::white);
    // Step 0 is the ground itself, with contrast 1, so it is taken only when contrast is at most
    // 1; if no step reaches the target, end is returned.
    for (int step = 0; step < 255; ++step) {
        const QColor c = Mix(ground, end, step);
        if (ContrastRatio(c, ground) >= contrast)
            return c;
    }
    return end;
}

void KeepGreyedReadable(QLineEdit* box)
{
    // Installed before the first Apply, so every later palette change reaches it, including the
    // one Apply's own setPalette sends.
    new TGreyedReadable(box);
    Apply(box);
}

} // namespace affine
