// What the screen reader a student has says: Debian's Orca, started before
// the program as on a desktop, on the private session bus CTest runs this
// test in (dbus-run-session), in an Xvfb of its own under a window manager
// (openbox), speaking through speech-dispatcher and espeak-ng into no sound
// device. The program is
// driven with xdotool, keyboard only, and the test reads what Orca said
// from the "SPEECH OUTPUT" lines of its debug log: the matrix after a push,
// a step back and an undo, the dialog's explanation, numbers typed into
// the dialog's field, the menu bar's titles. With AFFINEP_E2E_SHOTS naming
// a folder, Orca's log is kept there (orca-debug.log), and the program's
// standard error (affinep.err), where Qt's bridge says which keys it let
// through without Orca's answer.
#include "tests/e2e/RunTool.h"
#include "tests/e2e/XServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Debian's python, which has Orca's modules; not whatever python3 is first on PATH.
const QString Python = u"/usr/bin/python3"_s;
const QString Title = u"一次変換プラス平行移動"_s;
// How long Orca may take to say something after a key (ms): a few tenths of
// a second on an idle machine, seconds on a busy one.
constexpr int SpeechPatience = 30000;

// One line Orca spoke, and when (its log's clock, ms since midnight).
struct TUtterance {
    int AtMs;
    QString Text;
};

int MsOfDay(const QTime& t) { return t.msecsSinceStartOfDay(); }

} // namespace

class TestOrca : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void menuTitles();
    void pushSaysTheMatrix();
    void stepBackAndUndoSayTheMatrix();
    void rotateDialogExplainsAndReadsNumbersWhole();

private:
    QProcessEnvironment env() const;
    QString run(const QStringList& args) { return RunTool(env(), args, Patience, TToolFailures::Warn); }
    bool keys(const QString& window, const QStringList& keys);
    QString dialog();
    // Waits until no dialog is shown; a focus given to the window before
    // then goes, in Qt's eyes, to the dialog that blocks it.
    bool dialogClosed();
    // Everything Orca has said so far.
    QList<TUtterance> spoken();
    // Waits until Orca, after the first `from` utterances, says a line
    // containing text (or, with Whole, exactly text); false with what it
    // said, as a warning, if it never does.
    enum TMatch { Part, Whole };
    bool says(qsizetype from, const QString& text, TMatch match = Part);
    qsizetype mark() { return spoken().size(); }
    // Where the program's window is for keys, and the time a key was sent.
    int sentAt() const { return MsOfDay(QTime::currentTime()); }
    void tell(const char* what, int sentMs, qsizetype from, const QString& text);

    QTemporaryDir Work;
    QString Display;
    QString Window;
    QString Log;
    QProcess Xvfb;
    QProcess Openbox;
    QProcess Orca;
    QProcess Program;
};

QProcessEnvironment TestOrca::env() const
{
    QProcessEnvironment e = XEnvironment(Display, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    // Orca's settings and speech-dispatcher's, fresh: as a new user's.
    e.insert(u"HOME"_s, Work.filePath(u"home"_s));
    e.insert(u"XDG_CONFIG_HOME"_s, Work.filePath(u"home/.config"_s));
    e.insert(u"XDG_DATA_HOME"_s, Work.filePath(u"home/.local/share"_s));
    e.insert(u"XDG_CACHE_HOME"_s, Work.filePath(u"home/.cache"_s));
    // Nothing kept from another run: the program starts with the identity.
    e.insert(u"XDG_STATE_HOME"_s, Work.filePath(u"home/.local/state"_s));
    // The program finds Orca's bus by itself: nothing forces Qt's bridge on.
    e.remove(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s);
    e.remove(u"AT_SPI_BUS_ADDRESS"_s);
    e.remove(u"WAYLAND_DISPLAY"_s);
    return e;
}

bool TestOrca::keys(const QString& window, const QStringList& keys)
{
    if (!FocusWindow(env(), window))
        return false;
    run(QStringList{u"xdotool"_s, u"key"_s} + keys);
    return true;
}

QString TestOrca::dialog()
{
    return run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--name"_s, u"変換要素入力"_s}).section(u'\n', 0, 0);
}

bool TestOrca::dialogClosed()
{
    return QTest::qWaitFor(
        [&] {
            return RunTool(env(), {u"xdotool"_s, u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"変換要素入力"_s},
                           Patience)
                .isEmpty();
        },
        Patience);
}

QList<TUtterance> TestOrca::spoken()
{
    // "12:34:56.789012 - SPEECH OUTPUT: 'text'" then, for some, " voice=name",
    // then the voice's settings as a dictionary "{...}". The text may hold
    // quotes of its own (x', y').
    static const QRegularExpression line(uR"(^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)$)"_s);
    static const QRegularExpression tail(uR"('( voice=\w+)? ?(\{.*\})?$)"_s);
    QList<TUtterance> out;
    QFile f(Log);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(raw));
        if (!m.hasMatch())
            continue;
        QString text = m.captured(2);
        const qsizetype settings = text.lastIndexOf(u"{'"_s);
        if (settings >= 0)
            text.truncate(settings);
        const QRegularExpressionMatch end = tail.match(text);
        if (end.hasMatch())
            text.truncate(end.capturedStart());
        out.append({MsOfDay(QTime::fromString(m.captured(1).left(12), u"HH:mm:ss.zzz"_s)), text});
    }
    return out;
}

