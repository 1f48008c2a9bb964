// The window's file: the lesson last opened or saved, which 上書き保存
// writes back to, and whether the work differs from it. The work differs
// when the history has moved away from where it was at the open or save
// (undone back there, it no longer differs), or when a setting the file
// keeps (the current composite, which composites are shown, the colour,
// the kind of line) is not as the file has it.
#pragma once

#include "figure/AffineState.h"
#include "figure/FileStamp.h"
#include "figure/History.h"

#include <QString>

#include <cstdint>
#include <map>

namespace affine {

class TLessonDocument {
public:
    // Empty when the work has no file.
    const QString& Path() const { return FilePath; }
    // The file as the program last read or wrote it.
    const TFileStamp& Stamp() const { return FileStampThen; }

    // The work as it is now is the content of Path, just read or written.
    void Take(const QString& Path, const TAffineState& S, const THistory& H);
    // The same, with the file's stamp as it was known before (work kept
    // from an earlier run), and Differs saying whether the work then
    // differed from the file.
    void Take(const QString& Path, const TFileStamp& Stamp, bool Differs, const TAffineState& S, const THistory& H);
    // No file.
    void Drop() { *this = TLessonDocument(); }

    bool Modified(const TAffineState& S, const THistory& H) const;

private:
    struct TSettings {
        std::uint8_t Current = 0;
        std::int8_t ColorIndex = 0;
        std::uint8_t FigureKind = 0;
        bool Shown1 = false, Shown2 = false;
        bool operator==(const TSettings&) const = default;
        static TSettings Of(const TAffineState& S);
    };
    QString FilePath;
    TFileStamp FileStampThen;
    bool AlwaysDiffers = false;
    std::uint64_t Position = 0;
    TSettings Settings;
};

// The window's file on each side of every open, by the open's place in the
// history: undoing an open gives back the file the work before it came
// from (or none), so that 上書き保存 never writes the earlier work into the
// file that was opened; redoing it gives that file back.
class TOpenedFiles {
public:
    void Opened(std::uint64_t Change, const TLessonDocument& Before, const TLessonDocument& After)
    {
        Sides[Change] = {Before, After};
    }
    // After History.Undo took back the change at Change.
    void Undone(std::uint64_t Change, TLessonDocument& Document) const
    {
        if (const auto it = Sides.find(Change); it != Sides.end())
            Document = it->second.Before;
    }
    // After History.Redo made Change again.
    void Redone(std::uint64_t Change, TLessonDocument& Document) const
    {
        if (const auto it = Sides.find(Change); it != Sides.end())
            Document = it->second.After;
    }

private:
    struct TSides {
        TLessonDocument Before, After;
    };
    std::map<std::uint64_t, TSides> Sides;
};

} // namespace affine
