/*
 * Keeps each added child at a place worked out from its designed rectangle whenever the parent is
 * resized. A docking is a child object of its parent widget and filters that parent's events;
 * Create and Of find it by scanning the parent's children. Realign first lays out the docked
 * children, each taking a strip from a shrinking rest of the inset parent, then places the free
 * children by their anchors, comparing the parent's full size with the designed one. Add and
 * SetSize realign at once.
 */
#include "forms/Docking.h"

#include <QEvent>

#include <algorithm>

namespace affine {

TDocking::TDocking(QWidget* parent, QSize designed, int inset)
    : QObject(parent), Parent(parent), Size(designed), Inset(inset)
{
    // The parent's resize is what triggers Realign.
    parent->installEventFilter(this);
}

namespace {

// TDocking has no meta-object, so findChild cannot tell it from other children.
TDocking* Find(const QWidget* parent)
{
    for (QObject* child : parent->children())
        if (auto* docking = dynamic_cast<TDocking*>(child))
            return docking;
    return nullptr;
}

} // namespace

TDocking* TDocking::Create(QWidget* parent, QSize designed, int inset)
{
    // One docking per parent, since Find would only ever return the first one.
    if (Find(parent))
        qFatal("TDocking::Create: %s has a docking already", qPrintable(parent->objectName()));
    return new TDocking(parent, designed, inset);
}

TDocking* TDocking::Create(QWidget* child, int inset)
{
    // Of ends the program when the parent has no docking; an unknown child gets an empty
    // rectangle, which isNull catches.
    const QRect designed = Of(child->parentWidget())->Designed(child);
    if (designed.isNull())
        qFatal("TDocking::Create: %s was not added to its parent's docking", qPrintable(child->objectName()));
    return Create(child, designed.size(), inset);
}

TDocking* TDocking::Of(const QWidget* parent)
{
    TDocking* docking = Find(parent);
    if (!docking)
        qFatal("TDocking::Of: %s has no docking", qPrintable(parent->objectName()));
    return docking;
}

void TDocking::Add(QWidget* child, QRect designed, TAlign align, int anchors)
{
    Entries.push_back({child, designed, align, anchors});
    child->setGeometry(designed);
    Realign();
}

QRect TDocking::Designed(const QWidget* child) const
{
    for (const TEntry& e : Entries)
        if (e.Child == child)
            return e.Designed;
    return {};
}

void TDocking::SetSize(QWidget* child, QSize size)
{
    for (TEntry& e : Entries)
        if (e.Child == child)
            e.Designed.setSize(size);
    Realign();
}

bool TDocking::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Parent && event->type() == QEvent::Resize)
        Realign();
    // Returns the base result, so the parent still receives its resize.
    return QObject::eventFilter(watched, event);
}

namespace {

// One axis of an anchored child: where it starts and how long it is.
void AnchorAxis(int pos, int len, int designedParent, int parent, bool low, bool high, int& outPos, int& outLen)
{
    const int delta = parent - designedParent;
    outPos = pos;
    outLen = len;
    if (low && high) {
        // Both anchors: the child stretches with the parent, never below zero length.
        outLen = std::max(0, len + delta);
    } else if (high) {
        // Only the far edge: the child moves by the whole growth.
        outPos = pos + delta;
    } else if (!low) {
        // Neither anchor: the centre is scaled. With pos 100, len 40, designed 400 and parent 800,
        // the centre 120 becomes 240, so the child starts at 220. A designed size of 0 leaves it
        // where it was.
        const int centre = pos + len / 2;
        outPos = designedParent > 0 ? centre * parent / designedParent - len / 2 : pos;
    }
}

} // namespace

void TDocking::Realign()
{
    QRect rest = Parent->rect().adjusted(Inset, Inset, -Inset, -Inset);
    const auto dockPass = [&](TAlign which) {
        for (const TEntry& e : Entries) {
            if (e.Align != which)
                continue;
            const int w = e.Designed.width(), h = e.Designed.height();
            QRect r;
            switch (which) {
            case alTop:
                r = QRect(rest.left(), rest.top(), rest.width(), h);
                rest.setTop(rest.top() + h);
                break;
            case alBottom:
                // QRect's bottom is its last row. With rest rows 0..99 and h 20, the child gets
                // rows 80..99 and the rest ends at 79.
                r = QRect(rest.left(), rest.bottom() + 1 - h, rest.width(), h);
                rest.setBottom(rest.bottom() - h);
                break;
            case alLeft:
                r = QRect(rest.left(), rest.top(), w, rest.height());
                rest.setLeft(rest.left() + w);
                break;
            case alRight:
                r = QRect(rest.right() + 1 - w, rest.top(), w, rest.height());
                rest.setRight(rest.right() - w);
                break;
            // Every client child gets the same remaining rectangle, because the rest does not
            // shrink here.
            case alClient: r = rest; break;
            case alNone: break;
            }
            // normalized() keeps a rest overrun by docked children from giving a negative size.
            e.Child->setGeometry(r.normalized());
        }
    };
    // The order matters: top and bottom children take the full width first, so left and right ones
    // fit between them.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient})
        dockPass(a);

    // Free children are placed against the whole parent, not the inset rest, and take no account
    // of docked ones.
    for (const TEntry& e : Entries) {
        if (e.Align != alNone)
            continue;
        int x, w, y, h;
        AnchorAxis(e.Designed.x(), e.Designed.width(), Size.width(), Parent->width(), e.Anchors & akLeft,
                   e.Anchors & akRight, x, w);
        AnchorAxis(e.Designed.y(), e.Designed.height(), Size.height(), Parent->height(), e.Anchors & akTop,
                   e.Anchors & akBottom, y, h);
        e.Child->setGeometry(x, y, w, h);
    }
}

} // namespace affine
