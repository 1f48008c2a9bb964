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

    // 0xRRGGBB; until set, the window's button-face colour and the theme's
    // text colour. A colour of the design's own is light, so text drawn
    // straight on the panel turns dark with it, whatever the desktop's theme;
    // buttons and edit boxes on the panel keep the theme's colours.
    void SetColor(std::uint32_t rgb);
    std::uint32_t Color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool Bevel;
};

QColor ToQColor(std::uint32_t rgb);

// Text on the light colours the design fixes (the tints, the formula's boxes).
inline const QColor TextOnDesignColor = Qt::black;

} // namespace affine
