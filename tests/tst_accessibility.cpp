#include "app/form1.h"
#include "ui/figuredescription.h"

#include <QAccessible>
#include <QCheckBox>
#include <QMetaEnum>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <functional>
#include <map>

namespace {

// The window tells a screen reader of the figure at most once in this many milliseconds.
constexpr int announcementInterval = 100;

// The window at its designed size, shown, read as an assistive client reads it.
struct ShownForm
{
    ShownForm()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("the window was not exposed");
        told();
    }

    // Lets the window tell what changed: within an announcement interval of the last update,
    // a change is told at the interval's end.
    void told()
    {
        QElapsedTimer limit;
        limit.start();
        while (form.accessibility().announcementPending() && limit.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (form.accessibility().announcementPending())
            qFatal("the window did not tell what changed within a second");
    }

    QAccessibleInterface *window() { return QAccessible::queryAccessibleInterface(&form); }
    QAccessibleInterface *graphic() { return window()->child(window()->childCount() - 1); }
    QPoint clientPoint(double x, double y) { return form.surface().worldToLogical(x, y).toPoint(); }
    QPoint screenPoint(double x, double y) { return form.mapToGlobal(clientPoint(x, y)); }

    void press(double x, double y)
    {
        QTest::mousePress(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, clientPoint(x, y));
    }
    void moveTo(double x, double y) { QTest::mouseMove(form.windowHandle(), clientPoint(x, y)); }
    void release(double x, double y)
    {
        QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, clientPoint(x, y));
    }
    void click(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton); }

    Form1 form;
};

using Action = std::function<void(ShownForm &)>;

const QStringList partNames{"vertex 1", "vertex 2", "vertex 3", "blue square", "green square", "red square"};

// The interfaces a test speaks of, by the names it gives them.
std::map<QString, QAccessibleInterface *> interfacesOf(ShownForm &shown)
{
    std::map<QString, QAccessibleInterface *> named{{"graphic", shown.graphic()}};
    for (int i = 0; i < partNames.size(); ++i)
        named[partNames[i]] = shown.graphic()->child(i);
    const FormControls &c = shown.form.controls();
    named["Check1"] = QAccessible::queryAccessibleInterface(c.Check1);
    named["Check2"] = QAccessible::queryAccessibleInterface(c.Check2);
    named["Check3"] = QAccessible::queryAccessibleInterface(c.Check3);
    return named;
}

QString eventName(QAccessible::Event type)
{
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Event>().valueToKey(type));
}

// Records, while it lives, every event of the figure's interfaces and the changes of the
// check boxes' words, as "name: event"; Qt's own events of the boxes are not the figure's.
class EventRecorder
{
public:
    explicit EventRecorder(ShownForm &shown) : m_named(interfacesOf(shown))
    {
        s_current = this;
        m_previous = QAccessible::installUpdateHandler(record);
    }
    ~EventRecorder()
    {
        QAccessible::installUpdateHandler(m_previous);
        s_current = nullptr;
    }

    QStringList events() const { return m_events; }
    void clear() { m_events.clear(); }

private:
    static void record(QAccessibleEvent *event)
    {
        QAccessibleInterface *source = event->accessibleInterface();
        for (const auto &[name, iface] : s_current->m_named) {
            if (iface != source)
                continue;
            const bool checkBox = name.startsWith(QLatin1String("Check"));
            if (!checkBox || event->type() == QAccessible::NameChanged || event->type() == QAccessible::DescriptionChanged)
                s_current->m_events << name + QLatin1String(": ") + eventName(event->type());
        }
    }

    static EventRecorder *s_current;
    std::map<QString, QAccessibleInterface *> m_named;
    QAccessible::UpdateHandler m_previous = nullptr;
    QStringList m_events;
};

EventRecorder *EventRecorder::s_current = nullptr;

// Everything a client can read of the figure and the boxes, to compare before and after.
struct Reading
{
    QString name, description, value;
    QRect rect;
};

std::map<QString, Reading> readAll(ShownForm &shown)
{
    std::map<QString, Reading> all;
    for (const auto &[name, iface] : interfacesOf(shown)) {
        QAccessibleValueInterface *value = iface->valueInterface();
        all[name] = {iface->text(QAccessible::Name), iface->text(QAccessible::Description),
                     value ? QString::number(value->currentValue().toDouble(), 'g', 17) : QString(), iface->rect()};
    }
    return all;
}

