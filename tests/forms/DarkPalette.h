// Palettes as dark desktop themes give them, for the window tests that look
// at the window in a dark theme: light text on dark grounds and a middle grey
// for disabled text. By default a disabled edit box keeps its usual ground;
// greyedOnWindow gives it the window's colour, as light Fusion does.
#pragma once

#include <QColor>
#include <QPalette>

inline QPalette DarkPalette(bool greyedOnWindow = false)
{
    QPalette p;
    const QColor ground(0x35, 0x35, 0x35), base(0x1e, 0x1e, 0x1e), text(0xee, 0xee, 0xee);
    p.setColor(QPalette::Window, ground);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, ground);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, ground);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, ground);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Light, ground.lighter(150));
    p.setColor(QPalette::Midlight, ground.lighter(125));
    p.setColor(QPalette::Mid, ground.darker(120));
    p.setColor(QPalette::Dark, ground.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    if (greyedOnWindow)
        p.setColor(QPalette::Disabled, QPalette::Base, ground);
    return p;
}
