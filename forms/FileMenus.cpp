/*
 * Builds the ファイル and 編集 menus from actions the window already owns, found by object name, and
 * keeps their state current. AddFileMenus puts those actions in the menus, has the recent list
 * rebuilt from the stored list each time it opens and after each file taken, and installs an
 * application-wide watch on modal windows. FollowDocument is the one place that enables the items,
 * renames undo and redo after their next change, and sets the title and its change mark.
 */
#include "forms/FileMenus.h"

#include "figure/DrawingTools.h"
#include "figure/RecentLessons.h"
#include "forms/FormAffine.h"
#include "forms/WindowModes.h"
#include "forms/WindowTexts.h"
#include "forms/WorkAtQuit.h"
#include "util/RunError.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

// Their mnemonics keep off the letters of the designed buttons' (I E T R S
// A B C X), which Alt presses wherever the focus is.
constexpr char16_t MenuFile[] = u"ファイル(&F)";
constexpr char16_t MenuEdit[] = u"編集(&H)";
constexpr char16_t ItemOpen[] = u"開く(&O)…";
constexpr char16_t ItemRecent[] = u"最近開いた授業(&J)";
constexpr char16_t ItemSave[] = u"上書き保存(&W)";
constexpr char16_t ItemSaveAs[] = u"名前を付けて保存(&N)…";
constexpr char16_t ItemPrint[] = u"印刷(&P)…";
constexpr char16_t ItemCopy[] = u"画像をコピー(&G)";
constexpr char16_t ItemUndo[] = u"元に戻す";
constexpr char16_t ItemRedo[] = u"やり直し";
constexpr char16_t ItemLastWork[] = u"前回終了時の作業";
constexpr char16_t RecentGone[] = u"授業が見つかりません。一覧から外しました";

// A caption without its accelerator and the blanks around it.
QString Plain(const char16_t* caption) { return QString::fromUtf16(caption).section(u'&', 0, 0).trimmed(); }

// Null for an absent action; every caller here skips that case.
QAction* Action(TFormAffine& w, const QString& name) { return w.findChild<QAction*>(name); }

// The actions of the two menus, by object name; the print action exists
// only where Qt's print support does.
const QString OurActions[] = {u"ActionOpenLesson"_s,  u"ActionSavePicture"_s, u"ActionSaveAs"_s, u"ActionPrint"_s,
                              u"ActionCopyPicture"_s, u"ActionUndo"_s,        u"ActionRedo"_s};

QString Folded(const QString& folder)
{
    const QString home = QDir::homePath();
    // Matching home plus a slash keeps a sibling such as /home/u2 from folding under the home
    // /home/u. With that home, /home/u/pics becomes ~/pics and home itself becomes ~.
    return folder.startsWith(home + u'/') || folder == home ? u"~"_s + folder.mid(home.size()) : folder;
}

// A lesson's line in the list: its name, then its folder.
QString RecentText(int n, const QString& path)
{
    const QFileInfo f(path);
    // The number becomes the item's mnemonic: 1 and /p/a.png give "&1 a.png — /p", with native
    // separators.
    return u"&%1 %2 — %3"_s.arg(n).arg(f.fileName(), QDir::toNativeSeparators(Folded(f.absolutePath())));
}

void OpenRecent(TFormAffine& w, const QString& path)
{
    w.Command(TFormAffine::TInStroke::Refused, [&w, path] {
        // A lesson gone since the list was written is dropped from the stored list first, so the
        // next fill no longer shows it; the error thrown after that ends the command.
        if (!QFileInfo::exists(path)) {
            TRecentLessons recent = ReadRecentLessons();
            recent.Remove(path);
            try {
                WriteRecentLessons(recent);
            } catch (const ERunError&) {
                // The list stays as it was; the message says the file is gone.
            }
            throw ERunError((QString::fromUtf16(RecentGone) + u'\n' + path).toStdString());
        }
        w.OpenLesson(path);
    });
}

void FillRecent(TFormAffine& w, QMenu* menu)
{
    // Each fill starts from nothing, and clear() deletes the old actions together with their
    // connections.
    menu->clear();
    const TRecentLessons recent = ReadRecentLessons();
    // Item 0, the work kept at the last quit, appears only while its file exists, and the
    // separator appears only when lessons follow it.
    if (QFileInfo::exists(LastWorkPath())) {
        QString text = QString::fromUtf16(ItemLastWork);
        if (!recent.WorkFrom.isEmpty())
            text += u"（"_s + QFileInfo(recent.WorkFrom).fileName() + u"）"_s;
        QAction* a = menu->addAction(u"&0 "_s + text);
        a->setObjectName(u"RecentLastWork"_s);
        QObject::connect(a, &QAction::triggered, &w, [&w] { OpenLastWorkClick(w); });
        if (!recent.Files.isEmpty())
            menu->addSeparator();
    }
    for (int i = 0; i < recent.Files.size(); ++i) {
        const QString path = recent.Files[i];
        QAction* a = menu->addAction(RecentText(i + 1, path));
        a->setObjectName(u"Recent%1"_s.arg(i + 1));
        a->setData(path);
        QObject::connect(a, &QAction::triggered, &w, [&w, path] { OpenRecent(w, path); });
    }
    // An empty menu is greyed rather than opening onto nothing.
    menu->menuAction()->setEnabled(!menu->isEmpty());
}

QMenu* RecentMenu(TFormAffine& w) { return w.findChild<QMenu*>(u"MenuRecent"_s); }

