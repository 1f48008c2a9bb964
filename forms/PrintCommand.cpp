#include "forms/PrintCommand.h"

#include "figure/Faces.h"
#include "figure/PlanePicture.h"
#include "forms/FormAffine.h"
#include "forms/PictureCommands.h"
#include "util/RunError.h"

#include <QAction>
#include <QFont>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace affine {

std::function<bool(QWidget*, QPrinter&)> AskPrinter = [](QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
};

namespace {

// The margin's line, in points, and the gap below it.
constexpr double MarginTextPoints = 9;
constexpr double MarginGapPoints = 6;

} // namespace

bool PaintLessonPage(QPagedPaintDevice& Device, const TAffineState& S, const TPictureLayout& L, const QDateTime& When)
{
    QPainter p;
    if (!p.begin(&Device))
        return false;
    // The printable area in the device's own units, from its top left.
    const QRectF page(0, 0, Device.width(), Device.height());
    const double perPoint = Device.logicalDpiY() / 72.0;

    QFont font(FacePGothic.Family);
    font.setPointSizeF(MarginTextPoints);
    p.setFont(font);
    p.setPen(Qt::black);
    const double line = MarginTextPoints * 1.5 * perPoint;
    p.drawText(QRectF(page.left(), page.top(), page.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
               u"一次変換プラス平行移動　"_s + When.toString(u"yyyy-MM-dd HH:mm"_s));
    PaintPlanes(p, page.adjusted(0, line + MarginGapPoints * perPoint, 0, 0), S, L);
    return p.end();
}

void PrintClick(TFormAffine& Form)
{
    Form.Command(TFormAffine::TInStroke::Refused, [&Form] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setDocName(u"一次変換プラス平行移動"_s);
        if (AskPrinter(&Form, printer) &&
            !PaintLessonPage(printer, Form.State(), PictureLayout(Form), QDateTime::currentDateTime()))
            throw ERunError(TextPrintFailed);
    });
}

void AddPrintCommand(TFormAffine& Form)
{
    auto* a = new QAction(&Form);
    a->setObjectName(u"ActionPrint"_s);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Form.addAction(a);
    QObject::connect(a, &QAction::triggered, &Form, [&Form] { PrintClick(Form); });
}

} // namespace affine
