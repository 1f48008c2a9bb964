/*
 * Draws a prompt whose caption is split at spaces into labels, each placed just left of its
 * visible field, with any extra labels just right of the last visible field. SetText stores the
 * caption and schedules a repaint, and every paint recomputes the placement from the fields'
 * current geometry.
 */
#include "forms/PromptPanel.h"

#include <QFontMetrics>
#include <QPainter>

namespace affine {

namespace {
constexpr int Gap = 4; // pixels between a label and its field
}

TPromptPanel::TPromptPanel(QWidget* parent) : TPanel(parent, false) {}

void TPromptPanel::SetText(const QString& text)
{
    Caption = text;
    update();
}

std::vector<TPromptPanel::TPlacedLabel> TPromptPanel::Placement() const
{
    // The labels are the runs between the ideographic (and plain) spaces.
    QStringList labels;
    QString run;
    for (QChar ch : Caption) {
        // Both the ideographic and the plain space end a label; consecutive spaces yield no empty
        // label.
        if (ch == QChar(0x3000) || ch == QChar(' ')) {
            if (!run.isEmpty())
                labels << run;
            run.clear();
        } else {
            run += ch;
        }
    }
    if (!run.isEmpty())
        labels << run;

    std::vector<QWidget*> shown;
    for (QWidget* f : Fields)
        if (!f->isHidden())
            shown.push_back(f);

    const QFontMetrics fm(font());
    std::vector<TPlacedLabel> out;
    for (int k = 0; k < labels.size(); ++k) {
        const int w = fm.horizontalAdvance(labels[k]);
        QRect box;
        // Label k pairs with the k-th shown field, so a hidden field passes its label on. Example:
        // width 20, field left 100 gives x = 100 − 4 − 20 = 76.
        if (k < static_cast<int>(shown.size())) {
            const QRect f = shown[k]->geometry();
            box = QRect(f.left() - Gap - w, 0, w, height());
        } else if (!shown.empty()) {
            const QRect f = shown.back()->geometry();
            // right() is the field's last pixel, so right()+1 is the first pixel past it.
            box = QRect(f.right() + 1 + Gap, 0, w, height());
        } else {
            box = QRect(0, 0, w, height());
        }
        out.push_back({labels[k], box});
    }
    return out;
}

void TPromptPanel::paintEvent(QPaintEvent* event)
{
    // The panel paints first, so the labels lie over its background.
    TPanel::paintEvent(event);
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    for (const TPlacedLabel& l : Placement())
        p.drawText(l.Box, Qt::AlignVCenter | Qt::AlignLeft, l.Text);
}

} // namespace affine
