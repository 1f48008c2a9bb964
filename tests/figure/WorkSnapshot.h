// The work of a state, bit for bit, for comparing before and after: the
// figure (points 1..PointCount), each composite's Top, Shown and its entries
// in force (matrix bits, Expr, Slot, the step that made each), the current
// composite and the pen's settings. Entries above Top and points above
// PointCount are out of force and left out.
#pragma once

#include "figure/AffineState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstring>

struct TWorkSnapshot {
    int PointCount = 0;
    QByteArray Figure;
    int Top[2] = {0, 0};
    bool Shown[2] = {true, true};
    QByteArray Entries[2];
    QStringList Exprs[2];
    int Current = 1, ColorIndex = 1, FigureKind = 0;

    static TWorkSnapshot Of(const affine::TAffineState& S, bool withSettings = true)
    {
        TWorkSnapshot w;
        w.PointCount = S.PointCount;
        for (int i = 1; i <= S.PointCount; ++i) {
            const affine::TFigPoint& p = S.Points[i];
            w.Figure.append(char(p.Kind));
            w.Figure.append(reinterpret_cast<const char*>(&p.X), sizeof p.X);
            w.Figure.append(reinterpret_cast<const char*>(&p.Y), sizeof p.Y);
        }
        for (int n = 1; n <= 2; ++n) {
            const affine::TComposite& c = S.Composites[n];
            w.Top[n - 1] = c.Top;
            w.Shown[n - 1] = withSettings ? c.Shown : true;
            for (int k = 0; k <= c.Top; ++k) {
                w.Entries[n - 1].append(reinterpret_cast<const char*>(c.Stack[k].A), sizeof c.Stack[k].A);
                w.Entries[n - 1].append(char(c.Stack[k].Slot));
                if (k > 0) {
                    w.Entries[n - 1].append(char(c.Steps[k].Mode));
                    w.Entries[n - 1].append(reinterpret_cast<const char*>(c.Steps[k].Values), sizeof c.Steps[k].Values);
                }
                w.Exprs[n - 1] << QString::fromStdString(c.Stack[k].Expr);
            }
        }
        if (withSettings) {
            w.Current = S.Current;
            w.ColorIndex = S.ColorIndex;
            w.FigureKind = S.FigureKind;
        }
        return w;
    }

    // Empty when equal, else the first difference.
    QString Diff(const TWorkSnapshot& o) const
    {
        if (PointCount != o.PointCount)
            return QStringLiteral("PointCount %1 against %2").arg(PointCount).arg(o.PointCount);
        if (Figure != o.Figure)
            return QStringLiteral("the points differ");
        for (int n = 0; n < 2; ++n) {
            if (Top[n] != o.Top[n])
                return QStringLiteral("composite %1: Top %2 against %3").arg(n + 1).arg(Top[n]).arg(o.Top[n]);
            if (Shown[n] != o.Shown[n])
                return QStringLiteral("composite %1: Shown differs").arg(n + 1);
            if (Exprs[n] != o.Exprs[n])
                return QStringLiteral("composite %1: %2 against %3")
                    .arg(n + 1)
                    .arg(Exprs[n].join(u' '), o.Exprs[n].join(u' '));
            if (Entries[n] != o.Entries[n])
                return QStringLiteral("composite %1: the entries' bits differ").arg(n + 1);
        }
        if (Current != o.Current || ColorIndex != o.ColorIndex || FigureKind != o.FigureKind)
            return QStringLiteral("Current/ColorIndex/FigureKind %1/%2/%3 against %4/%5/%6")
                .arg(Current)
                .arg(ColorIndex)
                .arg(FigureKind)
                .arg(o.Current)
                .arg(o.ColorIndex)
                .arg(o.FigureKind);
        return {};
    }
};
