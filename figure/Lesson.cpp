/*
 * Writes a lesson as text and reads one back, checking every line. WriteLesson picks the lowest
 * format version that knows each step's letter, then writes the settings, both composites and the
 * points. ReadLesson drops a byte order mark, checks the magic, then walks the text through a
 * TLines cursor, which cuts each line into fields and turns each fault into an ELessonError naming
 * the last line read. Each step is pushed again into Built as it is read, so a step the push
 * refuses fails at its own line.
 */
#include "figure/Lesson.h"

#include "util/DecimalText.h"
#include "util/RunError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace affine {

namespace {

void AppendDouble(std::string& out, double v) { out += ShortestDecimal(v); }

void AppendInt(std::string& out, std::int64_t v)
{
    char buffer[24];
    // Any std::int64_t takes at most 20 characters with its sign, so 24 always hold it and ec is
    // not looked at.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, end);
}

// The text line by line, each cut into its fields, counting lines from 1.
class TLines {
public:
    explicit TLines(std::string_view text) : Rest(text) {}

    // The next line's fields; CutShort when the text has ended.
    const std::vector<std::string_view>& Next()
    {
        if (Rest.empty())
            throw ELessonError(TLessonFault::CutShort, Line + 1);
        ++Line;
        const std::size_t end = Rest.find('\n');
        std::string_view line = Rest.substr(0, end);
        // Without a newline the last line is the rest of the text, and Rest becomes empty so the
        // next call throws.
        Rest = end == std::string_view::npos ? std::string_view() : Rest.substr(end + 1);
        // One trailing carriage return is dropped, so CRLF line ends read like LF ones.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        Fields.clear();
        // Runs of spaces and tabs separate fields and make no empty field, so a blank or all-space
        // line has none; Fields is reused, so the returned reference holds only until the next
        // call.
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == ' ' || line[i] == '\t') {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t')
                ++j;
            Fields.push_back(line.substr(i, j - i));
            i = j;
        }
        return Fields;
    }

    // The next line, which must be the keyword followed by count values.
    const std::vector<std::string_view>& Expect(std::string_view keyword, std::size_t count, const char* shape)
    {
        const auto& f = Next();
        // The line must be exactly the keyword and count values; shape is the expected form that
        // goes into the message.
        if (f.size() != count + 1 || f[0] != keyword)
            Fail(TLessonFault::BadLine, shape);
        return f;
    }

    [[noreturn]] void Fail(TLessonFault fault, const std::string& detail = {}) const
    {
        throw ELessonError(fault, Line, detail);
    }

    std::int64_t Int(std::string_view field, std::int64_t lo, std::int64_t hi, TLessonFault outside) const
    {
        std::int64_t v = 0;
        // from_chars takes no sign but '-' and no spaces, so "+1", "3x" or a number beyond int64
        // are BadNumber; a well-read value outside lo..hi gives the caller's own fault.
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
        if (ec != std::errc() || end != field.data() + field.size())
            Fail(TLessonFault::BadNumber);
        if (v < lo || v > hi)
            Fail(outside);
        return v;
    }

    double Double(std::string_view field) const
    {
        const TDecimalReading r = ReadDecimal(field);
        // The whole field must be the number, within range and finite; "1e999" or "2 " are
        // BadNumber.
        if (r.Length != field.size() || r.Range != TDecimalRange::Inside || !std::isfinite(r.Value))
            Fail(TLessonFault::BadNumber);
        return r.Value;
    }

    bool AtEnd() const { return Rest.empty(); }
    int Number() const { return Line; }

private:
    std::string_view Rest;
    int Line = 0;
    std::vector<std::string_view> Fields;
};

// The lowest version that knows the letter; 0 for none.
int VersionOfLetter(char letter)
{
    // The first version whose letters hold it: 'R' gives 1, '?' gives 0, which is never more than
    // any version.
    for (int v = 1; v <= LessonVersion; ++v)
        if (LessonLetters[v - 1].find(letter) != std::string_view::npos)
            return v;
    return 0;
}

