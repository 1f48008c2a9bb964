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

// What a change did, for the menu items that undo and redo it by name.
enum class TChangeKind : std::uint8_t {
    Stroke, // Detail: the figure kind drawn (0 line, 1 free curve, 2 circle)
    Clear,
    Push,   // Detail: the mode pushed
    Back,   // a step back
    Reset,  // back to the identity
    Lesson, // a lesson opened
};
struct TChangeName {
    TChangeKind Kind;
    int Detail = 0;
};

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
    virtual TChangeName Name() const = 0;
};

// A stroke: the points from Before + 1 on.
class TStrokeChange : public TChange {
public:
    TStrokeChange(const TAffineState& S, int Before);
    void Undo(TAffineState& S) const override;
    void Redo(TAffineState& S) const override;
    std::size_t Bytes() const override;
    TChangeName Name() const override { return {TChangeKind::Stroke, Kind}; }

private:
    std::uint16_t Before;
    std::uint8_t Kind; // the figure kind it was drawn with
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
    TChangeName Name() const override { return {TChangeKind::Clear}; }

private:
    std::vector<TFigPoint> Dropped, Left;
};

// A push, a step back or a reset of composite N: Top from one value to
// another; a push also writes the entry above the old Top.
class TCompositeChange : public TChange {
public:
    // Made before the change, from the composite as it is; Reset for back
    // to the identity, which may also move Top by one.
    TCompositeChange(const TAffineState& S, int N, bool Reset = false);
    // Completes it with the composite as the change left it.
    void Changed(const TAffineState& S);
    void Undo(TAffineState& S) const override;
    void Redo(TAffineState& S) const override;
    std::size_t Bytes() const override;
    int Composite() const override { return N; }
    // Whether Top moved at all: a step back at the identity changes nothing.
    bool Moved() const { return TopBefore != TopAfter; }
    TChangeName Name() const override;

private:
    struct TEntry {
        TTransMat Mat;
        TStep Step;
    };
    int N;
    std::uint8_t TopBefore, TopAfter = 0;
    bool Pushed = false;
    bool Reset;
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
    TChangeName Name() const override { return {TChangeKind::Lesson}; }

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
    // The changes Undo and Redo would take, nullptr when there is none.
    const TChange* NextUndo() const { return CanUndo() ? Changes[Done - 1].get() : nullptr; }
    const TChange* NextRedo() const { return CanRedo() ? Changes[Done].get() : nullptr; }
    // Names the work as the history has it now: undone and redone back to
    // the same place, the work is the same and so is the position. A change
    // added gives a position never seen before; Clear keeps it (the work
    // stays as it is).
    std::uint64_t Position() const { return Done > 0 ? Ids[Done - 1] : BaseId; }
    std::size_t Count() const { return Changes.size(); }
    // How many changes were ever added: tells a caller that one was, where
    // Count() cannot (a change that drops the redo tail or the oldest ones).
    std::uint64_t Added() const { return Serial; }
    std::size_t Bytes() const { return Total; }
    // Forgets every change: the work as it is now is where the history starts.
    void Clear();

private:
    std::deque<std::unique_ptr<TChange>> Changes;
    std::deque<std::uint64_t> Ids; // Ids[i] is the position Changes[i] leads to
    std::uint64_t BaseId = 0;      // the position before Changes[0]
    std::size_t Done = 0;          // Changes[0 .. Done) are in force
    std::size_t Total = 0;
    std::uint64_t Serial = 0;
};

} // namespace affine
