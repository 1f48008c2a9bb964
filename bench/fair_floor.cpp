// The fair yardstick for start-up: a main window that paints the texts the
// program's window shows at its first paint, each in the same face at the
// designed size and style, and does nothing else (no controls, no model, no
// dialog, no translations). Whatever affinep takes beyond it is the cost of its
// own widgets and logic, not of the fonts any window with this text must load.
// It is shown like the real window (resized, moved, then maximised).
//
// The texts, faces, sizes and the controls' places are the window's own,
// read from plain headers; none of the program's code is linked, so the
// fonts are made here the way forms/Fonts.cpp makes them.
#include "figure/DesignSizes.h"
#include "figure/Faces.h"
#include "forms/DesignedRects.h"
#include "forms/WindowModes.h"
#include "forms/WindowTexts.h"
#include "model/TransMat.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QPainter>

#include <vector>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

// The real window's menu bar in these faces, measured: its client area
// starts this far down, and this window has no menu bar to ask.
constexpr int MenuBarHeight = 24;

// Where a line edit starts its text, inside its frame and margin: measured
// on the window, to a pixel.
constexpr int BoxTextInset = 4;

// The buttons and strips are placed from their designed rectangles, and
// land within a pixel or two of where the window shows them.
enum class TPlace {
    Centred,  // in a designed rectangle, as a button centres its caption
    InBox,    // at the left of a designed rectangle, as a box starts its text
    Baseline, // from At.X, At.Y, a base line given by hand
};

struct TText {
    const TFace* Face;
    int Pixels;
    bool Bold, Italic;
    TPlace Place;
    // Centred and InBox: a rectangle of the real window's client area, below
    // its menu bar. Baseline: X and Y alone, in this window's pixels.
    TDesignedRect At;
    QString Text;
};

// A caption as the control shows it: without the "&" that marks its
// accelerator ("&&" shows one).
QString Painted(const char16_t* caption)
{
    QString painted;
    for (const char16_t* c = caption; *c; ++c) {
        if (*c == u'&' && !*++c)
            break; // a "&" with no letter after it
        painted += QChar(*c);
    }
    return painted;
}

// A control's rectangle in the client area, from the designed rectangles of
// its parents, outermost first, and its own.
constexpr TDesignedRect InClient(const TDesignedRect& r) { return r; }
template <class... TRects>
constexpr TDesignedRect InClient(const TDesignedRect& parent, const TRects&... rest)
{
    return Within(parent, InClient(rest...));
}

TText Button(const TDesignedRect& at, const char16_t* caption)
{
    return {&FaceGothic, 13, true, false, TPlace::Centred, at, Painted(caption)};
}

TText Measured(const TFace& face, int pixels, bool bold, bool italic, int x, int y, const QString& text)
{
    return {&face, pixels, bold, italic, TPlace::Baseline, {x, y, 0, 0}, text};
}

