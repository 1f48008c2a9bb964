/*
 * Prints the lesson page through a print dialog that opens without blocking. PrintClick runs
 * inside Form.Command, counts one awaited answer and hands AskPrinter a shared printer. When the
 * answer comes, if the form still exists, the count goes back down and Form.Resume runs
 * PaintLessonPage, which draws the margin line and then the planes through PaintPlanes. A page
 * that cannot be painted raises ERunError.
 */
#include "forms/PrintCommand.h"

#include "figure/Faces.h"
#include "figure/PlanePicture.h"
#include "forms/FormAffine.h"
#include "forms/PictureCommands.h"
#include "util/RunError.h"

#include <QAction>
#include <QFont>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

using namespace Qt::StringLiterals;

namespace affine {

// Runs as an application-modal dialog that deletes itself on close; only Accepted counts as true.
std::function<void(QWidget*, QPrinter&, std::function<void(bool)>)> AskPrinter =
    [](QWidget* parent, QPrinter& printer, std::function<void(bool)> answer) {
        auto* dialog = new QPrintDialog(&printer, parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [answer = std::move(answer)](int result) { answer(result == QDialog::Accepted); });
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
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
    // Device units per point: at a logical 600 dpi, 600/72 ≈ 8.33.
    const double perPoint = Device.logicalDpiY() / 72.0;

    QFont font(FacePGothic.Family);
    font.setPointSizeF(MarginTextPoints);
    p.setFont(font);
    p.setPen(Qt::black);
    // The line is 1.5 times the text size: 9 pt gives 13.5 pt, which is 112.5 units at 600 dpi.
    const double line = MarginTextPoints * 1.5 * perPoint;
    p.drawText(QRectF(page.left(), page.top(), page.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
               u"一次変換プラス平行移動　"_s + When.toString(u"yyyy-MM-dd HH:mm"_s));
    // The planes start below the margin line plus a 6 pt gap, so at 600 dpi they start 112.5 + 50
    // = 162.5 units from the top.
    PaintPlanes(p, page.adjusted(0, line + MarginGapPoints * perPoint, 0, 0), S, L);
    // end()'s result is returned, so a page that fails to finish also gives false.
    return p.end();
}

void PrintClick(TFormAffine& Form)
{
    Form.Command(TFormAffine::TInStroke::Refused, [&Form] {
        // Kept by the answer, which outlives this command.
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setDocName(u"一次変換プラス平行移動"_s);
        ++Form.AnswersAwaited;
        // If the window has gone before the answer comes, nothing prints and the count is left
        // untouched.
        AskPrinter(&Form, *printer, [form = QPointer<TFormAffine>(&Form), printer](bool accepted) {
            if (!form)
                return;
            --form->AnswersAwaited;
            // A cancelled dialog still passes through Resume but draws nothing.
            form->Resume([&form = *form, &printer = *printer, accepted] {
                if (accepted &&
                    !PaintLessonPage(printer, form.State(), PictureLayout(form), QDateTime::currentDateTime()))
                    throw ERunError(TextPrintFailed);
            });
        });
    });
}

// The action is parented to the form and added to it, so Ctrl+P works anywhere in that window.
void AddPrintCommand(TFormAffine& Form)
{
    auto* a = new QAction(&Form);
    a->setObjectName(u"ActionPrint"_s);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Form.addAction(a);
    QObject::connect(a, &QAction::triggered, &Form, [&Form] { PrintClick(Form); });
}

} // namespace affine
