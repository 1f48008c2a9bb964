#include "forms/FormulaLabel.h"

#include <QImage>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace affine {

void TFormulaLabel::SetShift(int pixels)
{
    ShiftPixels = pixels;
    update();
}

// A plain-text QLabel without frame draws its text in the contents
// rectangle; this draws it in that rectangle moved by the shift, which also
// keeps the text from being clipped to the rectangle's old place.
void TFormulaLabel::DrawText(QPainter& p) const
{
    p.setFont(font());
    style()->drawItemText(&p, contentsRect().translated(0, ShiftPixels),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(), text(),
                          foregroundRole());
}

void TFormulaLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawText(p);
}

namespace {

// The rows a label inks, from its text drawn alone at the screen's device
// pixel ratio, so that the glyphs round as the screen shows them. Drawn on an
// image of its own: rendering the widget would lay the window out early.
TInkRows LabelInk(TFormulaLabel* label)
{
    const qreal dpr = label->devicePixelRatioF();
    QImage image(label->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        label->DrawText(p);
    }
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(row, row + image.width(), [](QRgb p) { return qAlpha(p) != 0; })) {
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (bottom < 0)
        return {1, 0};
    return {static_cast<int>(std::floor(top / dpr)), static_cast<int>(std::ceil((bottom + 1) / dpr)) - 1};
}

} // namespace

TInkRows InkRows(const QList<TFormulaLabel*>& labels)
{
    TInkRows all{1, 0};
    for (TFormulaLabel* label : labels) {
        const TInkRows ink = LabelInk(label);
        if (ink.Top > ink.Bottom)
            continue;
        if (all.Top > all.Bottom)
            all = ink;
        all.Top = std::min(all.Top, ink.Top);
        all.Bottom = std::max(all.Bottom, ink.Bottom);
    }
    return all;
}

void CentreFormulaInk(const QList<TFormulaLabel*>& labels, int top, int bottom)
{
    for (TFormulaLabel* label : labels)
        label->SetShift(0);
    const TInkRows ink = InkRows(labels);
    if (ink.Top > ink.Bottom)
        return;
    // Half the free rows above minus the free rows below: how far to move down.
    const int shift = ((top + bottom) - (ink.Top + ink.Bottom)) / 2;
    for (TFormulaLabel* label : labels)
        label->SetShift(shift);
}

} // namespace affine
