// The program as a command: what it answers to --help, --version and wrong
// options, how it ends when no display can be opened, and that Qt's own
// ways of choosing a platform still start it, here without Japanese fonts,
// which it warns about.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Environment changes: "NAME=value" sets, "-NAME" removes.
using TEnv = QStringList;

// No display of any kind, and no platform asked for.
const TEnv NoDisplay = {u"-DISPLAY"_s, u"-WAYLAND_DISPLAY"_s, u"-QT_QPA_PLATFORM"_s};

// A display number with no X server behind it.
QString UnusedDisplay()
{
    // Tries display numbers 300 to 399 and returns the first, as ":N", with neither an X lock file
    // /tmp/.XN-lock nor a socket /tmp/.X11-unix/XN; if only :300 is taken, the result is ":301".
    for (int n = 300; n < 400; ++n)
        if (!QFile::exists(u"/tmp/.X%1-lock"_s.arg(n)) && !QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(n)))
            return u":%1"_s.arg(n);
    // Reached when every number in the range has a lock file or a socket; the last number of the
    // range is then returned.
    return u":399"_s;
}

// Decodes output as UTF-8 and drops empty lines, so a trailing newline adds no line and "a\n\nb\n"
// gives two.
QStringList Lines(const QByteArray& bytes) { return QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts); }

} // namespace

// Starts the built program as a child process for each data row: ends() checks rows where it exits
// by itself with a given status and output, and starts() checks rows where it must keep running
// and warn once about fonts.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ends_data();
    void ends();
    void starts_data();
    void starts();

private:
    void Prepare(QProcess& p, const TEnv& changes);

    // Lives as long as the test object and holds runtime/, fonts.conf and the fontconfig cache
    // folder; QTemporaryDir removes it when destroyed.
    QTemporaryDir Work;
};

void TestCommandLine::initTestCase()
{
    // Every later step writes into this folder, so the test case stops here if it could not be
    // made.
    QVERIFY(Work.isValid());
    QDir(Work.path()).mkdir(u"runtime"_s);
    // Owner-only access, because QStandardPaths warns about a runtime folder with other
    // permissions, and such a warning would be an extra stderr line failing the one-line checks in
    // ends().
    QFile::setPermissions(Work.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Fontconfig with the URW faces only: nothing there covers Japanese.
    QFile config(Work.filePath(u"fonts.conf"_s));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // The cache folder lies inside Work, so building a cache for these two font folders leaves the
    // user's own cache untouched.
    config.write(u"<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                 "<fontconfig>\n  <dir>/usr/share/fonts/opentype/urw-base35</dir>\n"
                 "  <dir>/usr/share/fonts/type1/urw-base35</dir>\n  <cachedir>%1</cachedir>\n</fontconfig>\n"_s
                     .arg(Work.filePath(u"fc-cache"_s))
                     .toUtf8());
}

// Starts from this process's environment so PATH and the rest still reach the child;
// XDG_RUNTIME_DIR is set first, so a row's changes could still replace or remove it.
void TestCommandLine::Prepare(QProcess& p, const TEnv& changes)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(u"XDG_RUNTIME_DIR"_s, Work.filePath(u"runtime"_s));
    for (const QString& c : changes) {
        // Changes apply in row order; "NAME=value" splits at the first '=', so "A=b=c" sets A to
        // "b=c" and "DISPLAY=:301" sets DISPLAY to ":301".
        if (c.startsWith(u'-'))
            e.remove(c.mid(1));
        else
            e.insert(c.section(u'=', 0, 0), c.section(u'=', 1));
    }
    // The environment is read when the process starts, so this must come before start().
    p.setProcessEnvironment(e);
}

