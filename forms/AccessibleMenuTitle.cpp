/*
 * Stands in for one title on the menu bar as its accessible interface, with the title's menu as
 * its single child. The title is named by its menu's accessible name, or else by its own text
 * cleaned by Plain. Bar and action are held through QPointer, so once either is gone, or the
 * action loses its menu, isValid fails and every query answers empty or zero. Its one action,
 * showing the menu, makes the action the bar's active one.
 */
#include "forms/AccessibleMenuTitle.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace affine {

namespace {

// A title whose menu has no name of its own: its text without the marks of
// its accelerator and without the blanks round it.
QString Plain(const QString& text)
{
    QString out;
    // Each "&" is dropped and the character after it is kept as it is, so "&&" gives "&". A final
    // "&" is dropped alone: " 変換 &" becomes " 変換 " and then "変換".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && ++i == text.size())
            break;
        out += text[i];
    }
    return out.trimmed();
}

class TMenuTitleAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TMenuTitleAccessible(QMenuBar* bar, QAction* action) : Bar(bar), Action(action) {}

    // A title counts as valid only while its action still opens a menu.
    bool isValid() const override { return Bar && Action && Action->menu(); }
    QObject* object() const override { return Action; }
    // The window is that of the bar's top-level widget.
    QWindow* window() const override { return Bar ? Bar->window()->windowHandle() : nullptr; }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Only the action interface is offered; every other kind is refused with null.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Bar.data()); }
    int childCount() const override { return isValid() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && isValid() ? QAccessible::queryAccessibleInterface(Action->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && isValid() && child->object() == Action->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            const QString name = Action->menu()->accessibleName();
            // An empty accessible name on the menu falls back to the title's own text without
            // accelerator marks or blanks.
            return name.isEmpty() ? Plain(Action->text()) : name;
        }
        if (t == QAccessible::Description)
            return Action->menu()->accessibleDescription();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // actionGeometry is in the bar's coordinates, so the rectangle is mapped to the screen.
        const QRect r = Bar->actionGeometry(Action);
        return QRect(Bar->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = true;
        s.hasPopup = true;
        // The state is read afresh on each query: hidden if the bar or the action is, focused
        // while the action is active, expanded while the menu is open.
        s.invisible = !Bar->isVisible() || !Action->isVisible();
        s.disabled = !Action->isEnabled();
        s.focused = Bar->activeAction() == Action;
        s.expanded = Action->menu()->isVisible();
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& name) override
    {
        // Making the action active on the bar is how showing the menu is carried out; any other
        // action name does nothing.
        if (isValid() && name == showMenuAction())
            Bar->setActiveAction(Action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenuBar> Bar;
    QPointer<QAction> Action;
};

} // namespace

QAccessibleInterface* NewMenuTitleAccessible(QMenuBar* bar, QAction* action)
{
    return new TMenuTitleAccessible(bar, action);
}

} // namespace affine
