// A panel: a plain area in its own colour, with an optional raised bevel one
// pixel wide, that holds other controls.
#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

namespace affine {

class TPanel : public QWidget {
public:
    explicit TPanel(QWidget* parent, bool bevel = true);

    // 0xRRGGBB; until set, the window's button-face colour.
    void SetColor(std::uint32_t rgb);
    std::uint32_t Color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool Bevel;
};

QColor ToQColor(std::uint32_t rgb);

} // namespace affine
