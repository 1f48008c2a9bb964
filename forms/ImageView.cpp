/*
 * Draws an image's canvas surface and turns mouse events into callbacks with whole-pixel
 * coordinates. A resize writes the widget's size into the image's Width and Height, while painting
 * reads the canvas surface, so the view and the image share that state.
 */
#include "forms/ImageView.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace affine {

TImageView::TImageView(QWidget* parent, TImage& image) : QWidget(parent), Model(image)
{
    // Not opaque, so Qt fills the background beyond the surface.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Moves with no button held arrive too, so a release lost elsewhere is noticed.
    setMouseTracking(true);
}

void TImageView::paintEvent(QPaintEvent*)
{
    const QImage& surface = Model.Canvas().Surface();
    if (surface.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QPoint(0, 0), surface);
}

void TImageView::resizeEvent(QResizeEvent* event)
{
    Model.Width = width();
    Model.Height = height();
    QWidget::resizeEvent(event);
}

namespace {
// Floors rather than truncates, so −0.5 gives −1, not 0.
int Px(double v) { return static_cast<int>(std::floor(v)); }
} // namespace

void TImageView::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(Px(event->position().x()), Px(event->position().y()));
}

void TImageView::mouseMoveEvent(QMouseEvent* event)
{
    // A move with no button held reports only OnMouseLost, never OnMouseMove.
    if (event->buttons() == Qt::NoButton) {
        if (OnMouseLost)
            OnMouseLost();
        return;
    }
    if (OnMouseMove)
        OnMouseMove(Px(event->position().x()), Px(event->position().y()),
                    event->modifiers().testFlag(Qt::ShiftModifier));
}

void TImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(Px(event->position().x()), Px(event->position().y()));
}

} // namespace affine
