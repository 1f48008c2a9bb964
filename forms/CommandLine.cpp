/*
 * Reads the command line into a QCommandLineParser that TOptions builds with this program's
 * options, the help and version options, and Qt's own so that they parse without error.
 * ReadCommandLine checks parse errors, then help, version, the file count, the scale and the
 * platform, in that order. It stops at the first check that ends the program with a status.
 * HelpText builds a second parser only for its text, with Qt's options shown or hidden, and adds
 * the keys from Keys.
 */
#include "forms/CommandLine.h"

#include "forms/Display.h"
#include "forms/Notice.h"
#include "forms/WindowModes.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cmath>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

using namespace Qt::StringLiterals;

namespace affine {

namespace {

// The arguments as given. Windows hands main() its arguments in the ANSI
// code page, where a file name outside it (授業.png on a Windows set to
// another language) arrives as question marks; its wide command line has
// them whole, as Qt itself reads it.
QStringList Arguments(int argc, char** argv)
{
    QStringList args;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            args << QString::fromWCharArray(wide[i]);
        // The array comes from CommandLineToArgvW as one allocation that the caller frees; the
        // strings were already copied into args.
        LocalFree(wide);
    }
#else
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
#endif
    return args;
}

// The options the application reads itself (QGuiApplication, QApplication
// and the xcb platform plugin of Qt 6.4), so that they are no error here.
struct TQtOption {
    const char* Name;
    const char* Value; // nullptr for a flag
    const char* Description;
};
// Each entry becomes a parser option in TOptions; names are given without dashes, so -platform and
// --platform both match the same entry.
constexpr TQtOption QtOptions[] = {
    {"platform", "name", "Qt's platform plugin: xcb (X11), wayland, offscreen ... (also QT_QPA_PLATFORM)."},
    {"platformpluginpath", "path", "Where Qt looks for platform plugins."},
    {"platformtheme", "name", "Qt's platform theme, such as gtk3 (also QT_QPA_PLATFORMTHEME)."},
    {"plugin", "plugin", "Loads an additional Qt plugin."},
    {"qwindowgeometry", "geometry", "Geometry of the first window."},
    {"geometry", "geometry", "The same, on X11."},
    {"qwindowtitle", "title", "Title of the first window."},
    {"title", "title", "The same, on X11."},
    {"qwindowicon", "icon", "Icon of the windows."},
    {"icon", "icon", "The same, on X11."},
    {"display", "display", "The X11 display to open (also DISPLAY)."},
    {"name", "name", "The X11 resource name (the first part of WM_CLASS)."},
    {"visual", "id", "The X11 visual."},
    {"session", "session", "Restores a session."},
    {"style", "style", "Qt's widget style, such as fusion."},
    {"stylesheet", "file", "A Qt style sheet."},
    {"qmljsdebugger", "options", "Qt's QML debugger."},
    {"reverse", nullptr, "Lays the window out from right to left."},
    {"testability", nullptr, "Loads Qt's testability plugin."},
    {"widgetcount", nullptr, "Prints the number of widgets left at the end."},
    {"nograb", nullptr, "X11: never grabs the mouse or keyboard."},
    {"dograb", nullptr, "X11: grabs even when running under a debugger."},
    {"sync", nullptr, "X11: synchronous X calls, for debugging."},
};

// The keys after the modes'.
const QString OtherKeys = uR"(  Alt+I: 最初に戻す / reset the current composite to the identity
  Alt+C, Ctrl+C: 消去 / clear the figure
  Ctrl+S: 上書き保存 / save the work back to the lesson or picture last
          opened or saved, in its own format; with none, as Ctrl+Shift+S
  Ctrl+Shift+S: 名前を付けて保存 / save as a lesson (.affinep) or the planes
          (.png, .svg), each picture with the lesson inside
  Ctrl+O: 開く / open a lesson, or a picture saved by this program
          (or drop the file on the window)
  Ctrl+Z: 元に戻す / undo the last change of the figure or the composites
  Ctrl+Shift+Z, Ctrl+Y: やり直し / redo
  Ctrl+Shift+C: 画像をコピー / copy the picture to the clipboard
  Ctrl+P: 印刷 / print the planes, the expressions and the formula on one page
  Alt+X: 終了 / quit
合成変換１, 合成変換２: 変換を加える合成変換を選ぶ
  choose the composite (red or blue) that the transformations act on
表示切替: 合成変換を表示・非表示にする（表示するときは一段ずつ再生する）
  show or hide a composite on the right plane, replayed step by step when shown
ファイル, 編集: the menus after 変換 and 図形 hold the keys above;
  ファイル > 最近開いた授業 lists the last eight lessons and, first,
  前回終了時の作業: the work at the last quit, kept whatever ended the program
  (the window closed, 終了, logging out, SIGTERM) in
  $XDG_STATE_HOME/affinep/last-work.affinep (~/.local/state/affinep/;
  on Windows %LOCALAPPDATA%\AffineP), with the list beside it in recent
)"_s;

