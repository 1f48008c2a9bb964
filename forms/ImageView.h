// Shows an image's drawing surface at its top-left corner (the window's
// background beyond it) and passes the mouse on. On a scaled screen the
// surface is scaled by whole device pixels without smoothing, so its lines
// stay sharp.
#pragma once

#include "figure/Canvas.h"

#include <QWidget>

#include <functional>

namespace affine {

class TImageView : public QWidget {
public:
    TImageView(QWidget* parent, TImage& image);

    std::function<void(int X, int Y)> OnMouseDown;
    std::function<void(int X, int Y, bool shift)> OnMouseMove;
    std::function<void(int X, int Y)> OnMouseUp;
    // The mouse moved over the image with no button held: a release went
    // elsewhere (to a dialog that opened meanwhile, say).
    std::function<void()> OnMouseLost;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TImage& Model;
};

} // namespace affine
