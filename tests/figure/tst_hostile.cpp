// Files a pupil could hand the teacher, made to hang or flood the reader:
// pipes, sockets and devices, entity floods, huge fields, deep nesting,
// crowded elements, broken chunks. Each is opened by the real reader in a
// process of its own (lesson_probe) under a CPU and an address-space limit,
// so that a reader that hangs or floods fails this test instead of the
// machine; each must end with its one message, at a peak memory bounded by
// its size. The time each took is printed, not judged: the benchmarks
// measure it.
#include "figure/Lesson.h"
#include "figure/LessonContainer.h"
#include "figure/PngFile.h"
#include "util/RunError.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// With AddressSanitizer built in, the address-space limit is not set in the child and the peak
// bound is not checked, because the sanitizer's own mappings and retained freed memory would fail
// them whatever the reader did.
constexpr bool Sanitized = true; // the sanitizer maps terabytes and keeps what is freed
#else
constexpr bool Sanitized = false;
#endif

// Limits far beyond what any of these files needs once refused as it should
// be, and far below what they take from a reader that expands or waits.
constexpr rlim_t CpuSeconds = 20;
// 1 GiB of address space. The 0.9 MB entity flood below would expand to 300000 × 4000 bytes, about
// 1.2 GB, so a reader that expands it dies here instead of exhausting the machine.
constexpr rlim_t AddressSpace = rlim_t(1) << 30;
// Wall-clock deadline for one probe, in milliseconds. It covers readers that block without using
// CPU, such as on a pipe that never reaches end of file, which the CPU limit cannot catch.
constexpr int WallMs = 60000;
// The stated bound: what the reader takes for a small lesson, plus this
// many times the file's size, plus a margin.
constexpr qint64 PeakPerFileByte = 8;
// 16 << 10 KiB is 16 MiB. For a 94,000-byte file the bound is the baseline plus 8 × 94000 / 1024 =
// 734 KiB plus these 16384 KiB.
constexpr qint64 PeakMarginKiB = 16 << 10;

// Just below the size from which an SVG is refused unread.
constexpr qsizetype Near = MaxSvgBytes - 4096;

// A complete lesson used as the control and as the tail of several cases. Its first line,
// "affinep-lesson 1\n", is exactly 17 bytes, which the version-field cases drop with sliced(17).
const QByteArray SmallLesson = "affinep-lesson 1\ncurrent 1\ncolor 1\nkind 0\ncomposite 1 shown 1 steps 1\nR 30\n"
                               "composite 2 shown 1 steps 0\npoints 2\n255 0 0\n1 60 60\nend\n";

// Wraps Inside in an XML declaration, an optional DOCTYPE and a 10 by 10 svg root in the SVG
// namespace. An empty Doctype gives a plain SVG.
QByteArray Svg(const QByteArray& doctype, const QByteArray& inside)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype +
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">" + inside + "</svg>\n";
}

// Puts Text in a lesson element in LessonSvgNamespace inside metadata, which is where the reader
// looks for an embedded lesson.
QByteArray LessonElement(const QByteArray& text)
{
    return "<metadata><lesson xmlns=\"" + QByteArray(LessonSvgNamespace) + "\">" + text + "</lesson></metadata>";
}

// Declares one internal entity of 4000 bytes and references it References times, either in an id
// attribute or in the lesson text. The file grows 3 bytes per reference while the expansion grows
// 4000. For 30000 references that is about 90 KB of references against 120 MB expanded.
QByteArray Flood(int references, bool inAttribute)
{
    const QByteArray doctype = "<!DOCTYPE svg [<!ENTITY e \"" + QByteArray(4000, 'A') + "\">]>\n";
    const QByteArray refs = QByteArray("&e;").repeated(references);
    return inAttribute ? Svg(doctype, "<g id=\"" + refs + "\"/>")
                       : Svg(doctype, LessonElement("affinep-lesson 1\n" + refs));
}

// A 4 by 4 white PNG carrying Text under LessonChunkKey, as PngBytes writes it. EditedChunk relies
// on that chunk following IHDR directly.
QByteArray LessonPng(const QByteArray& text)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    return PngBytes(image, LessonChunkKey, text);
}

