// The window and the dialog as assistive technology sees them through Qt:
// the controls' roles, names and descriptions, the planes' words after
// strokes, clearing and changes of the composites, the events that tell a
// screen reader the matrix changed, and the dialog's explanation and prompt
// in reading order. AT-SPI itself is tests/e2e/tst_atspi.
#include "forms/Announcer.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/ImageView.h"
#include "forms/InquireModes.h"
#include "forms/Panel.h"
#include "forms/PromptPanel.h"
#include "forms/WindowModes.h"
#include "tests/forms/ModalAnswerer.h"
#include "tests/forms/WindowFixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <QTextEdit>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <functional>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

TFormAffine& F() { return *FormAffine; }

QAccessibleInterface* A(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
QString Description(QObject* o) { return A(o)->text(QAccessible::Description); }

void Stroke(const QList<QPoint>& points)
{
    QTest::mousePress(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, points.first());
    for (const QPoint& p : points.mid(1))
        QTest::mouseMove(F().ViewMoto, p);
    QTest::mouseRelease(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, points.last());
}

// One step of a lesson, by a word: what a student does.
void Do(const QString& step)
{
    if (step == u"line") {
        F().MenuLine->trigger();
        Stroke({{140, 100}, {170, 100}, {200, 110}});
    } else if (step == u"curve") {
        F().MenuCurve->trigger();
        Stroke({{140, 100}, {150, 90}, {165, 95}, {180, 120}});
    } else if (step == u"circle") {
        F().MenuEn->trigger();
        Stroke({{120, 140}, {150, 140}, {180, 140}});
    } else if (step == u"dark") {
        F().MenuGreen->trigger();
    } else if (step == u"clear") {
        F().ButtonClear->click();
    } else if (step == u"push") {
        Push(F().ButtonEnlarge, {u"2"_s});
    } else if (step == u"hide1") {
        F().ButtonHouji1->click();
    } else if (step == u"hide2") {
        F().ButtonHyouji2->click();
    } else if (step == u"select2") {
        F().ButtonHenkan2->click();
    } else {
        QFAIL(qPrintable(u"no step called "_s + step));
    }
}

// The events Qt hands to the platform, while a test records them.
struct TRecorded {
    QAccessible::Event Type;
    QObject* Object;
};
QList<TRecorded>* Recording = nullptr;

void Record(QAccessibleEvent* event)
{
    if (Recording)
        Recording->append({event->type(), event->object()});
}

int Count(const QList<TRecorded>& events, QAccessible::Event type, QObject* object)
{
    return std::count_if(events.begin(), events.end(),
                         [&](const TRecorded& e) { return e.Type == type && e.Object == object; });
}

// The platform's side of accessibility, which a screen reader's bridge
// turns on; the offscreen platform has the plain one.
QPlatformAccessibility* Platform() { return QGuiApplicationPrivate::platformIntegration()->accessibility(); }

// Accessibility on, as when a screen reader comes up, and what assistive
// technology would be told recorded, nothing sent anywhere else.
class TRecording {
public:
    TRecording()
    {
        Recording = &Events;
        Previous = QAccessible::installUpdateHandler(Record);
        if (QPlatformAccessibility* p = Platform())
            p->setActive(true);
        else
            QTest::qFail("the platform has no accessibility to turn on", __FILE__, __LINE__);
    }
    ~TRecording()
    {
        if (QPlatformAccessibility* p = Platform())
            p->setActive(false);
        QAccessible::installUpdateHandler(Previous);
        Recording = nullptr;
    }
    QList<TRecorded> Events;

private:
    QAccessible::UpdateHandler Previous = nullptr;
};

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(TWindowFixture::Start()); }
    void cleanup() { TWindowFixture::Stop(); }

    void controls_data();
    void controls();
    void everyControlNamed();
    void planes_data();
    void planes();
    void readOutsFollowTheWork();
    void strokeToldOnceAtItsEnd();
    void dialogReadsInOrder_data();
    void dialogReadsInOrder();
    void textRunsCoverTheText();
    void menuTitlesWithoutTheirPlacing();
    void matrixSaidAfterEachChange();
    void formulaReachedByTabOnlyWithAScreenReader();
    void screenReaderKeysNeverQuit();
    void lateAltLeavesTheMenuBarAlone();
};

