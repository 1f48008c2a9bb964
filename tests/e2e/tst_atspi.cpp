// The window as a screen reader reads it, through AT-SPI: starts its own
// Xvfb and the program with Qt's AT-SPI bridge always on, on the private
// session bus CTest runs it in (dbus-run-session), and reads the tree with
// python3-pyatspi (tests/e2e/atspi_reader.py). The matrix boxes, the strips,
// the formula and the planes are checked by role, name and description, and
// again after keys sent with xdotool (a push through the dialog, a stroke,
// a clear) and after buttons pressed through AT-SPI itself, as a screen
// reader user presses them; the events a change of the matrix sends are
// heard on the bus. With AFFINEP_E2E_SHOTS naming a folder, the tree is also
// written there as a screen reader would read it (atspi-tree.txt, and
// atspi-dialog.txt with the dialog open).
#include "tests/e2e/RunTool.h"
#include "tests/e2e/XServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Debian's python, which has python3-pyatspi; not whatever python3 is first on PATH.
const QString Python = u"/usr/bin/python3"_s;
const QString App = u"AffineP"_s;

// Depth first, the first node of role called name; an empty object if none.
QJsonObject Find(const QJsonObject& node, const QString& role, const QString& name)
{
    if (node[u"role"_s].toString() == role && node[u"name"_s].toString() == name)
        return node;
    for (const QJsonValue& c : node[u"children"_s].toArray()) {
        const QJsonObject found = Find(c.toObject(), role, name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// What a screen reader reaches under node, in order: "role name" of each
// showing node with a name.
void Reading(const QJsonObject& node, QStringList& out)
{
    if (!node[u"showing"_s].toBool())
        return;
    if (!node[u"name"_s].toString().isEmpty())
        out << node[u"role"_s].toString() + u" "_s + node[u"name"_s].toString();
    for (const QJsonValue& c : node[u"children"_s].toArray())
        Reading(c.toObject(), out);
}

} // namespace

class TestAtSpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void atStart_data();
    void atStart();
    void pushThroughTheDialog();
    void strokeAndClear();
    void pressedThroughAtSpi();

private:
    QProcessEnvironment env() const;
    QString run(const QStringList& args, int timeoutMs = Patience);
    // The program's tree; with a name, also written to the shots folder as read aloud.
    QJsonObject tree(const QString& keepAs = {});
    QJsonObject node(const QString& role, const QString& name) { return Find(tree(), role, name); }
    QString description(const QString& role, const QString& name)
    {
        return node(role, name)[u"description"_s].toString();
    }
    bool focus(const QString& window);
    bool keys(const QString& window, const QStringList& keys);
    QString press(const QString& role, const QString& name);

    // Events heard on the bus while listening.
    void listen();
    bool heard(const QString& type, const QString& name, const QString& data = {});
    void stopListening();

    QTemporaryDir Work;
    QString Display;
    QString Window;
    QProcess Xvfb;
    QProcess Program;
    QProcess Listener;
    QByteArray ListenerOut;
    QList<QJsonObject> Events;
};

QProcessEnvironment TestAtSpi::env() const
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(u"DISPLAY"_s, Display);
    e.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    // Qt's bridge speaks without a screen reader having asked for it.
    e.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    e.remove(u"WAYLAND_DISPLAY"_s);
    // Only the accessibility bus our own session bus starts.
    e.remove(u"AT_SPI_BUS_ADDRESS"_s);
    e.insert(u"XDG_RUNTIME_DIR"_s, Work.path());
    // xdotool matches the Japanese title only in a UTF-8 locale.
    e.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    return e;
}

QString TestAtSpi::run(const QStringList& args, int timeoutMs)
{
    return RunTool(env(), args, timeoutMs, TToolFailures::Warn);
}

QJsonObject TestAtSpi::tree(const QString& keepAs)
{
    QStringList args{Python, QStringLiteral(AFFINEP_ATSPI_READER), u"tree"_s, App};
    const QString shots = qEnvironmentVariable("AFFINEP_E2E_SHOTS");
    if (!keepAs.isEmpty() && !shots.isEmpty() && QDir().mkpath(shots))
        args << QDir(shots).filePath(keepAs);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run(args).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "the tree did not read:" << error.errorString();
    return doc.object();
}

bool TestAtSpi::focus(const QString& window) { return FocusWindow(env(), window); }

bool TestAtSpi::keys(const QString& window, const QStringList& keys)
{
    if (!focus(window))
        return false;
    run(QStringList{u"xdotool"_s, u"key"_s} + keys);
    return true;
}

QString TestAtSpi::press(const QString& role, const QString& name)
{
    return run({Python, QStringLiteral(AFFINEP_ATSPI_READER), u"press"_s, App, role, name});
}

