// The fair yardstick for start-up: a main window that paints the texts the
// program's window shows at its first paint, each in the same face at the
// designed size and style, and does nothing else (no controls, no model, no
// dialog, no translations). Whatever affinep takes beyond it is the cost of its
// own widgets and logic, not of the fonts any window with this text must load.
// It is shown like the real window (resized, moved, then maximised).
#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QPainter>

#include <iterator>
#include <vector>

namespace {

struct TText {
    const char16_t* Face;
    int Pixels;
    bool Bold, Italic;
    int X, Y; // base line, client pixels
    const char16_t* Text;
};

// Menu titles, button captions, expression strips, matrix boxes, the formula.
const TText Texts[] = {
    {u"IPAPGothic", 15, false, false, 4, 16, u"　　変換　  "},
    {u"IPAPGothic", 15, false, false, 90, 16, u"　　図形 "},
    {u"IPAGothic", 13, true, false, 40, 320, u"最初に戻す I"},
    {u"IPAGothic", 13, true, false, 20, 352, u"拡大縮小 E"},
    {u"IPAGothic", 13, true, false, 116, 350, u"平行移動 T"},
    {u"IPAGothic", 13, true, false, 21, 384, u"回転移動 R"},
    {u"IPAGothic", 13, true, false, 114, 383, u" 対称移動 S"},
    {u"IPAGothic", 13, true, false, 19, 416, u"任意行列 A"},
    {u"IPAGothic", 13, true, false, 117, 414, u"１つ戻す B"},
    {u"IPAGothic", 13, true, false, 224, 315, u"合成変換１"},
    {u"IPAGothic", 13, true, false, 606, 315, u"表示切替"},
    {u"IPAGothic", 13, true, false, 224, 414, u"合成変換２"},
    {u"IPAGothic", 13, true, false, 609, 414, u"表示切替"},
    {u"IPAGothic", 13, true, false, 713, 335, u"消去　C"},
    {u"IPAGothic", 13, true, false, 713, 406, u"終了 X"},
    {u"IPAPGothic", 16, false, false, 330, 315, u"I"},
    {u"IPAPGothic", 16, false, false, 330, 412, u"I"},
    {u"IPAGothic", 16, true, false, 410, 352, u" 1.000"},
    {u"IPAGothic", 16, true, false, 485, 352, u" 0.000"},
    {u"IPAGothic", 16, true, false, 410, 383, u" 0.000"},
    {u"IPAGothic", 16, true, false, 485, 383, u" 1.000"},
    {u"IPAGothic", 16, true, false, 620, 349, u" 0.000"},
    {u"IPAGothic", 16, true, false, 620, 381, u" 0.000"},
    {u"IPAPMincho", 53, false, false, 225, 385, u"("},
    {u"URW Bookman", 24, false, true, 245, 355, u"x'"},
    {u"URW Bookman", 24, false, true, 245, 380, u"y'"},
    {u"IPAPMincho", 53, false, false, 275, 385, u")=("},
    {u"IPAPMincho", 53, false, false, 475, 385, u")("},
    {u"URW Bookman", 24, false, true, 507, 355, u"x"},
    {u"URW Bookman", 24, false, true, 507, 380, u"y"},
    {u"IPAPMincho", 53, false, false, 527, 385, u")+("},
    {u"IPAPMincho", 53, false, false, 652, 385, u")"},
};

class TTexts : public QWidget {
public:
    // Each text measured before the window is shown, as a control's size
    // hint measures its caption: the faces are loaded before the first paint
    // here as in the program, so that first paint compares like with like.
    TTexts()
    {
        for (const TText& t : Texts) {
            QFont f(QString::fromUtf16(t.Face));
            f.setPixelSize(t.Pixels);
            f.setBold(t.Bold);
            f.setItalic(t.Italic);
            Fonts.push_back(f);
            QFontMetrics(f).horizontalAdvance(QString::fromUtf16(t.Text));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (std::size_t i = 0; i < std::size(Texts); ++i) {
            p.setFont(Fonts[i]);
            p.drawText(Texts[i].X, Texts[i].Y, QString::fromUtf16(Texts[i].Text));
        }
    }

private:
    std::vector<QFont> Fonts;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("一次変換プラス平行移動"));
    window.setCentralWidget(new TTexts);
    window.resize(784, 450);
    window.move(385, 183);
    window.showMaximized();
    return app.exec();
}
