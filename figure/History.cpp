/*
 * Undo records for strokes, clears, composite steps and lessons; each keeps what it needs to set
 * the work back or forward, and counts its bytes. THistory keeps them in order with Done marking
 * how many are applied. Adding drops the redo tail, then trims the oldest records while over
 * Budget, always keeping the newest.
 */
#include "figure/History.h"

#include <algorithm>

namespace affine {

namespace {

// Copies entries from..to inclusive; from = to + 1 gives an empty vector.
std::vector<TFigPoint> PointsOf(const TAffineState& S, int from, int to) // from..to, 1-based
{
    return std::vector<TFigPoint>(S.Points + from, S.Points + to + 1);
}

void PutPoints(TAffineState& S, int first, const std::vector<TFigPoint>& points)
{
    std::copy(points.begin(), points.end(), S.Points + first);
    // The count follows the copy: 3 points put at 4 give a count of 6. Entries past the count stay
    // as they were.
    S.PointCount = static_cast<std::uint16_t>(first - 1 + int(points.size()));
}

// Counts the object plus the heap room its Expr holds.
std::size_t EntryBytes(const TTransMat& M) { return sizeof M + M.Expr.capacity(); }

} // namespace

TStrokeChange::TStrokeChange(const TAffineState& S, int Before)
    : Before(static_cast<std::uint16_t>(Before)), Kind(S.FigureKind), Added(PointsOf(S, Before + 1, S.PointCount))
{
}

// Lowers the count only; Redo writes the added points back, since later strokes may have
// overwritten them.
void TStrokeChange::Undo(TAffineState& S) const { S.PointCount = Before; }

void TStrokeChange::Redo(TAffineState& S) const { PutPoints(S, Before + 1, Added); }

std::size_t TStrokeChange::Bytes() const { return sizeof *this + Added.capacity() * sizeof(TFigPoint); }

TClearChange::TClearChange(const TAffineState& S) : Dropped(PointsOf(S, 1, S.PointCount)) {}

void TClearChange::Cleared(const TAffineState& S) { Left = PointsOf(S, 1, S.PointCount); }

void TClearChange::Undo(TAffineState& S) const { PutPoints(S, 1, Dropped); }

void TClearChange::Redo(TAffineState& S) const { PutPoints(S, 1, Left); }

std::size_t TClearChange::Bytes() const
{
    return sizeof *this + (Dropped.capacity() + Left.capacity()) * sizeof(TFigPoint);
}

TCompositeChange::TCompositeChange(const TAffineState& S, int N, bool Reset)
    : N(N), TopBefore(S.Composites[N].Top), Reset(Reset)
{
    const TComposite& c = S.Composites[N];
    // A push overwrites the slot above Top, so it is saved here while it is still within the
    // stack.
    if (c.Top + 1 < StackSize)
        Over = {c.Stack[c.Top + 1], c.Steps[c.Top + 1]};
}

void TCompositeChange::Changed(const TAffineState& S)
{
    const TComposite& c = S.Composites[N];
    TopAfter = c.Top;
    // Any other change is a step back or a reset, which Undo restores through Top alone, so the
    // saved slot is let go.
    Pushed = TopAfter == TopBefore + 1;
    if (Pushed)
        Made = {c.Stack[TopAfter], c.Steps[TopAfter]};
    else
        Over = {};
}

TChangeName TCompositeChange::Name() const
{
    if (Reset)
        return {TChangeKind::Reset};
    if (Pushed)
        return {TChangeKind::Push, Made.Step.Mode};
    return {TChangeKind::Back};
}

void TCompositeChange::Undo(TAffineState& S) const
{
    TComposite& c = S.Composites[N];
    if (Pushed) {
        // Puts back the slot that the push overwrote before Top falls back.
        c.Stack[TopAfter] = Over.Mat;
        c.Steps[TopAfter] = Over.Step;
    }
    c.Top = TopBefore;
}

void TCompositeChange::Redo(TAffineState& S) const
{
    TComposite& c = S.Composites[N];
    if (Pushed) {
        c.Stack[TopAfter] = Made.Mat;
        c.Steps[TopAfter] = Made.Step;
    }
    c.Top = TopAfter;
}

std::size_t TCompositeChange::Bytes() const
{
    return sizeof *this + Over.Mat.Expr.capacity() + Made.Mat.Expr.capacity();
}

TLessonChange::TLessonChange(const TAffineState& S) : Before(Take(S)) {}

void TLessonChange::Opened(const TAffineState& S) { After = Take(S); }

TLessonChange::TWork TLessonChange::Take(const TAffineState& S)
{
    return {PointsOf(S, 1, S.PointCount), std::make_unique<TComposites>(S.Composites), S.Current, S.ColorIndex,
            S.FigureKind};
}

void TLessonChange::Put(TAffineState& S, const TWork& W)
{
    // Copied aside first: an allocation that fails leaves the work as it was.
    TComposites copy = *W.Composites;
    PutPoints(S, 1, W.Points);
    for (int n = 1; n <= 2; ++n)
        S.Composites[n] = std::move(copy[n]);
    S.Current = W.Current;
    S.ColorIndex = W.ColorIndex;
    S.FigureKind = W.FigureKind;
}

void TLessonChange::Undo(TAffineState& S) const { Put(S, Before); }

void TLessonChange::Redo(TAffineState& S) const { Put(S, After); }

std::size_t TLessonChange::Bytes() const
{
    std::size_t bytes = sizeof *this;
    for (const TWork* w : {&Before, &After}) {
        bytes += w->Points.capacity() * sizeof(TFigPoint);
        if (!w->Composites)
            continue;
        bytes += sizeof(TComposites);
        for (int n = 1; n <= 2; ++n)
            for (const TTransMat& m : (*w->Composites)[n].Stack)
                bytes += EntryBytes(m) - sizeof m;
    }
    return bytes;
}

void THistory::Add(std::unique_ptr<TChange> Change)
{
    // Recording a change after undoing discards the undone ones, since they can no longer be
    // redone.
    while (Changes.size() > Done) {
        Total -= Changes.back()->Bytes();
        Changes.pop_back();
        Ids.pop_back();
    }
    Total += Change->Bytes();
    Changes.push_back(std::move(Change));
    ++Done;
    ++Serial;
    // Clear leaves Serial as it is: a change's serial is a position never given before.
    Ids.push_back(Serial);
    // Example: with Budget 100, records of 60 and 30 plus a new 40 make 130, so the 60 goes,
    // leaving 70 and Done at 2.
    while (Total > Budget && Changes.size() > 1) {
        Total -= Changes.front()->Bytes();
        Changes.pop_front();
        // The dropped record's serial becomes the base, so positions keep their numbers after
        // trimming.
        BaseId = Ids.front();
        Ids.pop_front();
        --Done;
    }
}

const TChange* THistory::Undo(TAffineState& S)
{
    if (!CanUndo())
        return nullptr;
    const TChange* c = Changes[Done - 1].get();
    c->Undo(S);
    --Done;
    return c;
}

const TChange* THistory::Redo(TAffineState& S)
{
    if (!CanRedo())
        return nullptr;
    const TChange* c = Changes[Done].get();
    c->Redo(S);
    ++Done;
    return c;
}

void THistory::Clear()
{
    // Keeps the current position as the base, so positions stay continuous across the clear.
    BaseId = Position();
    Changes.clear();
    Ids.clear();
    Done = 0;
    Total = 0;
}

} // namespace affine
