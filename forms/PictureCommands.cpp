#include "forms/PictureCommands.h"

#include "figure/FileStamp.h"
#include "figure/PlanePicture.h"
#include "forms/FileAsk.h"
#include "forms/FormAffine.h"
#include "forms/ImageView.h"
#include "util/RunError.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

// In the default folder, named by the time.
QString DefaultPicturePath()
{
    return DefaultSaveFolder() + u"/affinep-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s) +
           u".png"_s;
}

} // namespace

TPictureLayout PictureLayout(const TFormAffine& Form)
{
    TPictureLayout L;
    const int motoRight =
        Form.ViewMoto->mapTo(&Form, QPoint(0, 0)).x() + Form.State().ImageMoto.Canvas().Surface().width();
    L.Gap = std::max(0, Form.ViewSaki->mapTo(&Form, QPoint(0, 0)).x() - motoRight);
    L.Background = Form.palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    L.CompositeNames[0] = Form.ButtonHenkan1->text();
    L.CompositeNames[1] = Form.ButtonHenkan2->text();
    return L;
}

namespace {

void SaveAs(TFormAffine& Form)
{
    const QString file = Form.Document.Path().isEmpty() ? DefaultPicturePath() : Form.Document.Path();
    // Written when the answer comes, with the work as it is then: the same
    // as when asked, since the dialog refuses every command while it is open.
    ++Form.AnswersAwaited;
    AskSavePath(&Form, QString::fromUtf8(TextSaveCaption), file, QString::fromUtf8(TextSaveFilter),
                [form = QPointer<TFormAffine>(&Form)](const QString& path) {
                    if (!form)
                        return;
                    --form->AnswersAwaited;
                    form->Resume([&form = *form, path] {
                        if (path.isEmpty())
                            return;
                        SavePicture(form.State(), PictureLayout(form), path);
                        form.TakeFile(path);
                    });
                });
}

// Back to the window's file, in its own format. A file that another
// program has written, replaced or removed since it was opened or saved
// here is left alone: writing over it would lose that program's work
// without a word.
void SaveBack(TFormAffine& Form)
{
    const QString path = Form.Document.Path();
    const TFileStamp now = TFileStamp::Of(path);
    if (!now.Exists)
        throw EWriteError(TWriteFault::Removed, path.toStdString());
    if (!(now == Form.Document.Stamp()))
        throw EWriteError(TWriteFault::Replaced, path.toStdString());
    SavePicture(Form.State(), PictureLayout(Form), path);
    Form.TakeFile(path);
}

} // namespace

void SavePictureClick(TFormAffine& Form)
{
    Form.Command(TFormAffine::TInStroke::Refused, [&Form] {
        if (Form.Document.Path().isEmpty())
            SaveAs(Form);
        else
            SaveBack(Form);
    });
}

void SaveAsClick(TFormAffine& Form)
{
    Form.Command(TFormAffine::TInStroke::Refused, [&Form] { SaveAs(Form); });
}

void CopyPictureClick(TFormAffine& Form)
{
    // At the size the screen shows: whole device pixels per pixel, as the view draws it.
    const int scale = std::max(1, int(std::floor(Form.devicePixelRatioF())));
    Form.Command(TFormAffine::TInStroke::Refused, [&Form, scale] {
        QGuiApplication::clipboard()->setImage(ScaledPixels(PlanesImage(Form.State(), PictureLayout(Form)), scale));
    });
}

void AddPictureCommands(TFormAffine& Form)
{
    const auto add = [&Form](const QString& name, QKeySequence keys, void (*click)(TFormAffine&)) {
        auto* a = new QAction(&Form);
        a->setObjectName(name);
        a->setShortcut(keys);
        Form.addAction(a);
        QObject::connect(a, &QAction::triggered, &Form, [&Form, click] { click(Form); });
    };
    add(u"ActionSavePicture"_s, QKeySequence(Qt::CTRL | Qt::Key_S), SavePictureClick);
    add(u"ActionSaveAs"_s, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), SaveAsClick);
    add(u"ActionCopyPicture"_s, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), CopyPictureClick);
}

} // namespace affine