// The keys, the modes' first, in mode order, from their rows.
QString Keys()
{
    // Each mode adds one line: Alt plus the character Accelerator gives for its button caption,
    // then its help text; OtherKeys follows unchanged.
    QString keys = u"\nキー / Keys:\n"_s;
    for (const TWindowMode& m : WindowModes)
        keys += u"  Alt+"_s + QChar(Accelerator(m.ButtonCaption)) + u": "_s + QString::fromUtf16(m.Help) + u'\n';
    return keys + OtherKeys;
}

// Parser is declared first on purpose: members are initialised in declaration order, and Help,
// Version and Scale call into Parser while being built.
struct TOptions {
    QCommandLineParser Parser;
    // Qt's addHelpOption also adds --help-all, which ReadCommandLine and HelpText ask for by name.
    QCommandLineOption Help = Parser.addHelpOption();
    QCommandLineOption Version = Parser.addVersionOption();
    // Built here but registered only by the constructor; its text names the range, 1 to 8 on a
    // desktop and 0.5 to 8 in a browser.
    QCommandLineOption Scale{u"scale"_s,
                             u"ウィンドウ全体を F 倍の大きさで表示する（%1〜%2）。\n"
                             "1600×1000 以上のプロジェクターでの授業には --scale 2。\n"
                             "The whole window at F times its size (%1 to %2), as QT_SCALE_FACTOR does; "
                             "a class on a projector of at least 1600×1000 pixels wants --scale 2."_s.arg(MinScale)
                                 .arg(MaxScale),
                             u"F"_s};

    explicit TOptions(bool showQtOptions)
    {
        // Qt's options have one dash; ours are accepted with one or two.
        Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        Parser.setApplicationDescription(
            u"一次変換プラス平行移動: 図形が一次変換と平行移動でどう移るかを見る教材\n"
            "A teaching tool for affine transformations of the plane, x' = Ax + t (in Japanese)."_s);
        Parser.addOption(Scale);
        Parser.addPositionalArgument(u"FILE"_s,
                                     u"開く授業（.affinep）か、この教材で保存した図（.png、.svg）。\n"
                                     "A lesson (.affinep), or a picture this program saved (.png, .svg), "
                                     "to open in place of the empty figure."_s,
                                     u"[FILE]"_s);
        // Registering Qt's options keeps parse from failing on them; the parser reads a copy of
        // the arguments, so argv stays whole for QApplication.
        for (const TQtOption& q : QtOptions) {
            QCommandLineOption o(QString::fromLatin1(q.Name), QString::fromLatin1(q.Description));
            // A value name makes the option take the next argument, so in 'affinep -platform xcb
            // lesson.affinep' xcb is not counted as a second FILE.
            if (q.Value)
                o.setValueName(QString::fromLatin1(q.Value));
            if (!showQtOptions)
                o.setFlags(QCommandLineOption::HiddenFromHelp);
            Parser.addOption(o);
        }
    }
};