// The lesson chunk of a PNG written by PngBytes, changed by Edit, its CRC
// made right again unless KeepCrc.
QByteArray EditedChunk(QByteArray png, const std::function<void(QByteArray& data)>& edit, bool keepCrc)
{
    // 8 bytes of PNG signature, then the IHDR chunk of 4 length bytes, 4 type bytes, 13 data bytes
    // and a 4-byte CRC, together 25 bytes. This only holds if PngBytes writes the lesson chunk
    // right after IHDR.
    constexpr qsizetype At = 8 + 25; // the signature and IHDR, then ours
    // The chunk length is stored big-endian and counts only the data, not the type.
    const auto length =
        qsizetype(uchar(png[At]) << 24 | uchar(png[At + 1]) << 16 | uchar(png[At + 2]) << 8 | uchar(png[At + 3]));
    // Typed holds the 4-byte type followed by the data, the same span the PNG CRC is computed
    // over, so Edit can address data bytes at offset 4 onward.
    QByteArray typed = png.mid(At + 4, 4 + length);
    edit(typed);
    // Edit is expected to keep the size. A longer or shorter Typed would leave the length field
    // and the CRC position wrong.
    png.replace(At + 4, 4 + length, typed);
    if (!keepCrc) {
        // crc32(0, nullptr, 0) yields zlib's initial value. The CRC is written big-endian just
        // after the data, at At + 8 + length, so that only the edit itself makes the chunk wrong.
        const quint32 crc =
            crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()));
        for (int i = 0; i < 4; ++i)
            png[At + 8 + length + i] = char(crc >> (24 - 8 * i));
    }
    return png;
}

