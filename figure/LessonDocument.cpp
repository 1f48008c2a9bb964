/*
 * Records, at each open or save, the file's path, stamp, history position and the settings the
 * file keeps, then compares the work with that record to tell whether it differs; with no path,
 * nothing counts as modified.
 */
#include "figure/LessonDocument.h"

namespace affine {

TLessonDocument::TSettings TLessonDocument::TSettings::Of(const TAffineState& S)
{
    return {S.Current, S.ColorIndex, S.FigureKind, S.Composites[1].Shown, S.Composites[2].Shown};
}

void TLessonDocument::Take(const QString& Path, const TAffineState& S, const THistory& H)
{
    // The stamp is read from the file now, and Differs is false, because the work is exactly that
    // file's content.
    Take(Path, TFileStamp::Of(Path), false, S, H);
}

void TLessonDocument::Take(const QString& Path, const TFileStamp& Stamp, bool Differs, const TAffineState& S,
                           const THistory& H)
{
    FilePath = Path;
    FileStampThen = Stamp;
    AlwaysDiffers = Differs;
    Position = H.Position();
    Settings = TSettings::Of(S);
}

bool TLessonDocument::Modified(const TAffineState& S, const THistory& H) const
{
    if (FilePath.isEmpty())
        return false;
    return AlwaysDiffers || H.Position() != Position || !(TSettings::Of(S) == Settings);
}

} // namespace affine