void TestAccessibility::controls_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    const auto row = [](const char* object, QAccessible::Role role, const QString& name, const QString& description) {
        QTest::newRow(object) << QString::fromLatin1(object) << int(role) << name << description;
    };
    row("EditA11", QAccessible::EditableText, u"a11"_s, u"行列の1行1列"_s);
    row("EditA12", QAccessible::EditableText, u"a12"_s, u"行列の1行2列"_s);
    row("EditA13", QAccessible::EditableText, u"a13"_s, u"平行移動の x 成分"_s);
    row("EditA21", QAccessible::EditableText, u"a21"_s, u"行列の2行1列"_s);
    row("EditA22", QAccessible::EditableText, u"a22"_s, u"行列の2行2列"_s);
    row("EditA23", QAccessible::EditableText, u"a23"_s, u"平行移動の y 成分"_s);
    row("EditHenkan1", QAccessible::EditableText, u"合成変換１の式"_s,
        u"現在の合成変換。右の座標平面に赤で表示中。式は右から左の順に変換します。"_s);
    row("EditHenkan2", QAccessible::EditableText, u"合成変換２の式"_s,
        u"現在の合成変換ではありません。右の座標平面に青で表示中。式は右から左の順に変換します。"_s);
    row("ButtonHouji1", QAccessible::Button, u"合成変換１の表示切替"_s, u"今は表示中。押すと合成変換１を隠します。"_s);
    row("ButtonHyouji2", QAccessible::Button, u"合成変換２の表示切替"_s, u"今は表示中。押すと合成変換２を隠します。"_s);
    // Captions read as they are, less the accelerator's mark.
    row("ButtonIdentity", QAccessible::Button, u"最初に戻す I"_s, u"変換しない状態に戻す"_s);
    row("ButtonRotate", QAccessible::Button, u"回転移動 R"_s, u"回転の角を指定する"_s);
    row("ButtonBack", QAccessible::Button, u"１つ戻す B"_s, u"現在の合成変換を１つ前に戻す"_s);
    row("ButtonHenkan2", QAccessible::Button, u"合成変換２"_s, u"合成変換２を現在の合成変換にする"_s);
    row("ButtonClear", QAccessible::Button, u"消去　C"_s, u"描いた図形を消去する"_s);
    row("PanelShiki1", QAccessible::Grouping, u"変換の式"_s,
        u"合成変換１の行列。x' ＝ 1.000 x ＋ 0.000 y ＋ 0.000、y' ＝ 0.000 x ＋ 1.000 y ＋ 0.000。"_s);
    row("PanelMatrix", QAccessible::Grouping, u"行列"_s, QString());
    row("PanelHenkan2", QAccessible::Grouping, u"合成変換２"_s, QString());
    row("MenuHenkan", QAccessible::PopupMenu, u"変換"_s, QString());
    row("MenuColor", QAccessible::PopupMenu, u"色"_s, QString());
    row("ImageMoto", QAccessible::Canvas, u"左の座標平面"_s,
        u"図形を描く平面。x 軸は -2 から 2、y 軸は -2 から 2 まで。単位ベクトル 2 本（x 方向は明緑、y 方向は暗緑）。"
        u"描いた線はありません。"_s);
    row("ImageSaki", QAccessible::Graphic, u"右の座標平面"_s,
        u"左の図形を変換して描く平面。x 軸は -2 から 2、y 軸は -2 から 2 まで。合成変換２（青）の上に、現在の合成変換１"
        u"（赤）を表示。合成変換２は I。合成変換１は I。"
        u"合成変換２では、原点は (0, 0)、点 (1, 0) は (1, 0)、点 (0, 1) は (0, 1) に移る。"
        u"合成変換１では、原点は (0, 0)、点 (1, 0) は (1, 0)、点 (0, 1) は (0, 1) に移る。"
        u"単位ベクトル 2 本を変換したもの。変換する線はありません。"_s);
}