void TestCommandLine::ends_data()
{
    // status is the expected exit code; out is matched across all of stdout with dots matching
    // newlines, and err against the single stderr line.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<TEnv>("env");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // a pattern for all of stdout, empty: nothing
    QTest::addColumn<QString>("err"); // a pattern for the one line on stderr, empty: nothing

    // Help and version need no display.
    const QString help =
        uR"(^Usage: affinep \[options\] \[FILE\]\n.*--scale <F>.*--scale 2.*FILE .*\.affinep.*)"
        uR"(Alt\+C, Ctrl\+C: 消去.*Ctrl\+S: 上書き保存.*Ctrl\+Shift\+S: 名前を付けて保存.*)"
        uR"(Ctrl\+O: 開く.*Ctrl\+Z: 元に戻す.*Ctrl\+Shift\+Z, Ctrl\+Y: やり直し.*)"
        uR"(Ctrl\+Shift\+C: 画像をコピー / copy the picture to the clipboard\n.*Alt\+X: 終了.*表示切替)"
        uR"(.*ファイル, 編集: .*最近開いた授業.*前回終了時の作業.*SIGTERM.*)"
        uR"(\$XDG_STATE_HOME/affinep/last-work\.affinep)"_s;
    // The pattern is anchored only at its start, so more help text may follow the last fragment.
    QTest::newRow("--help") << QStringList{u"--help"_s} << NoDisplay << 0 << help << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << NoDisplay << 0 << help << QString();
    QTest::newRow("--help-all names Qt's options")
        << QStringList{u"--help-all"_s} << NoDisplay << 0
        << uR"(^Usage: affinep .*platform <name>.*display <display>.*style <style>)"_s << QString();
    // The version macro joins the pattern by literal concatenation; with both anchors, stdout must
    // be exactly that one line.
    QTest::newRow("--version") << QStringList{u"--version"_s} << NoDisplay << 0 << u"^affinep " AFFINEP_VERSION "\n$"_s
                               << QString();

    // A wrong command line: one line, status 2, before any display is tried.
    QTest::newRow("unknown option") << QStringList{u"--bogus"_s} << NoDisplay << 2 << QString()
                                    << u"^affinep: 不明なオプション 'bogus' / Unknown option 'bogus'\\..*--help"_s;
    // These rows keep the caller's display variables, so status 2 shows the options are refused
    // whether or not a display exists.
    QTest::newRow("unknown one-dash option")
        << QStringList{u"-bogus"_s} << TEnv{} << 2 << QString() << u"Unknown option 'bogus'"_s;
    QTest::newRow("--scale without value")
        << QStringList{u"--scale"_s} << TEnv{} << 2 << QString() << u"^affinep: .* / Missing value after '--scale'"_s;
    QTest::newRow("--scale not a number") << QStringList{u"--scale"_s, u"big"_s} << TEnv{} << 2 << QString()
                                          << u"--scale takes a number from 1 to 8, not 'big'"_s;
    // 0 and 9 lie just outside 1 to 8; 0.75 is a fraction below 1.
    QTest::newRow("--scale 0") << QStringList{u"--scale"_s, u"0"_s} << TEnv{} << 2 << QString() << u"not '0'"_s;
    // Below the designed size Qt 6.4 paints the window in pieces.
    QTest::newRow("--scale 0.75") << QStringList{u"--scale"_s, u"0.75"_s} << TEnv{} << 2 << QString()
                                  << u"not '0.75'"_s;
    QTest::newRow("--scale 9") << QStringList{u"--scale"_s, u"9"_s} << TEnv{} << 2 << QString() << u"not '9'"_s;
    QTest::newRow("two files") << QStringList{u"a.affinep"_s, u"b.affinep"_s} << TEnv{} << 2 << QString()
                               << u"One file at a time, not also 'b.affinep'"_s;

    // No display: one line saying so and how to start, status 1.
    QTest::newRow("no display") << QStringList{} << NoDisplay << 1 << QString()
                                << u"^affinep: 画面を開けません。.* / cannot open a display: neither DISPLAY nor "
                                   "WAYLAND_DISPLAY is set; start affinep on a desktop$"_s;
    // Found once while the table is built and shared by both rows that name an X display.
    const QString unused = UnusedDisplay();
    // Only DISPLAY is left pointing anywhere; the expected line names that display and xcb.
    QTest::newRow("X display not there") << QStringList{} << TEnv{u"DISPLAY="_s + unused, u"-QT_QPA_PLATFORM"_s} << 1
                                         << QString()
                                         << u"^affinep: 画面 %1 を開けません（xcb）.* / cannot open the display %1 "
                                            "\\(xcb\\)"_s.arg(unused);
    // With NoDisplay, only the -display option points at the unused number.
    QTest::newRow("-display not there") << QStringList{u"-display"_s, unused} << NoDisplay << 1 << QString()
                                        << u"^affinep: 画面 %1 を開けません（xcb）"_s.arg(unused);
    // The pattern accepts "Wayland" or "wayland".
    QTest::newRow("Wayland only") << QStringList{}
                                  << TEnv{u"-DISPLAY"_s, u"-QT_QPA_PLATFORM"_s, u"WAYLAND_DISPLAY=affinep-none"_s} << 1
                                  << QString() << u"^affinep: .*[Ww]ayland"_s;
    // The requested platform plugin cannot be loaded.
    QTest::newRow("QT_QPA_PLATFORM unknown") << QStringList{} << TEnv{u"QT_QPA_PLATFORM=bogus"_s} << 1 << QString()
                                             << u"^affinep: .*\"bogus\".* / Qt's platform plugin \"bogus\" is not "
                                                "installed"_s;
    // The same missing plugin asked for by option instead of variable, with no display set.
    QTest::newRow("-platform unknown") << QStringList{u"-platform"_s, u"bogus"_s} << NoDisplay << 1 << QString()
                                       << u"Qt's platform plugin \"bogus\" is not installed"_s;
}