// The letters a file of the version may use, as the message lists them: "E, R, T, S, A".
std::string LettersOfVersion(int version)
{
    std::string list;
    for (int v = 1; v <= version; ++v)
        for (char letter : LessonLetters[v - 1])
            list += (list.empty() ? "" : ", ") + std::string(1, letter);
    return list;
}

void ReadComposite(TLines& lines, int version, int n, TLessonComposite& out, TComposite& built)
{
    const auto& head = lines.Next();
    if (head.size() != 6 || head[0] != "composite" || head[2] != "shown" || head[4] != "steps")
        lines.Fail(TLessonFault::BadLine, "composite " + std::to_string(n) + " shown 0|1 steps N");
    // With lo and hi both n, any other number is BadLine: "composite 2" where composite 1 is
    // expected.
    if (lines.Int(head[1], n, n, TLessonFault::BadLine) != n)
        lines.Fail(TLessonFault::BadLine);
    out.Shown = lines.Int(head[3], 0, 1, TLessonFault::BadSetting) == 1;
    const auto count = lines.Int(head[5], 0, std::numeric_limits<std::int64_t>::max(), TLessonFault::BadNumber);
    // The identity takes one entry of the stack, so at most StackSize - 1 steps fit.
    if (count > StackSize - 1)
        lines.Fail(TLessonFault::TooManySteps);

    InitComposite(built, static_cast<std::uint8_t>(n));
    built.Shown = out.Shown;
    out.Steps.clear();
    out.Steps.reserve(static_cast<std::size_t>(count));
    for (std::int64_t k = 0; k < count; ++k) {
        const auto& f = lines.Next();
        const bool letter = !f.empty() && f[0].size() == 1;
        const TModeInfo* mode = letter ? ModeOfLetter(f[0][0]) : nullptr;
        // A letter only a later version knows is refused like an unknown one, and the message
        // lists the letters the file's version allows.
        if (!mode || VersionOfLetter(mode->Letter) > version)
            lines.Fail(TLessonFault::BadMode, LettersOfVersion(version));
        if (f.size() != std::size_t(mode->ValueCount) + 1)
            lines.Fail(TLessonFault::BadLine,
                       std::string(1, mode->Letter) + " and " + std::to_string(mode->ValueCount) + " number(s)");
        // The values are value-initialised, so those a mode does not use are passed to the push as
        // 0.
        TStep step{mode->Mode, {}};
        for (int i = 0; i < mode->ValueCount; ++i)
            step.Values[i] = lines.Double(f[i + 1]);
        try {
            PushTransform(built, step.Mode, step.Values[0], step.Values[1], step.Values[2], step.Values[3]);
        } catch (const ERunError& e) {
            // The push's refusal, such as a composition that overflows, becomes this line's
            // StepRefused with the push's own text.
            lines.Fail(TLessonFault::StepRefused, e.Text());
        }
        out.Steps.push_back(step);
    }
}

} // namespace

std::string WriteLesson(const TLesson& L)
{
    std::string out;
    out.reserve(64 + L.Points.size() * 16);
    out += LessonMagic;
    out += ' ';
    // A lesson with no steps is still version 1; a step whose mode has no info does not raise it.
    int version = 1;
    for (const TLessonComposite& c : L.Composites)
        for (const TStep& s : c.Steps)
            if (const TModeInfo* mode = ModeInfo(s.Mode))
                version = std::max(version, VersionOfLetter(mode->Letter));
    AppendInt(out, version);
    out += "\ncurrent ";
    AppendInt(out, L.Current);
    out += "\ncolor ";
    AppendInt(out, L.ColorIndex);
    out += "\nkind ";
    AppendInt(out, L.FigureKind);
    out += '\n';
    for (int n = 1; n <= 2; ++n) {
        const TLessonComposite& c = L.Composites[n - 1];
        out += "composite ";
        AppendInt(out, n);
        out += c.Shown ? " shown 1 steps " : " shown 0 steps ";
        AppendInt(out, static_cast<std::int64_t>(c.Steps.size()));
        out += '\n';
        for (const TStep& s : c.Steps) {
            const TModeInfo* mode = ModeInfo(s.Mode);
            // An unknown mode is written as '?' with no values, which the reader refuses as
            // BadMode.
            out += mode ? mode->Letter : '?';
            for (int i = 0; mode && i < mode->ValueCount; ++i) {
                out += ' ';
                AppendDouble(out, s.Values[i]);
            }
            out += '\n';
        }
    }
    out += "points ";
    AppendInt(out, static_cast<std::int64_t>(L.Points.size()));
    out += '\n';
    for (const TFigPoint& p : L.Points) {
        AppendInt(out, p.Kind);
        out += ' ';
        AppendInt(out, p.X);
        out += ' ';
        AppendInt(out, p.Y);
        out += '\n';
    }
    out += "end\n";
    return out;
}