// Appends the line end, writes UTF-8 and flushes at once, since main returns right after.
void Print(std::FILE* to, const QString& text)
{
    std::fputs((text + u'\n').toUtf8().constData(), to);
    std::fflush(to);
}

// Both languages go on one line through Notice; 2 is the status for a wrong command line.
int Wrong(const QString& japanese, const QString& english)
{
    Notice(u"%1 / %2 (affinep --help)"_s.arg(japanese, english));
    return 2;
}

QString HelpText(bool withQtOptions)
{
    // A parser of its own, never given the arguments, used only to lay out the help text.
    TOptions options(withQtOptions);
    QString text = options.Parser.helpText();
    text.replace(u"<executable_name>"_s, u"affinep"_s);
    if (!withQtOptions)
        text += u"\nQt's own options work too, such as -platform <name>, -display <display> and\n"
                "-style <style>: --help-all lists them.\n"_s;
    return text + Keys();
}

} // namespace

std::optional<int> ReadCommandLine(int argc, char** argv, QString& File)
{
    // Cleared first so that File is empty on every early return, not only on success.
    File.clear();
    const QStringList args = Arguments(argc, argv);
    TOptions options(false);
    QCommandLineParser& p = options.Parser;
    // On a parse failure, an unknown option such as --foo is reported by its first name, and
    // anything else, such as --scale with no value, gets the general message. Either way, Qt's
    // error text is the English half.
    if (!p.parse(args)) {
        if (!p.unknownOptionNames().isEmpty())
            return Wrong(u"不明なオプション '%1'"_s.arg(p.unknownOptionNames().first()), p.errorText());
        return Wrong(u"オプションが正しくありません"_s, p.errorText());
    }
    // Help and version win over every later check: 'affinep --help a b' prints help and ends with
    // 0 despite naming two files.
    if (p.isSet(options.Help) || p.isSet(u"help-all"_s)) {
        Print(stdout, HelpText(p.isSet(u"help-all"_s)).trimmed());
        return 0;
    }
    if (p.isSet(options.Version)) {
        Print(stdout, u"affinep "_s + QString::fromLatin1(AFFINEP_VERSION));
        return 0;
    }
    if (p.positionalArguments().size() > 1)
        return Wrong(u"開けるファイルはひとつです"_s,
                     u"One file at a time, not also '%1'."_s.arg(p.positionalArguments().at(1)));
    if (!p.positionalArguments().isEmpty())
        File = p.positionalArguments().first();
    if (p.isSet(options.Scale)) {
        bool ok = false;
        const QString value = p.value(options.Scale);
        const double f = value.toDouble(&ok);
        // NaN fails both comparisons, so without isfinite 'nan' would get past the range; on a
        // desktop '0.5' is below MinScale 1 and ends with 2.
        if (!ok || !std::isfinite(f) || f < MinScale || f > MaxScale)
            return Wrong(u"--scale の値は %1 から %2 までの数です"_s.arg(MinScale).arg(MaxScale),
                         u"--scale takes a number from %1 to %2, not '%3'."_s.arg(MinScale).arg(MaxScale).arg(value));
        // What Qt reads when it makes the application: the whole window, fonts
        // and all, at f times its designed size.
        qputenv("QT_SCALE_FACTOR", QByteArray::number(f));
    }
    // -platform or a set QT_QPA_PLATFORM leaves the choice to Qt, and -display counts as DISPLAY.
    // false means no display could be chosen and its line is already on stderr, hence status 1.
    if (!ChoosePlatform(p.isSet(u"platform"_s) || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"),
                        p.isSet(u"display"_s)))
        return 1;
    // No status, so main goes on to make the application, which reads argv and the environment set
    // above.
    return std::nullopt;
}

} // namespace affine