bool TestOrca::says(qsizetype from, const QString& text, TMatch match)
{
    const auto found = [&] {
        const QList<TUtterance> all = spoken();
        return std::any_of(all.begin() + std::min(from, all.size()), all.end(), [&](const TUtterance& u) {
            return match == Whole ? u.Text == text : u.Text.contains(text);
        });
    };
    if (QTest::qWaitFor(found, SpeechPatience))
        return true;
    QStringList said;
    for (const TUtterance& u : spoken().mid(from))
        said << u.Text;
    qWarning().noquote() << "Orca never said" << text << "; it said:" << said.join(u" | "_s);
    return false;
}

void TestOrca::tell(const char* what, int sentMs, qsizetype from, const QString& text)
{
    for (const TUtterance& u : spoken().mid(from))
        if (u.Text.contains(text)) {
            qInfo().noquote() << what << ": Orca said" << u.Text << (u.AtMs - sentMs) << "ms after the key";
            return;
        }
}

void TestOrca::initTestCase()
{
    // CTest runs this test inside dbus-run-session and says so: a desktop's
    // own session bus, where the user's Orca may be listening, is not used.
    if (qEnvironmentVariable("AFFINEP_OWN_SESSION_BUS") != u"1" ||
        qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty())
        QSKIP("no session bus of its own: dbus-run-session (Debian package dbus-daemon) was not found when the "
              "build was configured; tools/install-deps installs it");
    QVERIFY(Work.isValid());
    for (const QString& tool : {u"Xvfb"_s, u"openbox"_s, u"xprop"_s, u"xdotool"_s, u"speech-dispatcher"_s, Python})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty() ||
                     !QStandardPaths::findExecutable(tool, {u"/usr/bin"_s}).isEmpty(),
                 qPrintable(tool + u" is missing: tools/install-deps installs it"_s));
    QVERIFY2(QProcess::execute(Python, {u"-c"_s, u"import orca.debug"_s}) == 0,
             "Debian's python3 cannot import Orca: tools/install-deps installs orca");

    // speech-dispatcher with espeak-ng, its sound sent nowhere: libao's null
    // driver. Without a sound server its usual outputs fail, and Orca then
    // waits for speech-dispatcher's answer until it gives up as hung.
    QVERIFY(QDir().mkpath(Work.filePath(u"home/.config/speech-dispatcher"_s)));
    QFile speechd(Work.filePath(u"home/.config/speech-dispatcher/speechd.conf"_s));
    QVERIFY(speechd.open(QIODevice::WriteOnly));
    speechd.write("AudioOutputMethod \"libao\"\n"
                  "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                  "DefaultModule espeak-ng\n");
    speechd.close();
    QFile ao(Work.filePath(u"home/.libao"_s));
    QVERIFY(ao.open(QIODevice::WriteOnly));
    ao.write("default_driver=null\n");
    ao.close();

    Display = StartXvfb(Xvfb);
    QVERIFY2(!Display.isEmpty(), "Xvfb did not start");
    // A window manager, as on a desktop: it gives the window back its focus
    // when the dialog closes, and the time Orca takes then is a student's.
    QVERIFY2(StartWindowManager(Openbox, env()), "openbox did not start");

    Log = Work.filePath(u"orca-debug.log"_s);
    Orca.setProcessEnvironment(env());
    Orca.setProcessChannelMode(QProcess::MergedChannels);
    Orca.setStandardOutputFile(Work.filePath(u"orca.out"_s));
    Orca.start(Python, {QStringLiteral(AFFINEP_ORCA_LAUNCH), Log});
    QVERIFY(Orca.waitForStarted());
    QVERIFY2(QTest::qWaitFor([&] { return !spoken().isEmpty() || Orca.state() == QProcess::NotRunning; }, Patience) &&
                 says(0, u"Screen reader on"_s),
             "Orca did not come up");

    // The program after Orca, as a user's: it sees the screen reader and
    // attaches by itself.
    const qsizetype from = mark();
    Program.setProcessEnvironment(env());
    Program.setStandardErrorFile(Work.filePath(u"affinep.err"_s));
    Program.start(QStringLiteral(AFFINEP_EXE), {});
    QVERIFY(Program.waitForStarted());
    Window = run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--name"_s, Title}).section(u'\n', 0, 0);
    QVERIFY2(!Window.isEmpty(), "the main window did not appear");
    QVERIFY(FocusWindow(env(), Window));
    QVERIFY2(says(from, Title + u" frame"_s), "Orca did not present the program's window");
    // The button the focus starts on: Orca follows the program's focus.
    QVERIFY(says(from, u"最初に戻す I push button"_s));
}