void TestCommandLine::ends()
{
    QFETCH(QStringList, args);
    QFETCH(TEnv, env);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess p;
    Prepare(p, env);
    p.start(QStringLiteral(AFFINEP_EXE), args);
    // A row that hangs longer than 20 s fails here instead of blocking the run.
    QVERIFY(p.waitForFinished(20000));
    const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList errLines = Lines(p.readAllStandardError());
    // NormalExit tells a chosen exit from a crash; only then does exitCode() carry the program's
    // status.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), status);
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    else
        QVERIFY2(QRegularExpression(out, QRegularExpression::DotMatchesEverythingOption).match(stdOut).hasMatch(),
                 qPrintable(stdOut));
    if (err.isEmpty()) {
        QCOMPARE(errLines, QStringList());
    } else {
        // Exactly one line, so any extra warning fails the row even when the expected line is
        // there.
        QCOMPARE(errLines.size(), 1);
        // No dot-all option here, and the pattern is unanchored unless it begins with ^.
        QVERIFY2(QRegularExpression(err).match(errLines.first()).hasMatch(), qPrintable(errLines.first()));
    }
}

void TestCommandLine::starts_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<TEnv>("env");
    QTest::newRow("-platform offscreen") << QStringList{u"-platform"_s, u"offscreen"_s} << NoDisplay;
    QTest::newRow("--platform offscreen") << QStringList{u"--platform"_s, u"offscreen"_s} << NoDisplay;
    // Only DISPLAY is removed; the platform comes from the variable.
    QTest::newRow("QT_QPA_PLATFORM=offscreen") << QStringList{} << TEnv{u"-DISPLAY"_s, u"QT_QPA_PLATFORM=offscreen"_s};
    // The program's own option mixed with Qt's -platform, -style and -reverse, which must all be
    // accepted together.
    QTest::newRow("--scale 2 and Qt's options")
        << QStringList{u"--scale"_s, u"2"_s, u"-platform"_s, u"offscreen"_s, u"-style"_s, u"fusion"_s, u"-reverse"_s}
        << NoDisplay;
}

void TestCommandLine::starts()
{
    QFETCH(QStringList, args);
    QFETCH(TEnv, env);
    QProcess p;
    // Added after the row's changes, so fontconfig always reads the file from initTestCase and
    // finds no Japanese face.
    Prepare(p, env + TEnv{u"FONTCONFIG_FILE="_s + Work.filePath(u"fonts.conf"_s)});
    p.start(QStringLiteral(AFFINEP_EXE), args);
    QVERIFY(p.waitForStarted());
    // The warning comes once the application exists, before the window is made.
    QByteArray err;
    // Appends each poll because readAllStandardError drains the buffer; stops on the package name
    // or on exit, within 20 s.
    QTRY_VERIFY_WITH_TIMEOUT(
        (err += p.readAllStandardError()).contains("fonts-ipafont-mincho") || p.state() == QProcess::NotRunning, 20000);
    // Once. At --scale 2 the offscreen screen is too small, which another line may say.
    const QStringList ours = Lines(err).filter(QRegularExpression(u"^affinep: 日本語のフォント"_s));
    // Only lines beginning with the prefix are counted, so other warnings are allowed but the font
    // warning must appear once.
    QCOMPARE(ours.size(), 1);
    QVERIFY2(ours.first().contains(u"日本語のフォントがありません"_s) &&
                 ours.first().contains(u"fonts-ipafont-gothic"_s),
             qPrintable(ours.first()));
    // Fails if the wait above ended because the program exited instead of warning.
    QCOMPARE(p.state(), QProcess::Running);
    // terminate() sends SIGTERM on Unix; the program gets 10 s to end.
    p.terminate();
    QVERIFY(p.waitForFinished(10000));
}

// The runner itself needs no display; only the child process opens one.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