void TestAccessibility::controls()
{
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    // The strips and the formula follow the work only while assistive
    // technology is active: as when a screen reader comes up.
    TRecording active;
    auto* w = F().findChild<QWidget*>(object);
    QVERIFY(w);
    QAccessibleInterface* a = A(w);
    QVERIFY(a && a->isValid());
    QCOMPARE(int(a->role()), role);
    QCOMPARE(a->text(QAccessible::Name), name);
    QCOMPARE(a->text(QAccessible::Description), description);
}

void TestAccessibility::everyControlNamed()
{
    // Everything a screen reader stops at, in the window and in the dialog
    // while it shows each mode, has a name to say.
    QStringList unnamed;
    const std::function<void(QAccessibleInterface*, const QString&)> walk = [&](QAccessibleInterface* a,
                                                                                const QString& where) {
        if (!a || a->state().invisible)
            return;
        static const QList<QAccessible::Role> named = {
            QAccessible::Button, QAccessible::EditableText, QAccessible::Grouping, QAccessible::Graphic,
            QAccessible::Canvas, QAccessible::StaticText,   QAccessible::MenuItem, QAccessible::Dialog};
        if (named.contains(a->role()) && a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << where + u"/"_s + (a->object() ? a->object()->objectName() : u"?"_s);
        for (int i = 0; i < a->childCount(); ++i)
            walk(a->child(i), where);
    };
    walk(A(&F()), u"window"_s);
    for (const TModeInfo& m : ElementaryModes)
        Answered([b = F().ModeButton(m.Mode)] { b->click(); }, {[&, b = F().ModeButton(m.Mode)](QWidget* d) {
                     walk(A(d), b->objectName());
                     static_cast<QDialog*>(d)->reject();
                 }});
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
}

void TestAccessibility::planes_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("moto"); // a part of each plane's description
    QTest::addColumn<QString>("saki");

    QTest::newRow("line") << QStringList{u"line"_s} << u"描いた線 1 本（直線 1 本）、色は明緑 1 本。"_s
                          << u"変換した図形は、描いた線 1 本（直線 1 本）、色は明るい色 1 本。"_s;
    QTest::newRow("dark curve") << QStringList{u"dark"_s, u"curve"_s}
                                << u"描いた線 1 本（曲線 1 本）、色は暗緑 1 本。"_s << u"色は暗い色 1 本。"_s;
    QTest::newRow("circle and line")
        << QStringList{u"circle"_s, u"dark"_s, u"line"_s}
        << u"描いた線 2 本（直線 1 本、閉じた線（円など）1 本）、色は明緑 1 本、暗緑 1 本。"_s
        << u"描いた線 2 本（直線 1 本、閉じた線（円など）1 本）、色は明るい色 1 本、暗い色 1 本。"_s;
    QTest::newRow("cleared") << QStringList{u"line"_s, u"curve"_s, u"clear"_s}
                             << u"単位ベクトル 2 本（x 方向は明緑、y 方向は暗緑）。描いた線はありません。"_s
                             << u"単位ベクトル 2 本を変換したもの。変換する線はありません。"_s;
    QTest::newRow("pushed") << QStringList{u"push"_s} << u"描いた線はありません。"_s
                            << u"合成変換２は I。合成変換１は E(2)←I。"_s;
    QTest::newRow("composite 1 hidden")
        << QStringList{u"hide1"_s} << u"描いた線はありません。"_s
        << u"合成変換２（青）だけを表示、現在の合成変換１は非表示。合成変換２は I。合成変換２では、原点は (0, 0)、"
           u"点 (1, 0) は (1, 0)、点 (0, 1) は (0, 1) に移る。単位"_s;
    QTest::newRow("composite 2 current")
        << QStringList{u"push"_s, u"select2"_s} << u"描いた線はありません。"_s
        << u"合成変換１（赤）の上に、現在の合成変換２（青）を表示。合成変換１は E(2)←I。合成変換２は I。"_s;
    QTest::newRow("composite 2 current, hidden") << QStringList{u"select2"_s, u"hide2"_s} << u"描いた線はありません。"_s
                                                 << u"合成変換１（赤）だけを表示、現在の合成変換２は非表示。"_s;
    QTest::newRow("unit vectors land")
        << QStringList{u"push"_s} << u"描いた線はありません。"_s
        << u"合成変換１では、原点は (0, 0)、点 (1, 0) は (2, 0)、点 (0, 1) は (0, 2) に移る。単位"_s;
    QTest::newRow("figure leaves the plane")
        << QStringList{u"line"_s, u"push"_s, u"push"_s} << u"直線 1 本"_s
        << u"点 (0, 1) は (0, 4) に移る。変換した図形の一部が右の座標平面の外に出ている。"_s;
    QTest::newRow("both hidden") << QStringList{u"line"_s, u"hide1"_s, u"hide2"_s} << u"直線 1 本"_s
                                 << u"まで。合成変換はどちらも非表示で、軸だけ。現在は合成変換１。"_s;
}