// The events that tell exactly what differs between two readings.
QStringList differences(const std::map<QString, Reading> &before, const std::map<QString, Reading> &after)
{
    QStringList events;
    for (const auto &[name, was] : before) {
        const Reading &is = after.at(name);
        const bool checkBox = name.startsWith(QLatin1String("Check"));
        if (was.name != is.name)
            events << name + QLatin1String(": NameChanged");
        if (was.description != is.description)
            events << name + QLatin1String(": DescriptionChanged");
        if (was.value != is.value)
            events << name + QLatin1String(": ValueChanged");
        if (was.rect != is.rect && !checkBox)
            events << name + QLatin1String(": LocationChanged");
    }
    events.sort();
    return events;
}

// Qt hands events to an update handler only while a bridge to assistive technology is up,
// which the offscreen platform has none of; and only then are the boxes described.
#define requireLiveBridge()                                                                   \
    do {                                                                                      \
        if (!QAccessible::isActive())                                                         \
            QSKIP("no accessibility bridge on this platform: tests/atspi runs this on X11"); \
    } while (false)

// The words are the core's, whose texts its own tests spell out: here they must reach the
// client as they are.
ui::FigureDescription coreWords(Form1 &form)
{
    return ui::describeFigure(form.scene(), ui::descriptionInputs(form.scene(), form.surface()).checks);
}

}

Q_DECLARE_METATYPE(Action)

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowIsAFrameWithItsTitle();
    void graphicStatesTheFigure();
    void partsStandWhereTheyAreDrawn_data();
    void partsStandWhereTheyAreDrawn();
    void hitTestFindsWhatAPressPicks_data();
    void hitTestFindsWhatAPressPicks();
    void checkBoxesNameTheirSquares_data();
    void checkBoxesNameTheirSquares();
    void eventsTellWhatChanged_data();
    void eventsTellWhatChanged();
    void everyStepTellsExactlyWhatChanged();
};

void AccessibilityTest::initTestCase()
{
    // Under the AT-SPI session the bridge comes up once Qt has found the accessibility bus.
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
}

void AccessibilityTest::windowIsAFrameWithItsTitle()
{
    ShownForm shown;
    QAccessibleInterface *window = shown.window();
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("三角形の辺の上にできる正方形の面積の比較"));

    // The controls in the order they were made, the boxes first in their tab order, then the figure.
    const QList<std::pair<QAccessible::Role, QString>> children{
        {QAccessible::CheckBox, "赤の正方形"},
        {QAccessible::CheckBox, "緑の正方形"},
        {QAccessible::CheckBox, "青の正方形"},
        {QAccessible::StaticText, "面積を表示したいものにチェックを入れる"},
        {QAccessible::StaticText, "三角形の辺の上にできる正方形の面積の比較"},
        {QAccessible::Graphic, "三角形と辺の上の正方形の図"}};
    QCOMPARE(window->childCount(), children.size());
    for (int i = 0; i < children.size(); ++i) {
        QAccessibleInterface *child = window->child(i);
        QCOMPARE(child->role(), children[i].first);
        QCOMPARE(child->text(QAccessible::Name), children[i].second);
        QCOMPARE(child->parent(), window);
        QCOMPARE(window->indexOfChild(child), i);
    }
    QCOMPARE(window->parent(), QAccessible::queryAccessibleInterface(qApp));
}

void AccessibilityTest::graphicStatesTheFigure()
{
    ShownForm shown;
    QAccessibleInterface *graphic = shown.graphic();
    QCOMPARE(graphic->text(QAccessible::Name), QStringLiteral("三角形と辺の上の正方形の図"));
    QCOMPARE(graphic->text(QAccessible::Description), QString::fromStdString(coreWords(shown.form).description));
    QVERIFY(!graphic->text(QAccessible::Description).contains(QStringLiteral("面積4")));
    QCOMPARE(graphic->rect(), QRect(shown.form.mapToGlobal(QPoint(0, 0)), shown.form.size()));
    QCOMPARE(graphic->window(), shown.form.windowHandle());
    // Beside the controls, a point of the client area is the figure's.
    QCOMPARE(shown.window()->childAt(graphic->rect().right() - 1, graphic->rect().bottom() - 1), graphic);
    const QRect check1 = QAccessible::queryAccessibleInterface(shown.form.controls().Check1)->rect();
    QCOMPARE(shown.window()->childAt(check1.center().x(), check1.center().y())->role(), QAccessible::CheckBox);
}

