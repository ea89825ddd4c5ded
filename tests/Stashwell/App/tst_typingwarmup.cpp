// On an X server, with keys and clicks sent from outside by xdotool as a user's come: once a text
// field has the focus after an input, the program sends itself one press of Shift, which reaches
// the field through the X server and types nothing; an input that leaves no text field with the
// focus sends nothing, and neither does any input after the first press was sent.

#include "Stashwell/App/TypingWarmUp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace sw::app;

namespace {

// Every spontaneous key press that reaches a widget, with whether the warm-up sent it.
class Presses : public QObject {
public:
    struct Press {
        QObject *to;
        int key;
        bool own;
    };
    QList<Press> presses;
    int shifts() const
    {
        return int(std::count_if(presses.cbegin(), presses.cend(), [](const Press &p) { return p.key == Qt::Key_Shift; }));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && event->spontaneous() && watched->isWidgetType()
            && !static_cast<QWidget *>(watched)->isWindow()) {
            const auto &key = static_cast<const QKeyEvent &>(*event);
            presses.append({watched, key.key(), TypingWarmUp::isOwnKey(key)});
        }
        return false;
    }
};

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool clickAt(QWidget &widget)
{
    const QPoint at = widget.mapTo(widget.window(), widget.rect().center());
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(widget.window()->winId()),
                    QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

}  // namespace

class TestTypingWarmUp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the X11 platform");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs xdotool");
        if (!TypingWarmUp::composesFor(qEnvironmentVariable("QT_IM_MODULE")))
            QSKIP("needs Qt's own compose input context");
    }

    void onlyForQtsOwnComposing_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("composes");
        QTest::newRow("none asked for") << QString() << true;
        QTest::newRow("compose") << QStringLiteral("compose") << true;
        QTest::newRow("IBus") << QStringLiteral("ibus") << false;
        QTest::newRow("Fcitx") << QStringLiteral("fcitx") << false;
    }

    // An input method of its own may switch its mode on a lone Shift: no warm-up there.
    void onlyForQtsOwnComposing()
    {
        QFETCH(QString, module);
        QFETCH(bool, composes);
        QCOMPARE(TypingWarmUp::composesFor(module), composes);
    }

    void oneShiftReachesTheFirstTextFieldFocusedByAnInput()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QPushButton(QStringLiteral("Button"));
        auto *first = new QLineEdit;
        auto *second = new QLineEdit;
        layout->addWidget(button);
        layout->addWidget(first);
        layout->addWidget(second);
        window.setGeometry(40, 40, 300, 160);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();

        TypingWarmUp *warmUp = TypingWarmUp::installOn(*qApp);
        QVERIFY(warmUp);
        Presses presses;
        qApp->installEventFilter(&presses);

        // A click that leaves a button with the focus sends nothing.
        bool clicked = false;
        connect(button, &QPushButton::clicked, this, [&clicked] { clicked = true; });
        QVERIFY(clickAt(*button));
        QTRY_VERIFY(clicked);
        QTest::qWait(100);
        QVERIFY(!warmUp->sent());
        QCOMPARE(presses.shifts(), 0);

        // A click into a text field, Control held: one Shift comes to it from the server, types
        // nothing, and leaves Control held as far as the application knows.
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl")}));
        QVERIFY(clickAt(*first));
        QTRY_COMPARE(presses.shifts(), 1);
        QTest::qWait(50);
        QCOMPARE(QGuiApplication::keyboardModifiers(), Qt::ControlModifier);
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl")}));
        QVERIFY(warmUp->sent());
        const auto shift = std::find_if(presses.presses.cbegin(), presses.presses.cend(),
                                        [](const Presses::Press &p) { return p.key == Qt::Key_Shift; });
        QCOMPARE(shift->to, first);
        QVERIFY(shift->own);
        QVERIFY(first->text().isEmpty());

        // The user's keys are the user's; no input sends another Shift.
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("ab")}));
        QTRY_COMPARE(first->text(), QStringLiteral("ab"));
        QVERIFY(clickAt(*second));
        QTRY_VERIFY(second->hasFocus());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("c")}));
        QTRY_COMPARE(second->text(), QStringLiteral("c"));
        QTest::qWait(100);
        QCOMPARE(presses.shifts(), 1);
        QCOMPARE(presses.presses.size(), 5);   // Control, Shift and the three letters
        for (const Presses::Press &press : std::as_const(presses.presses))
            QCOMPARE(press.own, press.key == Qt::Key_Shift);
    }
};

QTEST_MAIN(TestTypingWarmUp)
#include "tst_typingwarmup.moc"
