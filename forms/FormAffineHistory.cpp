// Undo, redo and opening a lesson: the keys of our own that change the work
// as one undoable change each.
#include "forms/FormAffine.h"

#include "figure/LessonFile.h"
#include "figure/PlaneRenderer.h"
#include "forms/FileAsk.h"
#include "util/RunError.h"

#include <QAction>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace affine {

void TFormAffine::UndoClick()
{
    // The position is read before Undo runs, so OpenedFiles.Undone gets it as it stood before the
    // change was undone; Redone below gets it as it stands after the redo.
    const std::uint64_t undone = History.Position();
    if (const TChange* c = History.Undo(State())) {
        OpenedFiles.Undone(undone, Document);
        PresentChange(*c);
    }
}

void TFormAffine::RedoClick()
{
    if (const TChange* c = History.Redo(State())) {
        OpenedFiles.Redone(History.Position(), Document);
        PresentChange(*c);
    }
}

void TFormAffine::OpenLesson(const QString& Path)
{
    // A copy taken before ReplaceWork and TakeFile alter the work, so OpenedFiles learns the
    // document both before and after the opening.
    const TLessonDocument before = Document;
    ReplaceWork(Path);
    TakeFile(Path);
    OpenedFiles.Opened(History.Position(), before, Document);
    PresentWork();
}

void TFormAffine::TakeFile(const QString& Path)
{
    Document.Take(Path, State(), History);
    if (FileTaken)
        FileTaken(Path);
}

void TFormAffine::ReplaceWork(const QString& Path)
{
    // Read and checked whole, composites rebuilt aside: a file that is no
    // lesson changes nothing.
    auto built = std::make_unique<TComposites>();
    const TLesson lesson = ReadLessonFile(Path, *built);
    // The change is made from the state before PutLesson and told the state after it, so one
    // history entry spans the whole opening.
    auto change = std::make_unique<TLessonChange>(State());
    PutLesson(State(), lesson, *built);
    change->Opened(State());
    History.Add(std::move(change));
}

void TFormAffine::OpenLessonClick()
{
    // Counts a file dialog whose answer is still to come; the answer's handler takes it off again.
    ++AnswersAwaited;
    AskOpenPath(this, QString::fromUtf8(TextOpenCaption), DefaultSaveFolder(), QString::fromUtf8(TextOpenFilter),
                [form = QPointer<TFormAffine>(this)](const QString& path) {
                    // The form may be destroyed before the dialog answers; then nothing is done,
                    // the count included.
                    if (!form)
                        return;
                    --form->AnswersAwaited;
                    form->Resume([&form = *form, path] {
                        // An empty path opens nothing.
                        if (!path.isEmpty())
                            form.OpenLesson(path);
                    });
                });
}

void TFormAffine::ConnectHistoryKeys()
{
    // Each action is parented to the form and added to it, so its shortcuts work while the form's
    // window is active and every key runs through Command.
    const auto add = [this](const QString& name, QList<QKeySequence> keys, void (TFormAffine::*click)()) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        a->setShortcuts(keys);
        addAction(a);
        connect(a, &QAction::triggered, this,
                [this, click] { Command(TInStroke::Refused, [this, click] { (this->*click)(); }); });
    };
    add(u"ActionUndo"_s, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &TFormAffine::UndoClick);
    add(u"ActionRedo"_s, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        &TFormAffine::RedoClick);
    add(u"ActionOpenLesson"_s, {QKeySequence(Qt::CTRL | Qt::Key_O)}, &TFormAffine::OpenLessonClick);
    setAcceptDrops(true);
}

} // namespace affine
