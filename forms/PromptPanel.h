// The panel behind the dialog's fields, which draws the prompt: each label
// ("ａ＝", "θ＝", ...) just left of its field, a final mark ("゜") just right
// of the last field. The prompt keeps its text; only the placement of its
// labels follows the fields, so it reads right in any face.
#pragma once

#include "forms/Panel.h"

#include <QString>

#include <vector>

namespace affine {

class TPromptPanel : public TPanel {
public:
    explicit TPromptPanel(QWidget* parent);

    void SetText(const QString& text);
    const QString& Text() const { return Caption; }

    // The fields the labels belong to, in order.
    std::vector<QWidget*> Fields;

    // Where each label of the prompt is drawn, for the fields now visible.
    struct TPlacedLabel {
        QString Text;
        QRect Box;
    };
    std::vector<TPlacedLabel> Placement() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString Caption;
};

} // namespace affine
