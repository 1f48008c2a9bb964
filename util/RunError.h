// The run-time errors of the system. They are thrown where a fault is found and
// caught only by the application's error handler, which shows Text() in a
// message box. Nothing in util/, model/ or figure/ shows anything itself.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace affine {

class ERunError : public std::runtime_error {
public:
    explicit ERunError(const std::string& text) : std::runtime_error(text) {}
    // The message the user sees, UTF-8.
    const char* Text() const noexcept { return what(); }
};

// An index, a narrowing or a rounding to integer that does not fit.
class ERangeError : public ERunError {
public:
    ERangeError();
};

// Integer arithmetic that does not fit its type (the full figure store).
class EIntOverflow : public ERunError {
public:
    EIntOverflow();
};

// A double result, or a number read, beyond the double range.
class EOverflow : public ERunError {
public:
    EOverflow();
};

// A value too far beyond the 64-bit integer range to round, or not a number.
class EInvalidOp : public ERunError {
public:
    EInvalidOp();
};

// Text that is not a number.
class EConvertError : public ERunError {
public:
    explicit EConvertError(const std::string& input);
};

// Why a picture could not be saved.
enum class TWriteFault {
    NoFolder,      // the folder is gone or the path runs through a file
    NoPermission,  // no permission, or a read-only file system
    DiskFull,      // no space left, or the quota is used up
    UnknownFormat, // neither .affinep, .png nor .svg
    Replaced,      // written or replaced by another program since it was opened or saved here
    Removed,       // removed since it was opened or saved here
    Other,
};

// A picture that could not be written; the file that was there stays as it was.
// Detail is the system's own reason, added to the Japanese text for a fault of
// no known kind.
class EWriteError : public ERunError {
public:
    EWriteError(TWriteFault fault, const std::string& path, const std::string& detail = {});
    TWriteFault Fault;
};

// Why a file could not be opened as a lesson.
enum class TLessonFault {
    NotALesson,     // not a lesson at all (nor a picture with one in it)
    PictureWithout, // a PNG or SVG picture that holds no lesson
    Newer,          // a format version newer than this program reads
    CutShort,       // the text ends before its last line
    BadLine,        // a line that is not what belongs there; Detail says what does
    BadNumber,      // not a number of the kind that belongs there, or not finite
    BadKind,        // a point whose Kind is not 1, 2 or 255
    TooManyPoints,  // more than the figure store holds
    TooManySteps,   // more than a composite's stack holds
    BadMode,        // a step of no transformation the file's version knows; Detail lists their letters
    StepRefused,    // a step the composite refuses (its composition overflows); Detail is the push's error
    BadSetting,     // current composite, colour, figure kind or shown out of range
    TooLarge,       // a file far larger than any lesson
    Damaged,        // a picture whose lesson chunk fails its check or cannot be inflated
    SvgShape,       // an SVG written in a way the program's own never are; Detail says which
    TwoLessons,     // an SVG with more than one lesson: which one it shows cannot be told
    Folder,         // a folder, not a file
    NotRegular,     // a pipe, socket or device: it might never end, or never answer
    Unreadable,     // cannot be read at all (missing, no permission); Detail is the system's reason
};

// A file that cannot be opened as a lesson. Line is the line of the lesson
// text where the fault was found (0 when none); Detail adds what the line
// should hold (BadLine), the version found (Newer, a short excerpt), the
// letters the file's version knows (BadMode), the push's own error
// (StepRefused), what the SVG holds (SvgShape) or the system's reason.
class ELessonError : public ERunError {
public:
    ELessonError(TLessonFault fault, int line = 0, const std::string& detail = {}, const std::string& path = {});
    // The same fault, naming the file.
    ELessonError WithPath(const std::string& path) const { return ELessonError(Fault, Line, Detail, path); }
    TLessonFault Fault;
    int Line;
    std::string Detail;
};

// At most Max characters of Text for a message, with "…" where it was cut:
// whatever a file holds, a message quoting it stays short and one line.
// Invalid UTF-8 and control characters become "?".
std::string Excerpt(std::string_view Text, std::size_t Max = 40);

// The program's own messages.
extern const char* const TextEnterNumber; // an unreadable number in the dialog
extern const char* const TextOutOfMemory;
extern const char* const TextUnexpected;  // an error of no known kind
extern const char* const TextSaveCaption; // the file dialog of Ctrl+S
extern const char* const TextSaveFilter;  // its file types, in Qt's filter form
extern const char* const TextOpenCaption; // the file dialog of Ctrl+O
extern const char* const TextOpenFilter;  // its file types
extern const char* const TextPrintFailed; // a page that could not be printed

} // namespace affine
