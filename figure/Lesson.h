// A lesson: all the work of the window as a text a teacher can read and a
// reviewer can diff: the figure point by point, each composite as the steps
// that build it from the identity, and which composite is current with the
// pen's colour and figure kind. Standard C++ only: the reader is fuzzed.
//
// The text is ASCII, one item a line, fields separated by spaces:
//   affinep-lesson 1             the format and its version
//   current 1                    the current composite, 1 or 2
//   color 1                      ColorIndex, 1 or 2
//   kind 0                       FigureKind: 0 line, 1 free curve, 2 circle
//   composite 1 shown 1 steps 2  then that many steps, the identity first:
//   R 30                         the term's letter and the values its mode uses
//   E 2
//   composite 2 shown 0 steps 0
//   points 3                     then that many points, Kind X Y
//   255 60 0                     (plane pixels from the origin, y upward)
//   1 0 0
//   2 0 60
//   end                          nothing is a lesson without it: a cut is seen
// Every double is written in its shortest form that reads back to the same
// bits (as std::to_chars writes it), so a composite rebuilt from its steps is
// the saved one, whichever build wrote it.
#pragma once

#include "figure/FigureStore.h"
#include "model/Composite.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace affine {

// The letters of the steps each version of the format knows, version 1
// first; a version knows its own letters and those of every version before
// it. The format version is the one place that says what a reader knows: a
// file is written in the lowest version that knows every step in it, and a
// new mode comes with a new version, so that an older program refuses a file
// that uses it as one saved by a newer one.
inline constexpr std::string_view LessonLetters[] = {"ERTSA"};
constexpr int LessonVersion = int(std::size(LessonLetters));

namespace LessonFormat {

// Every mode's letter belongs to exactly one version, in the order of the
// model's rows; a mode added to the model without a version of its own
// stops the build here.
constexpr bool KnowsEveryMode()
{
    int row = 0;
    for (std::string_view letters : LessonLetters)
        for (char letter : letters)
            if (row >= ElementaryCount || ElementaryModes[row++].Letter != letter)
                return false;
    return row == ElementaryCount;
}
static_assert(KnowsEveryMode(), "LessonLetters: each mode's letter in one version, in the model's order");

} // namespace LessonFormat

constexpr std::string_view LessonMagic = "affinep-lesson";
// Read in front of a lesson and skipped; never written.
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
// A full figure and two full stacks take less than 2 MB of text.
constexpr std::size_t MaxLessonBytes = 4 << 20;

struct TLessonComposite {
    bool Shown = true;
    std::vector<TStep> Steps; // entries 1..Top, the identity left out
};

struct TLesson {
    std::vector<TFigPoint> Points;  // points 1..PointCount
    TLessonComposite Composites[2]; // composite 1, composite 2
    int Current = 1;
    int ColorIndex = 1;
    int FigureKind = 0;
};

std::string WriteLesson(const TLesson& L);

// Reads and checks a whole lesson text, and rebuilds its composites into
// Built by pushing every step again from the identity (so a step whose
// composition overflows is refused with the push's own error). Throws
// ELessonError naming the line; Built is scratch until it returns.
TLesson ReadLesson(std::string_view Text, TComposites& Built);

} // namespace affine