void AccessibilityTest::partsStandWhereTheyAreDrawn_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("inside");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QVariant>("value");

    // A point well inside each part: the vertex itself, the centre of each square. A square's
    // area is its value only while its box prints it.
    QTest::addRow("vertex 1") << 0 << QPointF(-4, 3) << false << QVariant();
    QTest::addRow("vertex 2") << 1 << QPointF(-4, -2) << false << QVariant();
    QTest::addRow("vertex 3") << 2 << QPointF(3, -2) << false << QVariant();
    QTest::addRow("blue square, box clear") << 3 << QPointF(-0.5, -5.5) << false << QVariant();
    QTest::addRow("blue square, box ticked") << 3 << QPointF(-0.5, -5.5) << true << QVariant(49.0);
    QTest::addRow("green square, box ticked") << 4 << QPointF(-6.5, 0.5) << true << QVariant(25.0);
    // The value is the area the figure computes, one unit in the last place above 74.
    QTest::addRow("red square, box clear") << 5 << QPointF(2, 4) << false << QVariant();
    QTest::addRow("red square, box ticked") << 5 << QPointF(2, 4) << true << QVariant(74.00000000000001);
}

void AccessibilityTest::partsStandWhereTheyAreDrawn()
{
    QFETCH(int, index);
    QFETCH(QPointF, inside);
    QFETCH(bool, ticked);
    QFETCH(QVariant, value);

    ShownForm shown;
    if (ticked) {
        const FormControls &c = shown.form.controls();
        for (QCheckBox *box : {c.Check1, c.Check2, c.Check3})
            shown.click(box);
        shown.told();
    }
    QAccessibleInterface *graphic = shown.graphic();
    QCOMPARE(graphic->childCount(), 6);
    QAccessibleInterface *part = graphic->child(index);
    QCOMPARE(part->role(), QAccessible::Graphic);
    const ui::FigureDescription words = coreWords(shown.form);
    QCOMPARE(part->text(QAccessible::Name),
             QString::fromStdString(index < 3 ? words.vertices[std::size_t(index)] : words.squares[std::size_t(index - 3)]));
    QCOMPARE(part->parent(), graphic);
    QCOMPARE(graphic->indexOfChild(part), index);
    QCOMPARE(part->childCount(), 0);
    QVERIFY(!part->state().offscreen);

    const QPoint point = shown.screenPoint(inside.x(), inside.y());
    QVERIFY2(part->rect().contains(point), qPrintable(QStringLiteral("%1,%2 outside").arg(point.x()).arg(point.y())));
    QVERIFY(graphic->rect().contains(part->rect()));
    // Where a pointer rests on the part, a screen reader's mouse review finds it.
    QCOMPARE(graphic->childAt(point.x(), point.y()), part);

    QAccessibleValueInterface *area = part->valueInterface();
    QCOMPARE(area != nullptr, value.isValid());
    if (area)
        QCOMPARE(QByteArray::number(area->currentValue().toDouble(), 'g', 17),
                 QByteArray::number(value.toDouble(), 'g', 17));
}

void AccessibilityTest::hitTestFindsWhatAPressPicks_data()
{
    QTest::addColumn<int>("pixelsRight");
    QTest::addColumn<bool>("picked");

    // 960 pixels across give 32 pixels to the unit, so that a pixel lies one unit right of
    // vertex 1 at (-4, 3), to within a unit in the last place of its height.
    QTest::addRow("0.9 units") << 29 << true;
    QTest::addRow("1 unit") << 32 << false;
    QTest::addRow("1.1 units") << 35 << false;
}

