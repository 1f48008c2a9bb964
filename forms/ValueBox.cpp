#include "forms/ValueBox.h"

#include "util/NumberText.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>
#include <optional>

namespace affine {

namespace {

// QLineEdit's own margin between its contents and the line of text.
constexpr int LineMargin = 2;

const char* const DesignedFontProperty = "DesignedFont";

qreal Advance(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

// In the largest size from the designed one down to the floor, the widest
// stretch that fits; empty if none does.
std::optional<QFont> Condensed(const QString& text, const QFont& designed, int room)
{
    for (int pixels = designed.pixelSize(); pixels >= FitMinPixels; --pixels) {
        QFont font = designed;
        font.setPixelSize(pixels);
        const qreal full = Advance(font, text);
        if (full <= room)
            return font;
        // Advances shrink about in proportion to the stretch; rounding of
        // the glyphs' advances may need a step or two more.
        for (int stretch = std::min(99, static_cast<int>(std::floor(100 * room / full))); stretch >= FitMinStretch;
             --stretch) {
            font.setStretch(stretch);
            if (Advance(font, text) <= room)
                return font;
        }
    }
    return std::nullopt;
}

} // namespace

int TextRoom(const QLineEdit& box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    const QMargins margins = box.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * LineMargin;
}

TFittedText FitText(const QString& whole, const QString& compact, const QFont& designed, int room)
{
    if (Advance(designed, whole) <= room)
        return {whole, designed};
    if (const std::optional<QFont> font = Condensed(whole, designed, room))
        return {whole, *font};
    if (const std::optional<QFont> font = Condensed(compact, designed, room))
        return {compact, *font};
    // Not even the short form fits (a box far narrower than designed): its
    // beginning shows at the floor, the tooltip has it all.
    QFont font = designed;
    font.setPixelSize(FitMinPixels);
    font.setStretch(FitMinStretch);
    return {compact, font};
}

QString WholeTextTip(const QString& whole)
{
    // Lines of nearly one length: no short last line that reads as a number of its own.
    constexpr qsizetype MaxLine = 60;
    const qsizetype lines = (whole.size() + MaxLine - 1) / MaxLine;
    QString tip;
    for (qsizetype k = 0, at = 0; k < lines; ++k) {
        const qsizetype next = whole.size() * (k + 1) / lines;
        if (k > 0)
            tip += u'\n';
        tip += whole.mid(at, next - at);
        at = next;
    }
    return tip;
}

void ShowValue(QLineEdit* box, double value)
{
    if (!box->property(DesignedFontProperty).isValid())
        box->setProperty(DesignedFontProperty, box->font());
    const QFont designed = box->property(DesignedFontProperty).value<QFont>();
    const QString whole = QString::fromStdString(FixedText(value));
    const TFittedText shown = FitText(whole, QString::fromStdString(ScientificText(value)), designed, TextRoom(*box));
    // The font first: the text is laid out in it only.
    if (box->font() != shown.Font)
        box->setFont(shown.Font);
    // A box whose text stays says nothing: a screen reader spends as long
    // on each of a box's text events as on the sentence that matters.
    if (box->text() != shown.Text) {
        box->setText(shown.Text);
        box->setCursorPosition(0);
    }
    const bool asDesigned = shown.Text == whole && shown.Font == designed;
    box->setToolTip(asDesigned ? QString() : WholeTextTip(whole));
}

} // namespace affine