void TestAccessibility::planes()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, moto);
    QFETCH(QString, saki);
    for (const QString& step : steps)
        Do(step);
    QVERIFY2(Description(F().ViewMoto).contains(moto), qPrintable(Description(F().ViewMoto)));
    QVERIFY2(Description(F().ViewSaki).contains(saki), qPrintable(Description(F().ViewSaki)));
    // Hidden composites draw nothing, so nothing is said of the figure on them.
    if (steps.contains(u"hide1"_s) && steps.contains(u"hide2"_s))
        QVERIFY(!Description(F().ViewSaki).contains(u"線"_s));
}

void TestAccessibility::readOutsFollowTheWork()
{
    TRecording told;
    told.Events.clear();
    Do(u"push"_s);
    // The boxes that changed say so as text; the formula says the whole new
    // matrix in one description; the right plane its new words.
    QCOMPARE(Count(told.Events, QAccessible::TextUpdated, F().EditA11), 1);
    // One that stays as it was says nothing.
    QCOMPARE(Count(told.Events, QAccessible::TextUpdated, F().EditA12), 0);
    QCOMPARE(Count(told.Events, QAccessible::TextCaretMoved, F().EditA12), 0);
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().PanelShiki1), 1);
    QVERIFY2(Description(F().PanelShiki1).contains(u"x' ＝ 2.000 x ＋ 0.000 y ＋ 0.000、y' ＝ 0.000 x ＋ 2.000 y"_s),
             qPrintable(Description(F().PanelShiki1)));
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().ViewSaki), 1);
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().ViewMoto), 0);
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().EditHenkan1), 0);

    told.Events.clear();
    Do(u"select2"_s);
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().EditHenkan1), 1);
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().EditHenkan2), 1);
    QVERIFY(Description(F().EditHenkan1).startsWith(u"現在の合成変換ではありません。"_s));
    QVERIFY(Description(F().EditHenkan2).startsWith(u"現在の合成変換。"_s));
    QVERIFY(Description(F().PanelShiki1).startsWith(u"合成変換２の行列。x' ＝ 1.000 x"_s));
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().ViewSaki), 1);

    told.Events.clear();
    Do(u"hide2"_s);
    QVERIFY(Description(F().EditHenkan2).contains(u"非表示。"_s));
    QCOMPARE(Description(F().ButtonHyouji2), u"今は非表示。押すと合成変換２を最初から順に表示します。"_s);
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().ButtonHyouji2), 1);

    // A command that changes nothing tells nothing.
    told.Events.clear();
    Do(u"select2"_s);
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().ViewSaki), 0);
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().PanelShiki1), 0);
}

