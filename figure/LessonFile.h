// Lessons to and from the window's work and files. A lesson is opened from
// its own text file (.affinep) or from a picture the program saved, which
// carries the lesson inside (LessonContainer.h).
#pragma once

#include "figure/AffineState.h"
#include "figure/Lesson.h"
#include "figure/LessonContainer.h"

#include <QByteArray>
#include <QString>

namespace affine {

// No file the program saves comes near this; larger ones are refused unread.
constexpr qint64 MaxLessonFileBytes = 32 << 20;

// The work in the window: the figure, the steps in force, the settings.
TLesson LessonOf(const TAffineState& S);
QByteArray LessonText(const TAffineState& S);

// Reads the whole file, only a regular one, and checks it (ReadLesson), Built receiving the
// rebuilt composites; throws ELessonError naming the file. Nothing of any
// window's work is touched.
TLesson ReadLessonFile(const QString& Path, TComposites& Built);

// Replaces the work with a lesson read and checked before: the figure,
// both composites (Built, moved from), the current composite, colour index
// and figure kind. Throws nothing, so it is never done by halves. Draws nothing.
void PutLesson(TAffineState& S, const TLesson& L, TComposites& Built);

} // namespace affine
