#include "forms/PictureCommands.h"

#include "figure/PlanePicture.h"
#include "forms/FileAsk.h"
#include "forms/FormAffine.h"
#include "forms/ImageView.h"
#include "util/RunError.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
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

void SavePictureClick(TFormAffine& Form)
{
    Form.Command(TFormAffine::TInStroke::Refused, [&Form] {
        const QString path = AskSavePath(&Form, QString::fromUtf8(TextSaveCaption), DefaultPicturePath(),
                                         QString::fromUtf8(TextSaveFilter));
        if (!path.isEmpty())
            SavePicture(Form.State(), PictureLayout(Form), path);
    });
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
    add(u"ActionCopyPicture"_s, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), CopyPictureClick);
}

} // namespace affine