void AccessibilityTest::hitTestFindsWhatAPressPicks()
{
    QFETCH(int, pixelsRight);
    QFETCH(bool, picked);

    ShownForm shown;
    shown.form.resize(960, 630);
    QTRY_COMPARE(shown.form.width(), 960);
    const QPoint client(352 + pixelsRight, 219);
    const QPoint screen = shown.form.mapToGlobal(client);
    QAccessibleInterface *vertex1 = shown.graphic()->child(0);
    QCOMPARE(shown.graphic()->childAt(screen.x(), screen.y()) == vertex1, picked);

    QTest::mousePress(shown.form.windowHandle(), Qt::LeftButton, Qt::NoModifier, client);
    QCOMPARE(shown.form.scene().DragMode == DragModes::Dragging, picked);
    QTest::mouseRelease(shown.form.windowHandle(), Qt::LeftButton, Qt::NoModifier, client);
}

void AccessibilityTest::checkBoxesNameTheirSquares_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<Qt::CheckState>("state");

    for (const int box : {1, 2, 3}) {
        QTest::addRow("Check%d clear", box) << box << Qt::Unchecked;
        QTest::addRow("Check%d ticked", box) << box << Qt::Checked;
    }
    // A greyed box prints its area too.
    QTest::addRow("Check3 greyed") << 3 << Qt::PartiallyChecked;
}

void AccessibilityTest::checkBoxesNameTheirSquares()
{
    QFETCH(int, box);
    QFETCH(Qt::CheckState, state);
    requireLiveBridge();

    ShownForm shown;
    const FormControls &c = shown.form.controls();
    QCheckBox *check = box == 1 ? c.Check1 : box == 2 ? c.Check2 : c.Check3;
    check->setCheckState(state);
    shown.told();
    QCOMPARE(QAccessible::queryAccessibleInterface(check)->text(QAccessible::Description),
             QString::fromStdString(coreWords(shown.form).checkBoxes[std::size_t(box - 1)]));
}

void AccessibilityTest::eventsTellWhatChanged_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("events");

    const QStringList everyPlace{"vertex 1: LocationChanged",   "vertex 2: LocationChanged",
                                 "vertex 3: LocationChanged",   "blue square: LocationChanged",
                                 "green square: LocationChanged", "red square: LocationChanged",
                                 "graphic: LocationChanged"};
    const QStringList redShownOrHidden{"Check1: DescriptionChanged", "red square: NameChanged",
                                       "red square: ValueChanged", "graphic: DescriptionChanged"};

    // The boxes are clear: the squares move, and say no area.
    QTest::addRow("drag vertex 1 two units up")
        << Action([](ShownForm &s) { s.press(-4, 3), s.moveTo(-4, 5), s.release(-4, 5); })
        << QStringList{"vertex 1: NameChanged", "vertex 1: LocationChanged", "green square: LocationChanged",
                       "red square: LocationChanged", "graphic: DescriptionChanged"};
    QTest::addRow("drag vertex 1 two units up, every box ticked")
        << Action([](ShownForm &s) {
               const FormControls &c = s.form.controls();
               for (QCheckBox *box : {c.Check1, c.Check2, c.Check3})
                   s.click(box);
               s.told();
               QTest::qWait(announcementInterval + 10);
               s.press(-4, 3), s.moveTo(-4, 5), s.release(-4, 5);
           })
        << QStringList{"Check1: DescriptionChanged", "Check2: DescriptionChanged", "Check3: DescriptionChanged",
                       "blue square: NameChanged",   "blue square: ValueChanged",  "green square: NameChanged",
                       "green square: ValueChanged", "red square: NameChanged",    "red square: ValueChanged",
                       "graphic: DescriptionChanged", "Check1: DescriptionChanged", "Check2: DescriptionChanged",
                       "vertex 1: NameChanged",      "vertex 1: LocationChanged",  "green square: NameChanged",
                       "green square: ValueChanged", "green square: LocationChanged", "red square: NameChanged",
                       "red square: ValueChanged",   "red square: LocationChanged", "graphic: DescriptionChanged"};
    // Moves within a unit of the vertex are no drag steps: nothing changed, nothing is said.
    QTest::addRow("drag vertex 1 less than a unit")
        << Action([](ShownForm &s) { s.press(-4, 3), s.moveTo(-4, 3.9), s.release(-4, 3.9); }) << QStringList();
    QTest::addRow("press and move away from every vertex")
        << Action([](ShownForm &s) { s.press(8, 8), s.moveTo(10, 8), s.release(10, 8); }) << QStringList();
    QTest::addRow("click the red box") << Action([](ShownForm &s) { s.click(s.form.controls().Check1); })
                                       << redShownOrHidden;
    // Changes further apart than an announcement interval are told one by one; within one
    // interval, only the last state is told, and a box ticked and cleared again tells nothing.
    QTest::addRow("click the red box on and, a while later, off again")
        << Action([](ShownForm &s) {
               s.click(s.form.controls().Check1);
               s.told();
               QTest::qWait(announcementInterval + 10);
               s.click(s.form.controls().Check1);
           })
        << redShownOrHidden + redShownOrHidden;
    QTest::addRow("click the red box on, then off and on again at once")
        << Action([](ShownForm &s) {
               s.click(s.form.controls().Check1);
               s.told();
               s.click(s.form.controls().Check1);
               s.click(s.form.controls().Check1);
           })
        << redShownOrHidden;
    // The grid keeps 30 units across: a taller window moves every part, and says nothing new.
    QTest::addRow("resize taller") << Action([](ShownForm &s) { s.form.resize(847, 800); }) << everyPlace;
    // 150 pixels high, the world window reaches 2.66 units up: vertex 1 at 3 is outside.
    QTest::addRow("resize until vertex 1 is outside")
        << Action([](ShownForm &s) { s.form.resize(847, 150); })
        << QStringList{"vertex 1: NameChanged"} + everyPlace.mid(0, 6) + QStringList{"graphic: DescriptionChanged"}
               + everyPlace.mid(6);
}

