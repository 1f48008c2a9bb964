// What the designed buttons and menu items do (the handlers of the design).
#include "forms/FormAffine.h"

#include "figure/PenColors.h"
#include "figure/PlaneRenderer.h"
#include "forms/FormInquire.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace affine {

void TFormAffine::MenuEnlargeClick(int Tag)
{
    Inquire->Mode = static_cast<std::uint8_t>(Tag);
    TComposite& c = S.Composites[S.Current];
    auto change = std::make_unique<TCompositeChange>(State(), S.Current);
    if (Tag == ModeBack) {
        if (BackOne(c)) {
            change->Changed(State());
            History.Add(std::move(change));
            ShowMatrix(InForce(c));
        }
        return;
    }
    // The dialog opens and the command is over; 決定 pushes the entry later,
    // as the rest of this command, while 取り消し leaves everything as it was.
    // The dialog refuses every command while it is open, so the composite
    // it pushes onto is still the current one.
    // Until it has said all it says as it closes, the command is still
    // running: a command let in by its signals would run inside this one.
    InquireOpen = true;
    Inquire->Answered = [this](int result) {
        InquireOpen = false;
        if (result == QDialog::Accepted)
            Resume([this] { PushInquired(); });
    };
    Inquire->setWindowModality(Qt::ApplicationModal);
    Inquire->show();
}

void TFormAffine::PushInquired()
{
    TComposite& c = S.Composites[S.Current];
    auto change = std::make_unique<TCompositeChange>(State(), S.Current);
    PushTransform(c, Inquire->Mode, Inquire->Value1, Inquire->Value2, Inquire->Value3, Inquire->Value4);
    change->Changed(State());
    History.Add(std::move(change));
    ShowMatrix(InForce(c));
}

void TFormAffine::MenuIdentityClick()
{
    TComposite& c = S.Composites[S.Current];
    auto change = std::make_unique<TCompositeChange>(State(), S.Current, true);
    ResetComposite(c);
    change->Changed(State());
    if (change->Moved())
        History.Add(std::move(change));
    ShowMatrix(c.Stack[0]);
}

void TFormAffine::ButtonHenkan1Click(int Tag) { SelectComposite(Tag); }

void TFormAffine::MenuClearClick()
{
    auto change = std::make_unique<TClearChange>(State());
    // The figure is cleared before the right plane is redrawn, which may
    // fail: the clear goes into the history either way.
    const auto file = [&] {
        change->Cleared(State());
        History.Add(std::move(change));
    };
    try {
        ClearFigure(S);
    } catch (...) {
        file();
        throw;
    }
    file();
}

void TFormAffine::MenuEnClick(int Tag)
{
    S.FigureKind = static_cast<std::uint8_t>(Tag);
    for (QAction* a : {MenuLine, MenuCurve, MenuEn})
        if (a->property("Tag").toInt() == Tag)
            a->setChecked(true);
}

void TFormAffine::MenuMaroonClick(int Tag, QAction* Sender)
{
    const std::uint32_t colour = PenColor(0, Tag);
    S.ColorIndex = static_cast<std::int8_t>(Tag);
    S.ImageMoto.Canvas().Pen.Color = colour;
    if (Sender)
        Sender->setChecked(true);
}

void TFormAffine::ButtonCloseClick() { close(); }

} // namespace affine