// Sees the modal windows come and go: the items are greyed while one is up.
class TModalWatch : public QObject {
public:
    // It is a child of the window, so it goes when the window goes; the filter sits on the whole
    // application so that it sees every modal window.
    explicit TModalWatch(TFormAffine& w) : QObject(&w), Window(w) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // Only modal top-level windows count. FollowDocument is queued, so it runs after the
            // show or hide has been handled and reads the modal state that leaves.
            if (widget->isWindow() && widget->isModal())
                QMetaObject::invokeMethod(
                    this, [this] { FollowDocument(Window); }, Qt::QueuedConnection);
        }
        // Never consumes the event.
        return false;
    }

private:
    TFormAffine& Window;
};

} // namespace

QString ChangeWords(const TChangeName& Name)
{
    switch (Name.Kind) {
    case TChangeKind::Stroke:
        return QString::fromUtf16(Name.Detail == KindCurve    ? Caption::MenuCurve
                                  : Name.Detail == KindCircle ? Caption::MenuEn
                                                              : Caption::MenuLine);
    case TChangeKind::Clear: return QString::fromUtf16(Caption::MenuClear);
    case TChangeKind::Push:
        // A detail outside 1..ModeCount gets no words.
        return Name.Detail >= 1 && Name.Detail <= ModeCount ? Plain(WindowMode(Name.Detail).ButtonCaption) : QString();
    case TChangeKind::Back: return Plain(WindowMode(ModeBack).ButtonCaption);
    case TChangeKind::Reset: return Plain(Caption::ButtonIdentity);
    case TChangeKind::Lesson: return QString::fromUtf8(TextOpenCaption);
    }
    // Reached only for a kind outside the cases above.
    return {};
}

QString DocumentTitle(const QString& Path)
{
    const QString caption = QString::fromUtf16(Caption::FormAffine);
    if (Path.isEmpty())
        return caption;
    // "[*]" is Qt's place for the change mark; one in the name itself is written twice.
    QString name = QFileInfo(Path).completeBaseName();
    // a[*]b.png becomes a[*][*]b[*] followed by the caption; completeBaseName drops only the last
    // suffix.
    name.replace(u"[*]"_s, u"[*][*]"_s);
    return name + u"[*] — "_s + caption;
}

void AddFileMenus(TFormAffine& w)
{
    QMenuBar* bar = w.menuBar();
    QMenu* file = bar->addMenu(QString::fromUtf16(MenuFile));
    file->setObjectName(u"MenuFile"_s);
    // Absent actions are skipped; each action present gets the menu's words in place of its own
    // text.
    const auto item = [&w](QMenu* menu, const QString& name, const char16_t* text) {
        if (QAction* a = Action(w, name)) {
            a->setText(QString::fromUtf16(text));
            menu->addAction(a);
        }
    };
    item(file, u"ActionOpenLesson"_s, ItemOpen);
    QMenu* recent = file->addMenu(QString::fromUtf16(ItemRecent));
    recent->setObjectName(u"MenuRecent"_s);
    QObject::connect(recent, &QMenu::aboutToShow, &w, [&w, recent] { FillRecent(w, recent); });
    file->addSeparator();
    item(file, u"ActionSavePicture"_s, ItemSave);
    item(file, u"ActionSaveAs"_s, ItemSaveAs);
    file->addSeparator();
    item(file, u"ActionPrint"_s, ItemPrint);
    item(file, u"ActionCopyPicture"_s, ItemCopy);

    QMenu* edit = bar->addMenu(QString::fromUtf16(MenuEdit));
    edit->setObjectName(u"MenuEdit"_s);
    item(edit, u"ActionUndo"_s, ItemUndo);
    item(edit, u"ActionRedo"_s, ItemRedo);

    // Parented to the window, which deletes it.
    new TModalWatch(w);
    // Notes each path taken in the stored list, writes the list back and refills the menu at once.
    w.FileTaken = [&w, recent](const QString& path) {
        TRecentLessons list = ReadRecentLessons();
        list.Note(path);
        try {
            WriteRecentLessons(list);
        } catch (const ERunError&) {
            // A state folder that cannot be written: the list is not kept,
            // and the lesson itself has been opened or saved all the same.
        }
        FillRecent(w, recent);
    };
    // The menu and the items' states are set before any event has come.
    FillRecent(w, recent);
    FollowDocument(w);
}

void FollowDocument(TFormAffine& w)
{
    // Free means that no modal window is up and no stroke is being drawn. Every listed action
    // follows it, and undo and redo are narrowed further below.
    const bool free = !QApplication::activeModalWidget() && !w.State().Drawing;
    for (const QString& name : OurActions)
        if (QAction* a = Action(w, name))
            a->setEnabled(free);
    const auto named = [&w, free](const QString& action, const char16_t* words, const char16_t* mnemonic,
                                  const TChange* change) {
        QAction* a = Action(w, action);
        if (!a)
            return;
        QString text = QString::fromUtf16(words);
        // The change's words go in full-width brackets before the mnemonic, which is why ItemUndo
        // and ItemRedo carry none.
        if (change)
            text += u"（"_s + ChangeWords(change->Name()) + u"）"_s;
        a->setText(text + QString::fromUtf16(mnemonic));
        // Greyed when there is nothing to take back or redo.
        a->setEnabled(free && change);
    };
    named(u"ActionUndo"_s, ItemUndo, u"(&U)", w.History.NextUndo());
    named(u"ActionRedo"_s, ItemRedo, u"(&Y)", w.History.NextRedo());
    if (QMenu* recent = RecentMenu(w))
        recent->menuAction()->setEnabled(free && !recent->isEmpty());

    // Modified compares the state with the history; Qt shows the mark only at the [*] that
    // DocumentTitle puts in.
    w.setWindowTitle(DocumentTitle(w.Document.Path()));
    w.setWindowModified(w.Document.Modified(w.State(), w.History));
}

} // namespace affine