void TestAtSpi::listen()
{
    Events.clear();
    ListenerOut.clear();
    Listener.setProcessEnvironment(env());
    Listener.start(Python, {QStringLiteral(AFFINEP_ATSPI_READER), u"listen"_s, App});
    QVERIFY(Listener.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT((ListenerOut += Listener.readAllStandardOutput()).startsWith("ready\n"), Patience);
    ListenerOut.remove(0, 6);
    // The registry tells the program of the new listener, and the program
    // sends only the events someone listens to: the window's activation, the
    // last kind the listener asked for, is heard once the program knows them all.
    QVERIFY2(
        QTest::qWaitFor(
            [&] {
                // Away to the root window and back: the window is activated again.
                const QString root = run({u"xwininfo"_s, u"-root"_s}).section(u"Window id: "_s, 1).section(u' ', 0, 0);
                run({u"xdotool"_s, u"windowfocus"_s, root});
                return focus(Window) &&
                       QTest::qWaitFor([&] { return heard(u"window:activate"_s, u"一次変換プラス平行移動"_s); }, 2000);
            },
            Patience),
        "the program never told the listener of its window's activation");
}

bool TestAtSpi::heard(const QString& type, const QString& name, const QString& data)
{
    ListenerOut += Listener.readAllStandardOutput();
    qsizetype end;
    while ((end = ListenerOut.indexOf('\n')) >= 0) {
        Events << QJsonDocument::fromJson(ListenerOut.left(end)).object();
        ListenerOut.remove(0, end + 1);
    }
    return std::any_of(Events.begin(), Events.end(), [&](const QJsonObject& e) {
        return e[u"type"_s].toString() == type && e[u"name"_s].toString() == name &&
               e[u"data"_s].toString().contains(data);
    });
}

void TestAtSpi::stopListening()
{
    Listener.closeWriteChannel();
    if (!Listener.waitForFinished(Patience)) {
        Listener.kill();
        Listener.waitForFinished();
    }
}

void TestAtSpi::initTestCase()
{
    // CTest runs this test inside dbus-run-session and says so: a desktop's
    // own session bus, with a screen reader maybe listening, is not used.
    if (qEnvironmentVariable("AFFINEP_OWN_SESSION_BUS") != u"1" ||
        qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty())
        QSKIP("no session bus of its own: dbus-run-session (Debian package dbus-daemon) was not found when the "
              "build was configured; tools/install-deps installs it");
    QVERIFY(Work.isValid());
    for (const QString& tool : {u"Xvfb"_s, u"xdotool"_s, Python})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(tool + u" is missing: tools/install-deps installs it"_s));
    QVERIFY2(QProcess::execute(Python, {u"-c"_s, u"import pyatspi"_s}) == 0,
             "Debian's python3 cannot import pyatspi: tools/install-deps installs python3-pyatspi");

    Display = StartXvfb(Xvfb);
    QVERIFY2(!Display.isEmpty(), "Xvfb did not start");

    Program.setProcessEnvironment(env());
    Program.start(QStringLiteral(AFFINEP_EXE), {});
    QVERIFY(Program.waitForStarted());
    Window =
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--name"_s, u"一次変換プラス平行移動"_s}).section(u'\n', 0, 0);
    QVERIFY2(!Window.isEmpty(), "the main window did not appear");
    // The first look at the bus starts its accessibility bus, which the
    // program's bridge has been waiting for.
    QVERIFY2(!Find(tree(), u"frame"_s, u"一次変換プラス平行移動"_s).isEmpty(),
             "the program's window is not on the accessibility bus");
}

void TestAtSpi::cleanupTestCase()
{
    if (Listener.state() != QProcess::NotRunning)
        stopListening();
    for (QProcess* p : {&Program, &Xvfb}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(Patience)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }
}

