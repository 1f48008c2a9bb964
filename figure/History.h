// The history of the work: every finished stroke, clear, push, step back,
// reset and opened lesson, each undoable and redoable. The view's settings
// (the current composite, Shown, figure kind, colour) are not work and are
// not kept. A change keeps only what it needs to go both ways: a stroke the
// points it added, a clear the points it dropped, a push the entry it made
// and the one it wrote over.
//
// Bounded in bytes rather than by a count of changes (QUndoStack bounds only
// a count, and only while empty): a clear of the full store keeps 768 KiB, a
// push a few hundred bytes, so a count would either waste the history of the
// small steps or let the large ones grow far. Beyond Budget the oldest
// changes are dropped first; the newest is always kept.
#pragma once

#include "figure/AffineState.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace affine {

class TChange {
public:
    virtual ~TChange() = default;
    // Both leave the work exactly as it was before (after) the change. They
    // draw nothing and throw nothing but std::bad_alloc.
    virtual void Undo(TAffineState& S) const = 0;
    virtual void Redo(TAffineState& S) const = 0;
    virtual std::size_t Bytes() const = 0;
    // The composite it changed (1 or 2), 0 when it changed the figure;
    // TLessonChange changes all of the work and says 0.
    virtual int Composite() const { return 0; }
    // The whole work, settings included (an opened lesson).
    virtual bool Whole() const { return false; }
};

// A stroke: the points from Before + 1 on.
class TStrokeChange : public TChange {
public:
    TStrokeChange(const TAffineState& S, int Before);
    void Undo(TAffineState& S) const override;
    void Redo(TAffineState& S) const override;
    std::size_t Bytes() const override;

private:
    std::uint16_t Before;
    std::vector<TFigPoint> Added;
};

// A clear: the figure it dropped, and the basis it left.
class TClearChange : public TChange {
public:
    // Made before the clear, from the figure it will drop.
    explicit TClearChange(const TAffineState& S);
    // Completes it with the figure the clear left.
    void Cleared(const TAffineState& S);
    void Undo(TAffineState& S) const override;
    void Redo(TAffineState& S) const override;
    std::size_t Bytes() const override;

private:
    std::vector<TFigPoint> Dropped, Left;
};

// A push, a step back or a reset of composite N: Top from one value to
// another; a push also writes the entry above the old Top.
class TCompositeChange : public TChange {
public:
    // Made before the change, from the composite as it is.
    TCompositeChange(const TAffineState& S, int N);
    // Completes it with the composite as the change left it.
    void Changed(const TAffineState& S);
    void Undo(TAffineState& S) const override;
    void Redo(TAffineState& S) const override;
    std::size_t Bytes() const override;
    int Composite() const override { return N; }
    // Whether Top moved at all: a step back at the identity changes nothing.
    bool Moved() const { return TopBefore != TopAfter; }

private:
    struct TEntry {
        TTransMat Mat;
        TStep Step;
    };
    int N;
    std::uint8_t TopBefore, TopAfter = 0;
    bool Pushed = false;
    TEntry Over, Made; // the entry at TopAfter before and after a push
};

// A lesson opened: the whole work before and after.
class TLessonChange : public TChange {
public:
    explicit TLessonChange(const TAffineState& S);
    void Opened(const TAffineState& S);
    void Undo(TAffineState& S) const override;
    void Redo(TAffineState& S) const override;
    std::size_t Bytes() const override;
    bool Whole() const override { return true; }

private:
    struct TWork {
        std::vector<TFigPoint> Points;
        std::unique_ptr<TComposites> Composites;
        std::uint8_t Current;
        std::int8_t ColorIndex;
        std::uint8_t FigureKind;
    };
    static TWork Take(const TAffineState& S);
    static void Put(TAffineState& S, const TWork& W);
    TWork Before, After;
};

class THistory {
public:
    static constexpr std::size_t Budget = 64u << 20;

    // A change just done: whatever could have been redone is dropped.
    void Add(std::unique_ptr<TChange> Change);
    // Both return the change undone or redone, nullptr when there is none.
    const TChange* Undo(TAffineState& S);
    const TChange* Redo(TAffineState& S);

    bool CanUndo() const { return Done > 0; }
    bool CanRedo() const { return Done < Changes.size(); }
    std::size_t Count() const { return Changes.size(); }
    // How many changes were ever added: tells a caller that one was, where
    // Count() cannot (a change that drops the redo tail or the oldest ones).
    std::uint64_t Added() const { return Serial; }
    std::size_t Bytes() const { return Total; }
    // Forgets every change: the work as it is now is where the history starts.
    void Clear();

private:
    std::deque<std::unique_ptr<TChange>> Changes;
    std::size_t Done = 0; // Changes[0 .. Done) are in force
    std::size_t Total = 0;
    std::uint64_t Serial = 0;
};

} // namespace affine
