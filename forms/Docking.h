// Docking and anchoring of child controls at their designed places, in
// place of a layout: children docked to a side of the parent (top, bottom,
// left, right, then the client rest, each in the order they were added) and
// free children that keep their distance to the anchored edges when the
// parent grows. A child anchored to neither left nor right keeps the relative
// horizontal place of its centre (likewise for top and bottom).
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

namespace affine {

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

class TDocking : public QObject {
public:
    // Makes the docking of a parent that is no child of another docking (a
    // window's client area, a dialog), whose designed client size is
    // designed; docked children stay inset pixels inside its edges (its bevel).
    static TDocking* Create(QWidget* parent, QSize designed, int inset = 0);
    // Makes the docking of a child already added to its parent's docking: its
    // designed size is the size of its designed rectangle there.
    static TDocking* Create(QWidget* child, int inset = 0);
    // The docking made for parent; there must be one.
    static TDocking* Of(const QWidget* parent);

    // Puts child at its designed rectangle (parent coordinates) and keeps it
    // there by align and anchors from now on.
    void Add(QWidget* child, QRect designed, TAlign align = alNone, int anchors = akLeft | akTop);
    // The designed rectangle of a child added here; an empty one for others.
    QRect Designed(const QWidget* child) const;
    QSize DesignedSize() const { return Size; }
    // Changes the designed size of a child already added (a docked child keeps
    // its width when docked left or right, its height when top or bottom).
    void SetSize(QWidget* child, QSize size);
    void Realign();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDocking(QWidget* parent, QSize designed, int inset);

    struct TEntry {
        QWidget* Child;
        QRect Designed;
        TAlign Align;
        int Anchors;
    };
    QWidget* Parent;
    QSize Size;
    int Inset;
    std::vector<TEntry> Entries;
};

} // namespace affine