void TestAccessibility::strokeToldOnceAtItsEnd()
{
    TRecording told;
    F().MenuCurve->trigger();
    told.Events.clear();
    QTest::mousePress(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    for (int x = 101; x < 160; x += 3)
        QTest::mouseMove(F().ViewMoto, QPoint(x, 100 + x % 7));
    // Every move stored a point; none made the planes' words again.
    QVERIFY(F().State().Drawing);
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().ViewMoto), 0);
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().ViewSaki), 0);
    QTest::mouseRelease(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(160, 100));
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().ViewMoto), 1);
    QCOMPARE(Count(told.Events, QAccessible::DescriptionChanged, F().ViewSaki), 1);
    QVERIFY(Description(F().ViewMoto).contains(u"曲線 1 本"_s));
}

void TestAccessibility::dialogReadsInOrder_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("memoName");
    QTest::addColumn<QString>("ask");
    QTest::addColumn<QStringList>("fields"); // name: description, of the fields shown

    // Every mode the dialog asks for, as its row says: the memo named after
    // the explanation's title, the prompt told by its question, each field
    // by its label and what the value is.
    for (const TModeInfo& m : ElementaryModes) {
        const TInquireMode* row = InquireMode(m.Mode);
        QVERIFY2(row, qPrintable(u"mode %1 (%2) has no row in the dialog's table"_s.arg(m.Mode).arg(QChar(m.Letter))));
        QStringList fields;
        for (int i = 0; i < m.ValueCount; ++i)
            fields << row->Fields[i].Name + u": "_s + row->Fields[i].Description;
        QTest::addRow("mode %d %c", int(m.Mode), m.Letter)
            << QString::fromUtf16(WindowMode(m.Mode).ButtonName) << row->MemoName
            << row->Explanation.value(ExplanationTitleLine).trimmed() + u"の説明"_s
            << row->Explanation.value(ExplanationAskLine).trimmed() << fields;
    }
}

void TestAccessibility::dialogReadsInOrder()
{
    QFETCH(QString, button);
    QFETCH(QString, memo);
    QFETCH(QString, memoName);
    QFETCH(QString, ask);
    QFETCH(QStringList, fields);
    // Read the dialog the second time it opens in a mode after another:
    // names that follow the mode must not keep the last one's.
    Answered([] { F().ButtonMatrix->click(); });
    auto* b = F().findChild<QPushButton*>(button);
    QVERIFY(b);

    // What a screen reader reaches, in order: the shown children, depth first.
    QStringList read;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
        if (!a || a->state().invisible)
            return;
        const QString name = a->text(QAccessible::Name);
        if (!name.isEmpty() && a->role() != QAccessible::Dialog) {
            const QString description = a->text(QAccessible::Description);
            read << (description.isEmpty() ? name : name + u": "_s + description);
        }
        for (int i = 0; i < a->childCount(); ++i)
            walk(a->child(i));
    };
    QString memoDescription, dialogDescription;
    Answered([b] { b->click(); }, {[&](QWidget* d) {
                 walk(A(d));
                 memoDescription = Description(d->findChild<QTextEdit*>(memo));
                 dialogDescription = Description(d);
                 static_cast<QDialog*>(d)->reject();
             }});

    // The explanation first, then the prompt and its fields, then the buttons.
    QStringList expected{memoName + u": "_s + memoDescription, u"入力"_s, u"値の入力欄: "_s + ask};
    expected << fields << u"決定: 入力した値で変換する"_s << u"取り消し: 何も変えずに閉じる"_s;
    QCOMPARE(read, expected);
    // The explanation's matrix in words, not as the brackets' box characters.
    QVERIFY2(memoDescription.startsWith(memo == u"MemoTranslate" ? u"ベクトル"_s : u"行列は、1 行目 "_s),
             qPrintable(memoDescription));
    QVERIFY(!memoDescription.contains(u"│"_s));
    // Orca reads the dialog's description after its title: the explanation
    // is told there, before the question.
    QVERIFY2(dialogDescription.contains(memoDescription), qPrintable(dialogDescription));
    QVERIFY(dialogDescription.endsWith(ask));
}