// Where a file is made and what stays open while it is read.
struct TPlace {
    QString Dir;
    QString Path;        // what the reader is given
    // When set, Probe duplicates this descriptor onto the child's standard input, so that
    // "/dev/stdin" in Path refers to it.
    int ChildStdin = -1; // the reader's standard input, for /dev/stdin
    // Descriptors kept open by the test for as long as the reader runs, such as a pipe's writer or
    // a listening socket. They are all opened with close-on-exec, so only the test holds them, and
    // the destructor closes them.
    std::vector<int> Held;
    ~TPlace()
    {
        for (int fd : Held)
            ::close(fd);
    }
    bool Write(const QByteArray& bytes)
    {
        // Write always names the file "file" in Dir and sets Path, so the cases that make fifos,
        // sockets or device paths set Path themselves instead of calling it.
        Path = Dir + u"/file"_s;
        QFile f(Path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
};

struct TCase {
    const char* Name;
    std::function<bool(TPlace&)> Make;
    // Otherwise the int value of the expected TLessonFault. Probe reports -2 for output it cannot
    // parse, so that value never matches a case.
    int Fault;                  // -1: opens as a lesson
    const char* Says = nullptr; // what the message must say besides
};

int F(TLessonFault fault) { return int(fault); }

const std::vector<TCase>& Cases()
{
    // Adapts a function returning the file's bytes into a Make that writes them to the case's
    // place.
    const auto file = [](QByteArray (*bytes)()) { return [bytes](TPlace& p) { return p.Write(bytes()); }; };
    // Built once on first call. The data function and each test row index into this same vector.
    static const std::vector<TCase> cases{
        // Files that are no files: refused before they are opened.
        {"a pipe with no writer",
         [](TPlace& p) {
             p.Path = p.Dir + u"/x.affinep"_s;
             // Only the fifo is made, with no process opening it for writing, so an open for
             // reading would wait for a writer forever.
             return ::mkfifo(QFile::encodeName(p.Path).constData(), 0600) == 0;
         },
         F(TLessonFault::NotRegular)},
        {"a pipe whose writer stays open",
         [](TPlace& p) {
             p.Path = p.Dir + u"/x.affinep"_s;
             if (::mkfifo(QFile::encodeName(p.Path).constData(), 0600) != 0)
                 return false;
             // Opening read-write and non-blocking succeeds without a reader. Because the test
             // keeps this writer open, a reader that opens and reads would never see end of file.
             const int fd = ::open(QFile::encodeName(p.Path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
             p.Held.push_back(fd);
             // The 16 bytes are "affinep-lesson 1" without its line break, so what the pipe holds
             // is not even a complete header line.
             return fd >= 0 && ::write(fd, SmallLesson.constData(), 16) == 16;
         },
         F(TLessonFault::NotRegular)},
        {"<(command): a pipe as /dev/stdin, its writer open",
         [](TPlace& p) {
             int ends[2];
             if (::pipe2(ends, O_CLOEXEC) != 0)
                 return false;
             // Both ends are held. The child gets only the read end, as its standard input, while
             // the write end stays open in the test, so the input never ends.
             p.Held = {ends[0], ends[1]};
             p.ChildStdin = ends[0];
             p.Path = u"/dev/stdin"_s;
             return ::write(ends[1], SmallLesson.constData(), 16) == 16;
         },
         F(TLessonFault::NotRegular)},
        {"a socket",
         [](TPlace& p) {
             p.Path = p.Dir + u"/s"_s;
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const QByteArray name = QFile::encodeName(p.Path);
             // sun_path needs room for the terminating zero that the zero-initialised address
             // supplies, so a path as long as the array or longer cannot be bound.
             if (name.size() >= qsizetype(sizeof address.sun_path))
                 return false;
             std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
             const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
             p.Held.push_back(fd);
             return fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::listen(fd, 1) == 0;
         },
         F(TLessonFault::NotRegular)},
        {"a device without end",
         [](TPlace& p) {
             // /dev/zero yields zeros without end; FileSize reports 0 for it, since it is not a
             // regular file.
             p.Path = u"/dev/zero"_s;
             return true;
         },
         F(TLessonFault::NotRegular)},

        // Entities, and defaults, that a reader would expand far beyond the file.
        {"an entity flood, 94 KB", file([] { return Flood(30000, false); }), F(TLessonFault::SvgShape),
         "DOCTYPE の宣言"},
        {"an entity flood, 0.9 MB", file([] { return Flood(300000, false); }), F(TLessonFault::SvgShape)},
        {"an entity flood, 7.5 MB", file([] { return Flood(2500000, false); }), F(TLessonFault::SvgShape)},
        {"an entity flood in an attribute", file([] { return Flood(300000, true); }), F(TLessonFault::SvgShape)},
        {"attribute defaults from the DOCTYPE on a million elements", file([] {
             // A default declared once for attribute x would be copied onto each of the million g
             // elements if applied, about 4 GB from a file of about 4 MB.
             return Svg("<!DOCTYPE svg [<!ATTLIST g x CDATA \"" + QByteArray(4000, 'A') + "\">]>\n",
                        QByteArray("<g/>").repeated(1000000));
         }),
         F(TLessonFault::SvgShape)},

        // Sizes that grow a reader's work faster than the file.
        {"nesting 8 MiB deep", file([] { return QByteArray("<svg>") + QByteArray("<g>").repeated(Near / 3); }),
         F(TLessonFault::SvgShape), "多すぎる要素や参照"},
        {"nesting 1,000 deep", file([] { return QByteArray("<svg>") + QByteArray("<g>").repeated(1000); }),
         F(TLessonFault::SvgShape), "深すぎる入れ子"},
        {"an element with 200,000 attributes", file([] {
             // 200,000 distinct names; each added attribute is at most 14 bytes, so the element
             // stays within a few MB.
             QByteArray attributes;
             for (int i = 0; i < 200000; ++i)
                 attributes += " a" + QByteArray::number(i) + "=\"\"";
             return Svg({}, "<g" + attributes + "/>");
         }),
         F(TLessonFault::SvgShape), "属性の多すぎる要素"},
        {"8 MiB of elements", file([] { return Svg({}, QByteArray("<g/>").repeated(Near / 4)); }),
         F(TLessonFault::SvgShape)},
        {"8 MiB of comments", file([] { return Svg({}, QByteArray("<!---->").repeated(Near / 7)); }),
         F(TLessonFault::SvgShape)},
        {"8 MiB of character references in the lesson",
         file([] { return Svg({}, LessonElement("affinep-lesson 1\n" + QByteArray("&#65;").repeated(Near / 5))); }),
         F(TLessonFault::SvgShape)},
        {"8 MiB of references in an attribute",
         file([] { return Svg({}, "<g id=\"" + QByteArray("&#65;").repeated(Near / 5) + "\"/>"); }),
         F(TLessonFault::SvgShape), "多すぎる要素や参照"},
        {"8 MiB of text and no lesson", file([] { return Svg({}, QByteArray(Near, 'a')); }),
         F(TLessonFault::PictureWithout)},
        {"a lesson of 8 MiB in an SVG",
         file([] { return Svg({}, LessonElement(SmallLesson + QByteArray(Near, '\n'))); }), F(TLessonFault::TooLarge)},
        {"31 MiB of SVG", file([] { return Svg({}, QByteArray(31 << 20, 'a')); }), F(TLessonFault::TooLarge)},
        {"a version field of a million zeros",
         file([] { return "affinep-lesson " + QByteArray(1000000, '0') + "2\n" + SmallLesson.sliced(17); }),
         F(TLessonFault::Newer)},
        {"the same field in a PNG",
         file([] { return LessonPng("affinep-lesson " + QByteArray(1000000, '0') + "2\n" + SmallLesson.sliced(17)); }),
         F(TLessonFault::Newer)},
        {"a PNG chunk that inflates beyond any lesson",
         file([] { return LessonPng("affinep-lesson 1\n" + QByteArray(qsizetype(MaxLessonBytes), '\n')); }),
         F(TLessonFault::TooLarge)},

        // Broken or ambiguous containers.
        {"a lesson chunk failing its CRC", file([] {
             // The last data byte is flipped and the old CRC kept, so the chunk fails its check.
             return EditedChunk(
                 LessonPng(SmallLesson), [](QByteArray& typed) { typed[typed.size() - 1] ^= 1; }, true);
         }),
         F(TLessonFault::Damaged)},
        {"a zTXt of compression method 1", file([] {
             // The byte after the type and sizeof LessonChunkKey bytes of keyword is set to 1, and
             // the CRC is recomputed so that only this field is wrong.
             return EditedChunk(
                 LessonPng(SmallLesson), [](QByteArray& typed) { typed[4 + qsizetype(sizeof LessonChunkKey)] = 1; },
                 false);
         }),
         F(TLessonFault::Damaged)},
        {"a zTXt stream that is no zlib", file([] {
             // One byte further on is XORed with 0x55, with a fresh CRC, so the damage shows only
             // in the compressed stream.
             return EditedChunk(
                 LessonPng(SmallLesson),
                 [](QByteArray& typed) { typed[4 + qsizetype(sizeof LessonChunkKey) + 1] ^= 0x55; }, false);
         }),
         F(TLessonFault::Damaged)},
        {"two lessons in one SVG",
         file([] { return Svg({}, LessonElement(SmallLesson) + LessonElement(SmallLesson)); }),
         F(TLessonFault::TwoLessons)},
        {"an element inside the lesson", file([] { return Svg({}, LessonElement("affinep-lesson 1\n<g/>")); }),
         F(TLessonFault::SvgShape)},

        // Controls: ordinary files, read as before.
        {"a text that is no lesson", file([] { return QByteArray("hello\n"); }), F(TLessonFault::NotALesson)},
        {"a lesson cut short", file([] { return SmallLesson.first(SmallLesson.indexOf("composite 2")); }),
         F(TLessonFault::CutShort)},
        {"an SVG without a lesson", file([] { return Svg({}, "<rect/>"); }), F(TLessonFault::PictureWithout)},
        {"a lesson SVG with a public DOCTYPE", file([] {
             // A public identifier with a remote DTD must still read as a lesson, so the reader
             // may refuse internal declarations but not this form of DOCTYPE.
             return Svg("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n",
                        LessonElement(SmallLesson));
         }),
         -1},
        {"a lesson with a byte order mark", file([] { return "\xEF\xBB\xBF" + SmallLesson; }), -1},
        {"a lesson in a PNG", file([] { return LessonPng(SmallLesson); }), -1},
    };
    // Returns the static vector by reference; callers index it, and the reference stays valid for
    // the whole run.
    return cases;
}

struct TOutcome {
    bool Ended = false;
    // The first line of the probe's output decides this. -2 stays when that line is neither
    // "lesson" nor "fault N", for example when the child died before writing.
    int Fault = -2; // -1 a lesson, -2 anything else
    QString Message;
    qint64 PeakKiB = 0;
    double Cpu = 0, Wall = 0;
};

// The reader run on Place in a process of its own, under the limits.
TOutcome Probe(const TPlace& place)
{
    // If the pipe cannot be made, the default outcome is returned, with Ended false and Fault -2,
    // which fails the test.
    TOutcome out;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return out;
    const QByteArray path = QFile::encodeName(place.Path);
    QElapsedTimer wall;
    wall.start();
    // The clock starts before fork so that Wall includes starting the probe program.
    const pid_t pid = ::fork();
    // dup2 clears close-on-exec on the new descriptor, so the pipe's write end survives execl as
    // standard output while every other end is closed at exec.
    if (pid == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        if (place.ChildStdin >= 0)
            ::dup2(place.ChildStdin, STDIN_FILENO);
        // Soft and hard CPU limits are equal. Exceeding the soft limit sends SIGXCPU, whose
        // default action ends the process, so WIFEXITED is then false.
        const rlimit cpu{CpuSeconds, CpuSeconds};
        ::setrlimit(RLIMIT_CPU, &cpu);
        if (!Sanitized) {
            const rlimit space{AddressSpace, AddressSpace};
            ::setrlimit(RLIMIT_AS, &space);
        }
        ::execl(AFFINEP_LESSON_PROBE, AFFINEP_LESSON_PROBE, path.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The probe's output, per Probe's parsing: "fault N" or "lesson", then "peak KiB", then the
    // message.
    QByteArray said;
    // One deadline for the whole read, not per poll, so a reader trickling output still ends after
    // WallMs.
    const QDeadlineTimer deadline(WallMs);
    for (;;) {
        pollfd p{pipeEnds[0], POLLIN, 0};
        // Polls at most a second at a time so the deadline is rechecked. A poll interrupted by a
        // signal returns -1 and the loop simply polls again.
        const int ready = ::poll(&p, 1, int(qMin<qint64>(deadline.remainingTime(), 1000)));
        if (ready > 0) {
            char buffer[4096];
            const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
            // Once the child and its descendants have closed the write end, poll reports readiness
            // and read returns 0.
            if (n <= 0)
                break; // the reader has ended
            said.append(buffer, n);
        } else if (deadline.hasExpired()) {
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(pipeEnds[0]);
    // Reaps the child even after SIGKILL. Usage receives the child's CPU time.
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    out.Wall = wall.nsecsElapsed() / 1e9;
    out.Cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // A child ended by signal or a nonzero exit counts as not ended, including the 127 from a
    // failed execl.
    out.Ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const QList<QByteArray> lines = said.split('\n');
    if (lines.size() >= 2 && lines[1].startsWith("peak "))
        out.PeakKiB = lines[1].mid(5).toLongLong();
    // Lines[0] always exists: split on empty output yields one empty line, which leaves Fault at
    // -2.
    if (lines[0].startsWith("fault "))
        out.Fault = lines[0].mid(6).toInt();
    else if (lines[0] == "lesson")
        out.Fault = -1;
    // Everything after the second line break. With fewer than two line breaks, the nested indexOf
    // calls yield a prefix of Said or the whole of it rather than failing.
    out.Message = QString::fromUtf8(said.mid(said.indexOf('\n', said.indexOf('\n') + 1) + 1));
    return out;
}

// Zero for anything not a regular file, which leaves only the baseline and margin as the bound for
// pipes, sockets and devices.
qint64 FileSize(const TPlace& place)
{
    struct stat st;
    return ::stat(QFile::encodeName(place.Path).constData(), &st) == 0 && S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
}

} // namespace

class TestHostile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedInBoundedTimeAndMemory_data();
    void refusedInBoundedTimeAndMemory();
    void excerpts_data();
    void excerpts();

private:
    // Peak KiB of the probe on SmallLesson, measured once in initTestCase and added to every
    // case's bound.
    qint64 BaselineKiB = 0;
};

void TestHostile::initTestCase()
{
    QTemporaryDir dir;
    TPlace place{dir.path(), {}, -1, {}};
    QVERIFY(place.Write(SmallLesson));
    const TOutcome small = Probe(place);
    QVERIFY2(small.Ended && small.Fault == -1, qPrintable(small.Message));
    BaselineKiB = small.PeakKiB;
    qInfo("a small lesson: peak %lld KiB", BaselineKiB);
}

void TestHostile::refusedInBoundedTimeAndMemory_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < Cases().size(); ++i)
        QTest::newRow(Cases()[i].Name) << int(i);
}

void TestHostile::refusedInBoundedTimeAndMemory()
{
    QFETCH(int, index);
    const TCase& c = Cases()[std::size_t(index)];
    QTemporaryDir dir;
    TPlace place{dir.path(), {}, -1, {}};
    QVERIFY2(c.Make(place), "the file could not be made");
    const qint64 size = FileSize(place);
    const TOutcome out = Probe(place);
    qInfo("%s: %lld bytes, %.3f s CPU, %.3f s, peak %lld KiB", c.Name, size, out.Cpu, out.Wall, out.PeakKiB);
    QVERIFY2(out.Ended, "the reader hung, or was stopped at its limits");
    QVERIFY2(out.Fault == c.Fault, qPrintable(u"fault %1, not %2: "_s.arg(out.Fault).arg(c.Fault) + out.Message));
    // Cases expected to open as lessons have no message to check.
    if (c.Fault >= 0) {
        // One message, naming the file, short whatever the file held.
        QVERIFY2(out.Message.startsWith(u"授業を開けません："_s), qPrintable(out.Message));
        QVERIFY2(out.Message.endsWith(u'\n' + place.Path), qPrintable(out.Message));
        // At most 120 characters besides the path. For a million-digit version field the message
        // may quote only a short excerpt, as the excerpts test pins down.
        QVERIFY2(out.Message.size() - place.Path.size() <= 120, qPrintable(out.Message.left(400)));
        if (c.Says)
            QVERIFY2(out.Message.contains(QString::fromUtf8(c.Says)), qPrintable(out.Message));
    }
    if (!Sanitized) {
        // Integer arithmetic: 8 × size / 1024 rounds down, so for files under 128 bytes the
        // file-size term is 0.
        const qint64 bound = BaselineKiB + PeakPerFileByte * size / 1024 + PeakMarginKiB;
        QVERIFY2(out.PeakKiB <= bound, qPrintable(u"peak %1 KiB, bound %2 KiB"_s.arg(out.PeakKiB).arg(bound)));
    }
}

void TestHostile::excerpts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("short, as it is") << QByteArray("12") << QByteArray("12");
    QTest::newRow("forty exactly") << QByteArray(40, '7') << QByteArray(40, '7');
    QTest::newRow("a million digits") << QByteArray(1000000, '0') << QByteArray(40, '0') + "…";
    // 30 repeats of two characters are 60 characters; the excerpt keeps 40 characters, 20 repeats,
    // so the count is in characters and not in bytes.
    QTest::newRow("Japanese counted as characters")
        << QByteArray("授業").repeated(30) << QByteArray("授業").repeated(20) + "…";
    QTest::newRow("line breaks and tabs") << QByteArray("a\nb\tc\r") << QByteArray("a?b?c?");
    // E6 8E starts a three-byte sequence that "b" cuts short. Each of its two bytes and the stray
    // FF become one "?" apiece.
    QTest::newRow("a cut sequence and a stray byte") << QByteArray("a\xE6\x8E"
                                                                   "b\xFF")
                                                     << QByteArray("a??b?");
    // The two-byte overlong form and the three-byte surrogate give five "?", one per byte.
    QTest::newRow("overlong and surrogate") << QByteArray("\xC0\xAF\xED\xA0\x80") << QByteArray("?????");
    // Direction-changing marks are replaced like control characters, so a quoted value cannot
    // reorder the message around it.
    QTest::newRow("marks that turn text round") << QByteArray("1\u202E2\u20663\u200F") << QByteArray("1?2?3?");
}

void TestHostile::excerpts()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    // The text is passed as a string_view over exactly its bytes, so it need not end in a zero
    // byte.
    QCOMPARE(QByteArray::fromStdString(Excerpt(std::string_view(text.constData(), std::size_t(text.size())))), shown);
}

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