void TestAtSpi::atStart_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description"); // its beginning
    QTest::addColumn<QString>("text");        // of a text box, else empty

    const auto box = [](const char* name, const QString& description, const QString& text) {
        QTest::newRow(name) << u"text"_s << QString::fromLatin1(name) << description << text;
    };
    box("a11", u"行列の1行1列"_s, u" 1.000"_s);
    box("a12", u"行列の1行2列"_s, u" 0.000"_s);
    box("a13", u"平行移動の x 成分"_s, u" 0.000"_s);
    box("a21", u"行列の2行1列"_s, u" 0.000"_s);
    box("a22", u"行列の2行2列"_s, u" 1.000"_s);
    box("a23", u"平行移動の y 成分"_s, u" 0.000"_s);
    QTest::newRow("strip 1") << u"text"_s << u"合成変換１の式"_s << u"現在の合成変換。右の座標平面に赤で表示中。"_s
                             << u"I"_s;
    QTest::newRow("strip 2") << u"text"_s << u"合成変換２の式"_s
                             << u"現在の合成変換ではありません。右の座標平面に青で表示中。"_s << u"I"_s;
    QTest::newRow("formula") << u"panel"_s << u"変換の式"_s
                             << u"合成変換１の行列。x' ＝ 1.000 x ＋ 0.000 y ＋ 0.000、y' ＝ 0.000 x ＋ 1.000 y"_s
                             << QString();
    QTest::newRow("left plane") << u"canvas"_s << u"左の座標平面"_s
                                << u"図形を描く平面。x 軸は -2 から 2、y 軸は -2 から 2 まで。単位ベクトル 2 本"_s
                                << QString();
    QTest::newRow("right plane") << u"image"_s << u"右の座標平面"_s
                                 << u"左の図形を変換して描く平面。x 軸は -2 から 2、y 軸は -2 から 2 まで。"
                                    u"合成変換２（青）の上に、現在の合成変換１（赤）を表示。"_s
                                 << QString();
    QTest::newRow("show button 1") << u"push button"_s << u"合成変換１の表示切替"_s
                                   << u"今は表示中。押すと合成変換１を隠します。"_s << QString();
    QTest::newRow("clear button") << u"push button"_s << u"消去　C"_s << u"描いた図形を消去する"_s << QString();
}

void TestAtSpi::atStart()
{
    QFETCH(QString, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, text);
    const QJsonObject n = node(role, name);
    QVERIFY2(!n.isEmpty(), qPrintable(u"no "_s + role + u" called "_s + name));
    QVERIFY(n[u"showing"_s].toBool());
    QVERIFY2(n[u"description"_s].toString().startsWith(description), qPrintable(n[u"description"_s].toString()));
    if (!text.isEmpty())
        QCOMPARE(n[u"text"_s].toString(), text);
    // The greyed strip is greyed for a screen reader too.
    QCOMPARE(n[u"enabled"_s].toBool(), name != u"合成変換２の式");
}

void TestAtSpi::pushThroughTheDialog()
{
    listen();
    QVERIFY(keys(Window, {u"alt+e"_s}));
    const QString dialog =
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--name"_s, u"変換要素入力"_s}).section(u'\n', 0, 0);
    QVERIFY2(!dialog.isEmpty(), "the dialog did not appear");

    // The explanation, then the prompt and its field, then the buttons.
    QJsonObject d;
    QTRY_VERIFY_WITH_TIMEOUT(!(d = Find(tree(u"atspi-dialog.txt"_s), u"dialog"_s, u"変換要素入力"_s)).isEmpty() &&
                                 d[u"showing"_s].toBool(),
                             10000);
    QStringList read;
    Reading(d, read);
    QCOMPARE(read,
             QStringList({u"dialog 変換要素入力"_s, u"text 拡大縮小 （Enlarge）の説明"_s, u"panel 入力"_s,
                          u"panel 値の入力欄"_s, u"text ａ"_s, u"push button 決定"_s, u"push button 取り消し"_s}));
    const QJsonObject memo = Find(d, u"text"_s, u"拡大縮小 （Enlarge）の説明"_s);
    QVERIFY(memo[u"text"_s].toString().contains(u"ａ倍に拡大または縮小します"_s));
    QCOMPARE(memo[u"description"_s].toString(), u"行列は、1 行目 ａ ０、2 行目 ０ ａ。ａ倍に拡大または縮小します"_s);
    QCOMPARE(Find(d, u"panel"_s, u"値の入力欄"_s)[u"description"_s].toString(), u"ａ の値を入力してください"_s);
    QCOMPARE(Find(d, u"text"_s, u"ａ"_s)[u"description"_s].toString(), u"拡大縮小の倍率"_s);

    QVERIFY(focus(dialog));
    run({u"xdotool"_s, u"type"_s, u"2"_s});
    run({u"xdotool"_s, u"key"_s, u"Return"_s});

    // The change of the matrix as the bus carries it: each box's new text,
    // the formula's new sentence, the right plane's new words.
    QTRY_VERIFY_WITH_TIMEOUT(heard(u"object:text-changed:insert"_s, u"a11"_s, u" 2.000"_s), Patience);
    QTRY_VERIFY_WITH_TIMEOUT(heard(u"object:text-changed:insert"_s, u"a22"_s, u" 2.000"_s), Patience);
    QTRY_VERIFY_WITH_TIMEOUT(heard(u"object:text-changed:insert"_s, u"合成変換１の式"_s, u"E(2)←I"_s), Patience);
    QTRY_VERIFY_WITH_TIMEOUT(heard(u"object:property-change:accessible-description"_s, u"変換の式"_s), Patience);
    QTRY_VERIFY_WITH_TIMEOUT(heard(u"object:property-change:accessible-description"_s, u"右の座標平面"_s), Patience);
    QVERIFY(!heard(u"object:property-change:accessible-description"_s, u"左の座標平面"_s));
    stopListening();

    QCOMPARE(description(u"panel"_s, u"変換の式"_s),
             u"合成変換１の行列。x' ＝ 2.000 x ＋ 0.000 y ＋ 0.000、y' ＝ 0.000 x ＋ 2.000 y ＋ 0.000。"_s);
    QCOMPARE(node(u"text"_s, u"a11"_s)[u"text"_s].toString(), u" 2.000"_s);
    QCOMPARE(node(u"text"_s, u"合成変換１の式"_s)[u"text"_s].toString(), u"E(2)←I"_s);
    QVERIFY(description(u"image"_s, u"右の座標平面"_s).contains(u"合成変換２は I。合成変換１は E(2)←I。"_s));
}