void TestAccessibility::textRunsCoverTheText()
{
    // Orca reads a box run by run: a run of no length loses the last character.
    Do(u"push"_s);
    F().Inquire->Edit1->setText(u"30"_s);
    for (QLineEdit* box : {F().EditA11, F().EditA23, F().EditHenkan1, F().Inquire->Edit1}) {
        QAccessibleTextInterface* text = A(box)->textInterface();
        QVERIFY2(text, qPrintable(box->objectName()));
        QCOMPARE(text->text(0, text->characterCount()), box->text());
        for (int offset = 0; offset < text->characterCount(); ++offset) {
            int start = -1, end = -1;
            text->attributes(offset, &start, &end);
            QVERIFY2(start == 0 && end == box->text().size(),
                     qPrintable(u"%1 at %2: %3..%4"_s.arg(box->objectName()).arg(offset).arg(start).arg(end)));
        }
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), box->text());
        QCOMPARE(text->textAtOffset(text->characterCount() - 1, QAccessible::CharBoundary, &start, &end),
                 box->text().right(1));
    }
    QVERIFY(A(F().Inquire->Edit1)->editableTextInterface());
    QVERIFY(!A(F().EditA11)->editableTextInterface());
}

void TestAccessibility::menuTitlesWithoutTheirPlacing()
{
    QAccessibleInterface* bar = A(F().menuBar());
    QVERIFY(bar && bar->childCount() >= 2);
    QCOMPARE(bar->child(0)->text(QAccessible::Name), u"変換"_s);
    QCOMPARE(bar->child(1)->text(QAccessible::Name), u"図形"_s);
    QCOMPARE(bar->child(0)->child(0)->object(), F().MenuHenkan);
    QCOMPARE(bar->indexOfChild(bar->child(1)), 1);
    QCOMPARE(A(F().MenuDraw)->parent()->text(QAccessible::Name), u"図形"_s);
    // The bar draws the titles as designed.
    QCOMPARE(F().MenuHenkan->menuAction()->text(), u"　　変換　  &"_s);
}