void TestOrca::cleanupTestCase()
{
    const QString shots = qEnvironmentVariable("AFFINEP_E2E_SHOTS");
    StopProgram(Program);
    if (!shots.isEmpty() && QDir().mkpath(shots))
        for (const QString& kept : {u"orca-debug.log"_s, u"affinep.err"_s}) {
            QFile::remove(QDir(shots).filePath(kept));
            QFile::copy(Work.filePath(kept), QDir(shots).filePath(kept));
        }
    StopProgram(Orca);
    // Orca started speech-dispatcher, which leaves its process group and
    // would outlive the test: stopped by the process id it wrote.
    QFile pid(qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/speech-dispatcher/pid/speech-dispatcher.pid"_s);
    if (pid.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const qint64 id = pid.readAll().trimmed().toLongLong(&ok);
        if (ok && id > 1)
            QProcess::execute(u"kill"_s, {QString::number(id)});
    }
    StopProgram(Openbox);
    StopProgram(Xvfb);
}

void TestOrca::menuTitles()
{
    // Alt held a moment and let go, as a hand does: the bar's first title
    // takes the focus. Down opens its menu, Right the next menu, and Escape
    // closes that, back on its title.
    const qsizetype from = mark();
    QVERIFY(FocusWindow(env(), Window));
    run({u"xdotool"_s, u"keydown"_s, u"alt"_s, u"sleep"_s, u"0.3"_s, u"keyup"_s, u"alt"_s});
    QVERIFY(says(from, u"変換."_s, Whole));
    run({u"xdotool"_s, u"key"_s, u"Down"_s});
    QVERIFY(says(from, u"単位行列に戻す Init."_s, Whole));
    run({u"xdotool"_s, u"key"_s, u"Right"_s});
    QVERIFY(says(from, u"消去."_s, Whole));
    run({u"xdotool"_s, u"key"_s, u"Escape"_s});
    QVERIFY(says(from, u"図形."_s, Whole));
    run({u"xdotool"_s, u"key"_s, u"Escape"_s});
    QVERIFY(says(from, u"最初に戻す I push button."_s, Whole));
    // Neither title is said with the blanks that place it or the "&" that
    // speech reads as アンド.
    for (const TUtterance& u : spoken().mid(from)) {
        QVERIFY2(!u.Text.contains(u'&'), qPrintable(u.Text));
        QVERIFY2(!u.Text.contains(u"　　"_s), qPrintable(u.Text));
    }
}

void TestOrca::pushSaysTheMatrix()
{
    qsizetype from = mark();
    QVERIFY(keys(Window, {u"alt+e"_s}));
    const QString d = dialog();
    QVERIFY2(!d.isEmpty(), "the dialog did not appear");
    // The explanation after the title, before the field.
    QVERIFY(says(from, u"変換要素入力 dialog 拡大縮小 （Enlarge）。行列は、1 行目 ａ ０、2 行目 ０ ａ。"
                       u"ａ倍に拡大または縮小します。ａ の値を入力してください"_s));
    QVERIFY(says(from, u"ａ text"_s));

    QVERIFY(FocusWindow(env(), d));
    from = mark();
    run({u"xdotool"_s, u"type"_s, u"2"_s});
    // The student hears the 2 replace the field's selected 0 before Return.
    QVERIFY(says(from, u"Selection deleted."_s, Whole));
    from = mark();
    const int sent = sentAt();
    run({u"xdotool"_s, u"key"_s, u"Return"_s});
    QVERIFY(dialogClosed());
    const QString doubled =
        u"合成変換１の行列。x' ＝ 2.000 x ＋ 0.000 y ＋ 0.000、y' ＝ 0.000 x ＋ 2.000 y ＋ 0.000。"_s;
    QVERIFY(says(from, doubled));
    tell("push E(2)", sent, from, doubled);
    // Said after the window and its focus are presented: a focus presented
    // after it would cut it short.
    const QList<TUtterance> after = spoken().mid(from);
    const auto matrix =
        std::find_if(after.begin(), after.end(), [&](const TUtterance& u) { return u.Text.contains(doubled); });
    QVERIFY(std::none_of(matrix, after.end(), [](const TUtterance& u) { return u.Text.contains(u"push button"_s); }));
}

void TestOrca::stepBackAndUndoSayTheMatrix()
{
    const QString identity =
        u"合成変換１の行列。x' ＝ 1.000 x ＋ 0.000 y ＋ 0.000、y' ＝ 0.000 x ＋ 1.000 y ＋ 0.000。"_s;
    const QString doubled =
        u"合成変換１の行列。x' ＝ 2.000 x ＋ 0.000 y ＋ 0.000、y' ＝ 0.000 x ＋ 2.000 y ＋ 0.000。"_s;
    qsizetype from = mark();
    int sent = sentAt();
    QVERIFY(keys(Window, {u"alt+b"_s}));
    QVERIFY(says(from, identity));
    tell("１つ戻す", sent, from, identity);

    from = mark();
    sent = sentAt();
    QVERIFY(keys(Window, {u"ctrl+z"_s}));
    QVERIFY(says(from, doubled));
    tell("Ctrl+Z", sent, from, doubled);

    // Read again on demand: Tab reaches the formula while Orca runs.
    from = mark();
    for (int tab = 0; tab < 20 && !QTest::qWaitFor(
                                      [&] {
                                          const QList<TUtterance> all = spoken();
                                          return std::any_of(all.begin() + std::min(from, all.size()), all.end(),
                                                             [](const TUtterance& u) {
                                                                 return u.Text.startsWith(u"変換の式 panel"_s);
                                                             });
                                      },
                                      2000);
         ++tab)
        QVERIFY(keys(Window, {u"Tab"_s}));
    QVERIFY(says(from, u"変換の式 panel"_s));
    QVERIFY(says(from, doubled));
}

void TestOrca::rotateDialogExplainsAndReadsNumbersWhole()
{
    qsizetype from = mark();
    QVERIFY(keys(Window, {u"alt+r"_s}));
    const QString d = dialog();
    QVERIFY2(!d.isEmpty(), "the dialog did not appear");
    QVERIFY(says(from, u"回転移動 （Rotate）。行列は、1 行目 cosθ －sinθ、2 行目 sinθ cosθ。"
                       u"原点の周りにθだけ回転します。θ の値を入力してください"_s));
    QVERIFY(says(from, u"θ text"_s));

    // A number typed, then the field reached again: read whole.
    const auto typedAndBack = [&](const QString& number) {
        QVERIFY(FocusWindow(env(), d));
        run({u"xdotool"_s, u"type"_s, number});
        run({u"xdotool"_s, u"key"_s, u"Tab"_s});
        QVERIFY(says(from, u"決定 push button"_s));
        from = mark();
        run({u"xdotool"_s, u"key"_s, u"shift+Tab"_s});
        QVERIFY(says(from, u"θ text"_s));
        QVERIFY(says(from, number + u" selected"_s));
    };
    typedAndBack(u"30"_s);
    typedAndBack(u"0.5"_s);

    // Left with 取り消し: nothing changes.
    from = mark();
    run({u"xdotool"_s, u"key"_s, u"Tab"_s, u"Tab"_s});
    QVERIFY(says(from, u"取り消し push button"_s));
    run({u"xdotool"_s, u"key"_s, u"space"_s});
    QVERIFY(dialogClosed());
    QVERIFY(FocusWindow(env(), Window));
}

QTEST_GUILESS_MAIN(TestOrca)
#include "tst_orca.moc"