// Menu titles, button captions, expression strips, matrix boxes, the formula.
std::vector<TText> FirstPaintTexts()
{
    using namespace Designed;
    // Both strips start at the identity's expression.
    const QString identity = QString::fromStdString(TTransMat{}.Expr);
    // The identity's entries in the read-outs' number format (util/NumberText.h):
    // start-up shows them in place of the designed start texts.
    const QString one = u" 1.000"_s, zero = u" 0.000"_s;
    const auto formula = [](int x, int y, const char16_t* text) {
        return Measured(FacePMincho, 53, false, false, x, y, QString::fromUtf16(text));
    };
    const auto letter = [](int x, int y, const QString& text) {
        return Measured(FaceBookman, 24, false, true, x, y, text);
    };
    // The menu bar lays out its titles, and the formula's pieces (matrix
    // boxes included) are docked one after another and centred by their ink
    // at start-up: only the program's layout code knows those places, so
    // their base lines are given by hand, near where the window shows them.
    std::vector<TText> texts = {
        Measured(FacePGothic, 15, false, false, 4, 16, Painted(Caption::MenuHenkan)),
        Measured(FacePGothic, 15, false, false, 90, 16, Painted(Caption::MenuDraw)),
        Button(InClient(PanelMain, PanelHenkan, ButtonIdentity), Caption::ButtonIdentity),
    };
    for (TMode mode : ButtonOrder)
        texts.push_back(
            Button(InClient(PanelMain, PanelHenkan, WindowMode(mode).ButtonRect), WindowMode(mode).ButtonCaption));
    const std::vector<TText> rest = {
        Button(InClient(PanelMain, PanelShiki, PanelHenkan1, ButtonHenkan1), Caption::ButtonHenkan1),
        Button(InClient(PanelMain, PanelShiki, PanelHenkan1, ButtonHouji1), Caption::ButtonHouji1),
        Button(InClient(PanelMain, PanelShiki, PanelHenkan2, ButtonHenkan2), Caption::ButtonHenkan2),
        Button(InClient(PanelMain, PanelShiki, PanelHenkan2, ButtonHyouji2), Caption::ButtonHyouji2),
        Button(InClient(PanelMain, PanelClose, ButtonClear), Caption::ButtonClear),
        Button(InClient(PanelMain, PanelClose, ButtonClose), Caption::ButtonClose),
        {&FacePGothic, 16, false, false, TPlace::InBox, InClient(PanelMain, PanelShiki, PanelHenkan1, EditHenkan1),
         identity},
        {&FacePGothic, 16, false, false, TPlace::InBox, InClient(PanelMain, PanelShiki, PanelHenkan2, EditHenkan2),
         identity},
        Measured(FaceGothic, 16, true, false, 410, 352, one),
        Measured(FaceGothic, 16, true, false, 485, 352, zero),
        Measured(FaceGothic, 16, true, false, 410, 383, zero),
        Measured(FaceGothic, 16, true, false, 485, 383, one),
        Measured(FaceGothic, 16, true, false, 620, 349, zero),
        Measured(FaceGothic, 16, true, false, 620, 381, zero),
        // The letters' second lines are the ones start-up adds.
        formula(225, 385, Caption::Label1),
        letter(245, 355, QString::fromUtf16(Caption::LabelPDash)),
        letter(245, 380, u"y'"_s),
        formula(275, 385, Caption::Label2),
        formula(475, 385, Caption::Label3),
        letter(507, 355, QString::fromUtf16(Caption::LabelP)),
        letter(507, 380, u"y"_s),
        formula(527, 385, Caption::Label4),
        formula(652, 385, Caption::Label5),
    };
    texts.insert(texts.end(), rest.begin(), rest.end());
    return texts;
}

class TTexts : public QWidget {
public:
    // Each text measured before the window is shown, as a control's size
    // hint measures its caption: the faces are loaded before the first paint
    // here as in the program, so that first paint compares like with like.
    TTexts() : Texts(FirstPaintTexts())
    {
        for (const TText& t : Texts) {
            QFont f(t.Face->Family);
            f.setPixelSize(t.Pixels);
            f.setBold(t.Bold);
            f.setItalic(t.Italic);
            const QFontMetrics metrics(f);
            const int advance = metrics.horizontalAdvance(t.Text);
            const TDesignedRect& r = t.At;
            const int middle = MenuBarHeight + r.Y + (r.Height + metrics.ascent() - metrics.descent()) / 2;
            if (t.Place == TPlace::Centred)
                BaseLines.emplace_back(r.X + (r.Width - advance) / 2, middle);
            else if (t.Place == TPlace::InBox)
                BaseLines.emplace_back(r.X + BoxTextInset, middle);
            else
                BaseLines.emplace_back(r.X, r.Y);
            Fonts.push_back(f);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (std::size_t i = 0; i < Texts.size(); ++i) {
            p.setFont(Fonts[i]);
            p.drawText(BaseLines[i], Texts[i].Text);
        }
    }

private:
    std::vector<TText> Texts;
    std::vector<QFont> Fonts;
    std::vector<QPoint> BaseLines;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QString::fromUtf16(Caption::FormAffine));
    window.setCentralWidget(new TTexts);
    window.resize(DesignedClientWidth, DesignedClientHeight + MenuBarHeight);
    window.move(DesignedLeft, DesignedTop);
    window.showMaximized();
    return app.exec();
}