void TestAccessibility::matrixSaidAfterEachChange()
{
    TRecording told;
    auto* announcer = F().findChild<QWidget*>(u"Announcer"_s);
    QVERIFY(announcer);
    QCOMPARE(A(announcer)->role(), QAccessible::Notification);
    const auto said = [&](const QString& sentence) {
        const bool shown = QTest::qWaitFor(
            [&] { return Count(told.Events, QAccessible::ObjectShow, announcer) == 1 && announcer->isVisible(); },
            5000);
        return shown && A(announcer)->text(QAccessible::Name) == sentence;
    };
    const QString doubled =
        u"合成変換１の行列。x' ＝ 2.000 x ＋ 0.000 y ＋ 0.000、y' ＝ 0.000 x ＋ 2.000 y ＋ 0.000。"_s;
    const QString identity =
        u"合成変換１の行列。x' ＝ 1.000 x ＋ 0.000 y ＋ 0.000、y' ＝ 0.000 x ＋ 1.000 y ＋ 0.000。"_s;
    QWidget* focus = QApplication::focusWidget();
    told.Events.clear();
    Do(u"push"_s);
    // Said once the window is active again, as a window manager makes it
    // when the dialog closes.
    QVERIFY(!announcer->isVisible());
    F().activateWindow();
    QVERIFY(said(doubled));
    QCOMPARE(QApplication::focusWidget(), focus);
    told.Events.clear();
    F().ButtonBack->click();
    QVERIFY(said(identity));
    told.Events.clear();
    QTest::keyClick(&F(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(said(doubled));
    told.Events.clear();
    F().ButtonHenkan2->click();
    QVERIFY(said(u"合成変換２の行列。x' ＝ 1.000 x ＋ 0.000 y ＋ 0.000、y' ＝ 0.000 x ＋ 1.000 y ＋ 0.000。"_s));
    // What changes no matrix says nothing.
    Do(u"line"_s);
    Do(u"hide1"_s);
    QVERIFY(!static_cast<TAnnouncer*>(announcer)->Waiting());
}

void TestAccessibility::formulaReachedByTabOnlyWithAScreenReader()
{
    // The designed order: from the strip's 表示切替 straight to the next strip.
    const auto next = [] {
        F().ButtonHouji1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    QCOMPARE(F().PanelShiki1->focusPolicy(), Qt::NoFocus);
    QWidget* designed = next();
    QVERIFY(designed != F().PanelShiki1);
    {
        TRecording active;
        QCOMPARE(next(), F().PanelShiki1);
        QTest::keyClick(F().PanelShiki1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), designed);
    }
    QCOMPARE(next(), designed);
}

void TestAccessibility::screenReaderKeysNeverQuit()
{
    // The keypad's Enter is Orca's: one that the bridge lets through late
    // must not press 終了. Return still does.
    TRecording active;
    F().ButtonClose->setFocus(Qt::TabFocusReason);
    QTest::keyClick(F().ButtonClose, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(F().ButtonClose, Qt::Key_Minus, Qt::KeypadModifier);
    QVERIFY(F().isVisible());
    int quits = 0;
    connect(F().ButtonClose, &QPushButton::clicked, &F(), [&] { ++quits; });
    QTest::keyClick(F().ButtonClose, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(quits, 0);
    QTest::keyClick(F().ButtonClose, Qt::Key_Return);
    QCOMPARE(quits, 1);
}

namespace {

// Alt pressed and released as a screen reader's bridge delivers it: its
// shortcut-override at once, with the X server's time, the key itself
// later, as a posted copy with no time.
void BridgedAlt(quint64 at, const std::function<void()>& between)
{
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    override.setTimestamp(at);
    QWidget* focus = QApplication::focusWidget();
    QApplication::sendEvent(focus ? static_cast<QObject*>(focus) : F().windowHandle(), &override);
    between();
    QWindow* window = F().windowHandle();
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier));
    QCoreApplication::processEvents();
}

} // namespace

void TestAccessibility::lateAltLeavesTheMenuBarAlone()
{
    TRecording active;
    Do(u"push"_s);
    QCOMPARE(F().EditHenkan1->text(), u"E(2)←I"_s);
    F().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&F()));
    F().ButtonIdentity->setFocus(Qt::TabFocusReason);
    bool barFocused = false;
    QMenuBar* bar = F().menuBar();
    QObject watching;
    connect(qApp, &QApplication::focusChanged, &watching, [&](QWidget*, QWidget* now) { barFocused |= now == bar; });

    // Alt+B: the letter clicks 1つ戻す; the Alt that follows it is not Alt
    // pressed alone, and the focus stays where it was.
    BridgedAlt(1000, [] { QTest::keyClick(&F(), Qt::Key_B, Qt::AltModifier); });
    QTRY_COMPARE(F().EditHenkan1->text(), u"I"_s);
    QVERIFY(!barFocused);
    QCOMPARE(QApplication::focusWidget(), F().ButtonIdentity);

    // Alt+F opens ファイル, and its late Alt leaves it open.
    QMenu* file = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == u"ファイル(&F)"_s)
            file = a->menu();
    QVERIFY(file);
    BridgedAlt(2000, [] { QTest::keyClick(&F(), Qt::Key_F, Qt::AltModifier); });
    QTRY_VERIFY(file->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(file->isVisible());
    file->close();
    QTRY_VERIFY(!file->isVisible());
    F().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&F()));
    F().ButtonIdentity->setFocus(Qt::TabFocusReason);

    // Alt alone still enters the menu bar.
    barFocused = false;
    BridgedAlt(3000, [] {});
    QVERIFY(barFocused);
    QTest::keyClick(bar, Qt::Key_Escape);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