void TestAtSpi::strokeAndClear()
{
    // Where the left plane is on the screen, as AT-SPI says.
    const QJsonArray at = node(u"canvas"_s, u"左の座標平面"_s)[u"extents"_s].toArray();
    QVERIFY2(at.size() == 4 && at[2].toInt() > 200, "the left plane has no extents on the screen");
    const int left = at[0].toInt(), top = at[1].toInt();
    const auto to = [&](int x, int y) { return QStringList{QString::number(left + x), QString::number(top + y)}; };
    QVERIFY(focus(Window));
    run(QStringList{u"xdotool"_s, u"mousemove"_s, u"--sync"_s} + to(140, 100));
    run({u"xdotool"_s, u"mousedown"_s, u"1"_s});
    run(QStringList{u"xdotool"_s, u"mousemove"_s, u"--sync"_s} + to(170, 100));
    run(QStringList{u"xdotool"_s, u"mousemove"_s, u"--sync"_s} + to(200, 110));
    run({u"xdotool"_s, u"mouseup"_s, u"1"_s});
    QTRY_VERIFY_WITH_TIMEOUT(
        description(u"canvas"_s, u"左の座標平面"_s).contains(u"描いた線 1 本（直線 1 本）、色は明緑 1 本。"_s),
        Patience);
    QVERIFY(description(u"image"_s, u"右の座標平面"_s)
                .contains(u"変換した図形は、描いた線 1 本（直線 1 本）、色は明るい色 1 本。"_s));
    tree(u"atspi-tree.txt"_s);

    QVERIFY(keys(Window, {u"alt+c"_s}));
    QTRY_VERIFY_WITH_TIMEOUT(description(u"canvas"_s, u"左の座標平面"_s).endsWith(u"描いた線はありません。"_s),
                             Patience);
    QVERIFY(description(u"image"_s, u"右の座標平面"_s).endsWith(u"変換する線はありません。"_s));
}

void TestAtSpi::pressedThroughAtSpi()
{
    // As a screen reader user presses a button: its action through AT-SPI.
    press(u"push button"_s, u"合成変換２"_s);
    QTRY_VERIFY_WITH_TIMEOUT(description(u"text"_s, u"合成変換２の式"_s).startsWith(u"現在の合成変換。"_s), Patience);
    QVERIFY(description(u"text"_s, u"合成変換１の式"_s).startsWith(u"現在の合成変換ではありません。"_s));
    QVERIFY(description(u"panel"_s, u"変換の式"_s).startsWith(u"合成変換２の行列。x' ＝ 1.000 x"_s));
    QCOMPARE(node(u"text"_s, u"a11"_s)[u"text"_s].toString(), u" 1.000"_s);
    QVERIFY(!node(u"text"_s, u"合成変換１の式"_s)[u"enabled"_s].toBool());
    QVERIFY(node(u"text"_s, u"合成変換２の式"_s)[u"enabled"_s].toBool());

    press(u"push button"_s, u"合成変換１の表示切替"_s);
    QTRY_VERIFY_WITH_TIMEOUT(description(u"text"_s, u"合成変換１の式"_s).contains(u"非表示。"_s), Patience);
    QCOMPARE(description(u"push button"_s, u"合成変換１の表示切替"_s),
             u"今は非表示。押すと合成変換１を最初から順に表示します。"_s);
    QVERIFY(description(u"image"_s, u"右の座標平面"_s)
                .contains(u"現在の合成変換２（青）だけを表示、合成変換１は非表示。合成変換２は I。"_s));
    tree(u"atspi-tree-composite2.txt"_s);
}

QTEST_GUILESS_MAIN(TestAtSpi)
#include "tst_atspi.moc"
