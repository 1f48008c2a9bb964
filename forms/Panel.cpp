/*
 * Paints a panel whose background is the palette's Window colour, filled automatically, with an
 * optional bevel drawn on its edge. SetColor and Color both go through the palette, which holds
 * the panel's only colour state.
 */
#include "forms/Panel.h"

#include <QPainter>

namespace affine {

// For example, 0x336699 gives (0x33, 0x66, 0x99), and the top byte is ignored.
QColor ToQColor(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

TPanel::TPanel(QWidget* parent, bool bevel) : QWidget(parent), Bevel(bevel) { setAutoFillBackground(true); }

void TPanel::SetColor(std::uint32_t rgb)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(rgb));
    p.setColor(QPalette::WindowText, TextOnDesignColor);
    setPalette(p);
}

// Masks off alpha, so the value read back has the same 0xRRGGBB form that SetColor takes.
std::uint32_t TPanel::Color() const { return palette().color(QPalette::Window).rgb() & 0xFFFFFFu; }

void TPanel::paintEvent(QPaintEvent*)
{
    if (!Bevel)
        return;
    QPainter p(this);
    const QRect r = rect();
    // Light on the top and left, dark on the bottom and right, so the panel reads as raised.
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace affine