TLesson ReadLesson(std::string_view Text, TComposites& Built)
{
    // The size is checked before anything is scanned, so no reading grows past MaxLessonBytes.
    if (Text.size() > MaxLessonBytes)
        throw ELessonError(TLessonFault::TooLarge);
    // A text editor on Windows may put a byte order mark in front when a
    // teacher edits a lesson by hand; the lines are counted as before.
    if (Text.starts_with(Utf8Bom))
        Text.remove_prefix(Utf8Bom.size());
    // Anything that does not begin as a lesson is none, whatever follows.
    if (Text.substr(0, LessonMagic.size()) != LessonMagic)
        throw ELessonError(TLessonFault::NotALesson);

    TLines lines(Text);
    TLesson L;
    const auto& head = lines.Next();
    if (head.size() != 2 || head[0] != LessonMagic)
        lines.Fail(TLessonFault::NotALesson);
    // A version below 1 is BadNumber; one above LessonVersion is Newer, so an older program tells
    // a newer file from a broken one.
    const auto version = lines.Int(head[1], 1, std::numeric_limits<std::int64_t>::max(), TLessonFault::BadNumber);
    if (version > LessonVersion)
        lines.Fail(TLessonFault::Newer, Excerpt(head[1])); // the field may be a million digits long

    L.Current = int(lines.Int(lines.Expect("current", 1, "current 1|2")[1], 1, 2, TLessonFault::BadSetting));
    L.ColorIndex = int(lines.Int(lines.Expect("color", 1, "color 1|2")[1], 1, 2, TLessonFault::BadSetting));
    L.FigureKind = int(lines.Int(lines.Expect("kind", 1, "kind 0|1|2")[1], 0, 2, TLessonFault::BadSetting));
    for (int n = 1; n <= 2; ++n)
        ReadComposite(lines, int(version), n, L.Composites[n - 1], Built[n]);

    const auto count = lines.Int(lines.Expect("points", 1, "points N")[1], 0, std::numeric_limits<std::int64_t>::max(),
                                 TLessonFault::BadNumber);
    // The count is checked before reserve, so a huge count cannot allocate.
    if (count > MaxPoints)
        lines.Fail(TLessonFault::TooManyPoints);
    L.Points.reserve(static_cast<std::size_t>(count));
    for (std::int64_t k = 0; k < count; ++k) {
        const auto& f = lines.Next();
        if (f.size() != 3)
            lines.Fail(TLessonFault::BadLine, "Kind X Y");
        // Any number outside a byte is BadKind rather than BadNumber; within a byte only PenUp, 1
        // and 2 pass.
        const auto kind = lines.Int(f[0], 0, 255, TLessonFault::BadKind);
        if (kind != PenUp && kind != 1 && kind != 2)
            lines.Fail(TLessonFault::BadKind);
        // A figure opens with a pen-up: a segment needs a point to start from.
        if (k == 0 && kind != PenUp)
            lines.Fail(TLessonFault::BadKind);
        // Coordinates must fit in 32 bits; a larger one is BadNumber, not cut down.
        const auto x = lines.Int(f[1], INT32_MIN, INT32_MAX, TLessonFault::BadNumber);
        const auto y = lines.Int(f[2], INT32_MIN, INT32_MAX, TLessonFault::BadNumber);
        L.Points.push_back(
            TFigPoint{static_cast<std::uint8_t>(kind), static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
    }
    lines.Expect("end", 0, "end");
    // Only empty lines may follow.
    while (!lines.AtEnd())
        if (!lines.Next().empty())
            lines.Fail(TLessonFault::BadLine, "(nothing after end)");
    return L;
}

} // namespace affine
