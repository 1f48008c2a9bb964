/*
 * Gives each edit box an accessible interface of its own that answers Qt's text and editable-text
 * queries straight from the box's current text, caret and selection. TLineTextAccessible is both
 * the widget interface and, through interface_cast, the text interface. It hands out the editable
 * interface only while the box is not read-only. Unit finds the span of one character, word or
 * whole text around an offset. textBeforeOffset and textAfterOffset step one unit back or forward
 * and then ask textAtOffset. attributes reports a single run over the whole text.
 */
#include "forms/AccessibleLineText.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>

#include <utility>

namespace affine {

namespace {

// The unit of kind type around offset in text, as [start, end). A word is
// what QTextBoundaryFinder finds; a line, a sentence or a paragraph of a
// one-line box is the whole text.
std::pair<int, int> Unit(const QString& text, int offset, QAccessible::TextBoundaryType type)
{
    // Offsets are counted in UTF-16 units, as QString counts them. For a character the span is
    // clamped at the end: in "30", offset 1 gives {1, 2} and offset 2 gives {2, 2}.
    const int length = static_cast<int>(text.size());
    switch (type) {
    case QAccessible::CharBoundary: return {offset, std::min(offset + 1, length)};
    case QAccessible::WordBoundary: {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
        finder.setPosition(offset);
        // When offset already sits on a boundary, the word starts there; otherwise it starts at
        // the boundary before. toPreviousBoundary and toNextBoundary return -1 when there is none,
        // so the start is clamped to 0 and the end falls back to the text's length.
        const int start = finder.isAtBoundary() ? offset : static_cast<int>(finder.toPreviousBoundary());
        // The finder was moved by toPreviousBoundary, so it is put back at offset before searching
        // forward.
        finder.setPosition(offset);
        const int end = static_cast<int>(finder.toNextBoundary());
        return {std::max(start, 0), end < 0 ? length : end};
    }
    // NoBoundary, line, sentence and paragraph all take the whole text, because the box holds a
    // single line.
    default: return {0, length};
    }
}

class TLineTextAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit TLineTextAccessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    QLineEdit* Box() const { return static_cast<QLineEdit*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Box()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value && !Box()->isReadOnly())
            Box()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // These flags are read from the box each time they are asked for, so they follow any later
        // change to read-only.
        s.readOnly = Box()->isReadOnly();
        s.editable = !Box()->isReadOnly();
        s.selectableText = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // A read-only box offers no editable interface, so assistive technology is not offered
        // editing it cannot do.
        if (t == QAccessible::EditableTextInterface && !Box()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text interface.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        (void)offset;
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    int characterCount() const override { return static_cast<int>(Box()->text().size()); }
    QString text(int startOffset, int endOffset) const override
    {
        // A reversed range gives a length of 0 and so an empty string, never a negative length.
        return Box()->text().mid(startOffset, std::max(endOffset - startOffset, 0));
    }
    int cursorPosition() const override { return Box()->cursorPosition(); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // QLineEdit gives only the start of the selection, so the end is the start plus the length
        // of the selected text.
        if (selectionIndex == 0 && Box()->hasSelectedText()) {
            *startOffset = Box()->selectionStart();
            *endOffset = *startOffset + static_cast<int>(Box()->selectedText().size());
        }
    }
    // The box has at most one selection, so adding one replaces it.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            Box()->setSelection(startOffset, endOffset - startOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Box()->deselect();
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override
    {
        const QString all = Box()->text();
        // An offset equal to the length is allowed for words and larger units, but no character
        // stands there. In that case, and for any offset out of range, both offsets are -1.
        if (offset < 0 || offset > all.size() || (type == QAccessible::CharBoundary && offset == all.size())) {
            *startOffset = *endOffset = -1;
            return {};
        }
        const auto [start, end] = Unit(all, offset, type);
        *startOffset = start;
        *endOffset = end;
        return all.mid(start, end - start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override
    {
        const QString all = Box()->text();
        // at is the start of the unit holding offset, or the end of the text. The unit before is
        // the one holding at - 1: in "30", char offset 1 gives at = 1 and so "3" at {0, 1}. A
        // sentence or larger unit is the whole text, so nothing lies before it.
        const int at = offset >= all.size() ? static_cast<int>(all.size()) : Unit(all, offset, type).first;
        if (at <= 0 || type == QAccessible::NoBoundary || type >= QAccessible::SentenceBoundary) {
            *startOffset = *endOffset = -1;
            return {};
        }
        return textAtOffset(at - 1, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override
    {
        const QString all = Box()->text();
        if (offset < 0 || offset >= all.size() || type == QAccessible::NoBoundary ||
            type >= QAccessible::SentenceBoundary) {
            *startOffset = *endOffset = -1;
            return {};
        }
        // next is the end of the unit holding offset: in "30", char offset 0 gives next = 1 and so
        // "0" at {1, 2}. A unit ending at the end of the text has nothing after it.
        const int next = Unit(all, offset, type).second;
        if (next >= all.size()) {
            *startOffset = *endOffset = -1;
            return {};
        }
        return textAtOffset(next, type, startOffset, endOffset);
    }
    QRect characterRect(int offset) const override
    {
        // Measured from the caret, which stands where the box has scrolled
        // and aligned its text.
        const QLineEdit* box = Box();
        const QString all = box->text();
        if (offset < 0 || offset >= all.size())
            return {};
        const QFontMetrics metrics(box->font());
        // The caret rectangle is in the box's coordinates and already reflects scrolling and
        // alignment.
        const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The x position is shifted from the caret by the difference in advance between the text
        // up to offset and the text up to the caret. For "30" with the caret at 2, offset 0 lies
        // the width of "30" to the left of the caret.
        const int x = caret.center().x() + metrics.horizontalAdvance(all.left(offset)) -
                      metrics.horizontalAdvance(all.left(box->cursorPosition()));
        // The width is at least 1 pixel, so a character with no advance still gets a rectangle.
        const QRect r(x, caret.top(), std::max(metrics.horizontalAdvance(all.mid(offset, 1)), 1), caret.height());
        return QRect(box->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        // The point arrives in screen coordinates and is mapped into the box before being turned
        // into a caret position.
        return Box()->cursorPositionAt(Box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        (void)endIndex;
        // Only the start is used: the caret is moved to startIndex.
        Box()->setCursorPosition(startIndex);
    }

    // Editing, for a box that is not read-only.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        // This is checked again on every edit, because the box may have become read-only after the
        // editable interface was handed out.
        if (Box()->isReadOnly())
            return;
        QString all = Box()->text();
        // The whole text is rebuilt and set at once: "30" with replaceText(1, 2, "5") becomes
        // "35", and insertText(2, "0") becomes "300".
        all.replace(startOffset, endOffset - startOffset, text);
        Box()->setText(all);
    }
};

} // namespace

// The interface is returned to the accessibility factory installed in Accessibility.cpp, which
// passes it to Qt.
QAccessibleInterface* NewLineTextAccessible(QLineEdit* box) { return new TLineTextAccessible(box); }

} // namespace affine