void AccessibilityTest::eventsTellWhatChanged()
{
    QFETCH(Action, action);
    QFETCH(QStringList, events);
    requireLiveBridge();

    ShownForm shown;
    EventRecorder recorder(shown);
    action(shown);
    shown.told();
    QCOMPARE(shown.graphic()->text(QAccessible::Description), QString::fromStdString(coreWords(shown.form).description));
    QCOMPARE(recorder.events(), events);
}

void AccessibilityTest::everyStepTellsExactlyWhatChanged()
{
    requireLiveBridge();
    ShownForm shown;
    const FormControls &c = shown.form.controls();
    // A walk through every kind of change: drag steps of each vertex, off the top of the
    // window and back, a degenerate triangle, every box in every state, resizes.
    const QList<std::pair<const char *, Action>> steps{
        {"press vertex 3", [](ShownForm &s) { s.press(3, -2); }},
        {"vertex 3 right", [](ShownForm &s) { s.moveTo(6, -2); }},
        {"vertex 3 up", [](ShownForm &s) { s.moveTo(6, 2); }},
        {"vertex 3 onto the line through 1 and 2", [](ShownForm &s) { s.moveTo(-4, 8); }},
        {"vertex 3 off the top", [](ShownForm &s) { s.moveTo(-4, 13); }},
        {"vertex 3 back", [](ShownForm &s) { s.moveTo(3, -2); }},
        {"release", [](ShownForm &s) { s.release(3, -2); }},
        {"tick red", [&](ShownForm &s) { s.click(c.Check1); }},
        {"tick green", [&](ShownForm &s) { s.click(c.Check2); }},
        {"grey blue", [&](ShownForm &) { c.Check3->setCheckState(Qt::PartiallyChecked); }},
        {"press vertex 2", [](ShownForm &s) { s.press(-4, -2); }},
        {"vertex 2 down and left", [](ShownForm &s) { s.moveTo(-7, -6); }},
        {"vertex 2 to the opposite side: clockwise", [](ShownForm &s) { s.moveTo(4, 6); }},
        {"release vertex 2", [](ShownForm &s) { s.release(4, 6); }},
        {"clear red", [&](ShownForm &s) { s.click(c.Check1); }},
        {"wider", [](ShownForm &s) { s.form.resize(1200, 630); }},
        {"low", [](ShownForm &s) { s.form.resize(1200, 200); }},
        {"designed size", [](ShownForm &s) { s.form.resize(847, 630); }},
    };
    for (const auto &[what, step] : steps) {
        const std::map<QString, Reading> before = readAll(shown);
        EventRecorder recorder(shown);
        step(shown);
        shown.told();
        QStringList told = recorder.events();
        told.sort();
        QVERIFY2(told == differences(before, readAll(shown)),
                 qPrintable(QStringLiteral("%1: told %2, changed %3")
                                .arg(what, told.join(", "), differences(before, readAll(shown)).join(", "))));
    }
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
