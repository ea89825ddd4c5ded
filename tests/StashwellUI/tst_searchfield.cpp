/*
 * Qt Test suite for SearchField. The first tests cover the field's behaviour: the clear button
 * exists only while there is text and empties it without moving focus, focusChanged reports focus,
 * width is clamped to 140–240 at a height of 32, and the prompt and accessible names are set. The
 * later tests install PanelCount, a proxy style, on the line edit and count its panel paints. This
 * shows when an unfocused field draws its line edit afresh and when it reuses its last drawing.
 * The same count shows that the field's handling of shortcut overrides and key releases matches a
 * plain QLineEdit. Shown builds the window these paint tests need, apply makes one chosen change,
 * and same compares two renders within a small tolerance.
 */
#include "ControlTesting.h"
#include "StashwellUI/Controls/SearchField.h"

#include "PaintTesting.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>

using namespace sw;

// Each *_data slot supplies the rows for the test slot of the same name; QTest runs that test once
// per row.
class TestSearchField : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test.
    void initTestCase() { test::prepareControls(); }
    void clearButtonShowsWhileThereIsText_data();
    void clearButtonShowsWhileThereIsText();
    void clearEmptiesTheTextAndKeepsTheFocus_data();
    void clearEmptiesTheTextAndKeepsTheFocus();
    void focusIsReportedAndCanBeSet();
    void widthBetween140And240_data();
    void widthBetween140And240();
    void promptAndNames();
    void disabledFieldIgnoresTheClearButton();
    void withoutFocusTheTextIsCopiedUntilItChanges_data();
    void withoutFocusTheTextIsCopiedUntilItChanges();
    void typedKeysAreTakenAsALineEditWould_data();
    void typedKeysAreTakenAsALineEditWould();
    void aKeyLetGoRepaintsTheCaretOnlyWhereItsPressDidNot_data();
    void aKeyLetGoRepaintsTheCaretOnlyWhereItsPressDidNot();
};

void TestSearchField::clearButtonShowsWhileThereIsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shows");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("one character") << QStringLiteral("a") << true;
    // Whitespace is still text, so three spaces must bring the button.
    QTest::newRow("only spaces count as text") << QStringLiteral("   ") << true;
}

// Types the row's text key by key and expects one textChanged per character: "   " gives three
// signals and a clear button, while the empty row gives none and no button, so clearButton()
// returns null.
void TestSearchField::clearButtonShowsWhileThereIsText()
{
    QFETCH(QString, text);
    QFETCH(bool, shows);
    SearchField field;
    QVERIFY(test::showWidget(field));
    field.setFocused(true);
    QSignalSpy changed(&field, &SearchField::textChanged);
    QTest::keyClicks(field.lineEdit(), text);
    QCOMPARE(field.text(), text);
    QCOMPARE(changed.count(), text.size());
    QCOMPARE(field.clearButton() != nullptr, shows);
    if (shows) {
        // At the trailing end.
        QVERIFY(field.clearButton()->geometry().right() >= field.width() - 12 - 1);
        // The button also sits to the right of where the line edit starts.
        QVERIFY(field.clearButton()->geometry().left() > field.lineEdit()->geometry().left());
    }
}

void TestSearchField::clearEmptiesTheTextAndKeepsTheFocus_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("focused") << true;
    QTest::newRow("not focused") << false;
}

// A second widget in the window lets the "not focused" row park the focus elsewhere. Clicking
// clear must emit textChanged exactly once with an empty string, remove the button, and leave
// focus where it was, with no focusChanged at all.
void TestSearchField::clearEmptiesTheTextAndKeepsTheFocus()
{
    QFETCH(bool, focused);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *field = new SearchField;
    auto *other = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(other);
    QVERIFY(test::showWidget(window));
    window.activateWindow();
    // Focus is only tracked in the active window, so the test waits for activation before setting
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setText(QStringLiteral("cats"));
    if (focused)
        field->setFocused(true);
    else
        other->setFocus();
    QCOMPARE(field->isFocused(), focused);

    QSignalSpy changed(field, &SearchField::textChanged);
    QSignalSpy focus(field, &SearchField::focusChanged);
    Pressable *clear = field->clearButton();
    QVERIFY(clear);
    QTest::mouseClick(clear, Qt::LeftButton, Qt::NoModifier, clear->rect().center());
    QCOMPARE(field->text(), QString());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), QString());
    // With the text gone the button is removed, so clearButton() is null again.
    QVERIFY(!field->clearButton());
    QCOMPARE(field->isFocused(), focused);
    QCOMPARE(focus.count(), 0);
}

// setFocused(true) emits focusChanged(true) once, gives the line edit the focus and keeps the
// size. Focus moving to the other widget emits false. A further true-then-false pair adds two
// signals, for a total of four.
void TestSearchField::focusIsReportedAndCanBeSet()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *field = new SearchField;
    auto *other = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(other);
    QVERIFY(test::showWidget(window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QSignalSpy focus(field, &SearchField::focusChanged);
    const QSize before = field->size();

    field->setFocused(true);
    QCOMPARE(focus.count(), 1);
    QCOMPARE(focus.last().first().toBool(), true);
    QVERIFY(field->lineEdit()->hasFocus());
    // Gaining focus must not change the field's geometry.
    QCOMPARE(field->size(), before);

    other->setFocus();
    QCOMPARE(focus.count(), 2);
    QCOMPARE(focus.last().first().toBool(), false);
    QVERIFY(!field->isFocused());

    field->setFocused(true);
    field->setFocused(false);
    QVERIFY(!field->lineEdit()->hasFocus());
    QCOMPARE(focus.count(), 4);
}

void TestSearchField::widthBetween140And240_data()
{
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("width");
    // Offered widths are clamped: 100 rises to 140, 180 stays, and 600 stops at 240.
    QTest::newRow("narrow") << 100 << 140;
    QTest::newRow("between") << 180 << 180;
    QTest::newRow("wide") << 600 << 240;
}

void TestSearchField::widthBetween140And240()
{
    QFETCH(int, offered);
    QFETCH(int, width);
    QWidget container;
    auto *layout = new QHBoxLayout(&container);
    // With zero margins the offered width is all the field's. SetNoConstraint stops the layout
    // from enlarging the container to the field's minimum, so the 100 row really offers 100.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    auto *field = new SearchField;
    // Stretch 1 lets the field take all offered width up to its maximum.
    layout->addWidget(field, 1);
    container.resize(offered, 60);
    QVERIFY(test::showWidget(container));
    // Resized again after showing, since showing may apply the layout's size. processEvents lets
    // the layout settle before measuring.
    container.resize(offered, 60);
    QApplication::processEvents();
    QCOMPARE(field->width(), width);
    // Height is 32 whatever the width.
    QCOMPARE(field->height(), 32);
}

void TestSearchField::promptAndNames()
{
    SearchField field;
    QCOMPARE(field.prompt(), StashwellUIStrings::searchPrompt());
    // The two-argument constructor replaces the default prompt.
    SearchField own(QStringLiteral("Search trash"), nullptr);
    QCOMPARE(own.prompt(), QStringLiteral("Search trash"));
    QCOMPARE(test::accessibleName(field.lineEdit()), StashwellUIStrings::searchLabel());
    // Text is set first, because the clear button exists only while there is text.
    field.setText(QStringLiteral("x"));
    QCOMPARE(test::accessibleName(field.clearButton()), StashwellUIStrings::searchClear());
}

// The field is never shown. A click while disabled must leave the text alone.
void TestSearchField::disabledFieldIgnoresTheClearButton()
{
    SearchField field;
    field.setText(QStringLiteral("cats"));
    field.setEnabled(false);
    Pressable *clear = field.clearButton();
    QTest::mouseClick(clear, Qt::LeftButton, Qt::NoModifier, clear->rect().center());
    QCOMPARE(field.text(), QStringLiteral("cats"));
}

namespace {

// Counts the line edit's own paints: each draws its panel first.
class PanelCount : public QProxyStyle {
public:
    // Raised from inside the const drawPrimitive through const_cast. Tests read it before and
    // after a render to learn whether the line edit painted.
    int panels = 0;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // Only the line edit's panel is counted. Every element is still forwarded to the base
        // style, so the look is unchanged.
        if (element == PE_PanelLineEdit)
            ++const_cast<PanelCount *>(this)->panels;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// Each value names one change that apply makes to a shown field; None leaves it as it is.
enum class Change { None, Typed, Prompt, Selected, CursorMoved, Resized, Recoloured, Focused };

void apply(Change change, SearchField &field)
{
    QLineEdit *line = field.lineEdit();
    switch (change) {
    case Change::None: break;
    // Inserts at the caret, which Shown puts at the end, so "cats" becomes "cats and dogs".
    case Change::Typed: line->insert(QStringLiteral(" and dogs")); break;
    case Change::Prompt: field.setPrompt(QStringLiteral("Search the trash")); break;
    case Change::Selected: line->setSelection(0, 4); break;
    case Change::CursorMoved: line->setCursorPosition(0); break;
    // Narrower than the 220 that Shown fixes.
    case Change::Resized: field.setFixedWidth(150); break;
    // Both text and placeholder colours change, so the prompt rows see a difference too.
    case Change::Recoloured: {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Text, Qt::red);
        palette.setColor(QPalette::PlaceholderText, Qt::blue);
        line->setPalette(palette);
        break;
    }
    // The only change after which the field keeps painting itself, since it then has the focus.
    case Change::Focused: field.setFocused(true); break;
    }
}

// Two drawings alike but for rounding.
bool same(const QImage &a, const QImage &b)
{
    // Images of different sizes never match. Otherwise every pixel must agree within 2 through
    // test::sameColour.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!test::sameColour(a.pixelColor(x, y), b.pixelColor(x, y), 2, true))
                return false;
    return true;
}

// A shown window holding a button and a SearchField whose line edit uses a fresh PanelCount. Text
// is set and the caret is placed at its end.
struct Shown {
    QWidget window;
    SearchField *field = new SearchField;
    PanelCount *style = new PanelCount;
    explicit Shown(const QString &text)
    {
        // Something else holds the focus, as the shelf does in the window.
        auto *layout = new QHBoxLayout(&window);
        auto *other = new QPushButton(QStringLiteral("Other"));
        layout->addWidget(other);
        layout->addWidget(field);
        // A fixed 220 makes the long text overflow and gives Change::Resized a width to shrink
        // from.
        field->setFixedWidth(220);
        field->lineEdit()->setStyle(style);
        field->setText(text);
        // The caret at the end scrolls long text to its end, which CursorMoved later undoes.
        field->lineEdit()->setCursorPosition(text.size());
        window.show();
        // The button takes the focus after showing, so the field starts unfocused.
        other->setFocus();
    }
};

}  // namespace

void TestSearchField::withoutFocusTheTextIsCopiedUntilItChanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Change>("change");
    const QString longText = QStringLiteral("a search far longer than the field is wide, scrolled to its end");
    QTest::newRow("prompt, unchanged") << QString() << Change::None;
    QTest::newRow("text, unchanged") << QStringLiteral("cats") << Change::None;
    QTest::newRow("long text, unchanged") << longText << Change::None;
    QTest::newRow("typed into") << QStringLiteral("cats") << Change::Typed;
    QTest::newRow("prompt changed") << QString() << Change::Prompt;
    QTest::newRow("text selected") << QStringLiteral("cats") << Change::Selected;
    QTest::newRow("long text scrolled back") << longText << Change::CursorMoved;
    QTest::newRow("narrower") << longText << Change::Resized;
    QTest::newRow("recoloured") << QStringLiteral("cats") << Change::Recoloured;
    QTest::newRow("recoloured prompt") << QString() << Change::Recoloured;
    QTest::newRow("focused") << QStringLiteral("cats") << Change::Focused;
}

// The first draw may build the layer and is discarded; the second must be a copy with no panel
// paint. After the change, the next draw paints for every change but None, and the one after
// paints only when focused, while looking the same. A fresh field given the change before any
// drawing must match. Finally, the picture differs from the original exactly when a change was
// made.
void TestSearchField::withoutFocusTheTextIsCopiedUntilItChanges()
{
    QFETCH(QString, text);
    QFETCH(Change, change);
    // The field drawn, and whether the line edit painted itself for it.
    const auto draw = [](Shown &shown) {
        // Counted before rendering, so the flag covers only this render.
        const int panels = shown.style->panels;
        const QImage image = test::render(*shown.field);
        return std::pair{image, shown.style->panels > panels};
    };
    Shown shown(text);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QVERIFY(!shown.field->isFocused());
    QCoreApplication::processEvents();
    draw(shown);
    const auto [kept, keptPainted] = draw(shown);
    QVERIFY(!keptPainted);

    // A change makes the layer again for the next drawing (the line edit paints itself into it);
    // the one after is a copy again, unless the field has the focus.
    apply(change, *shown.field);
    const auto [changed, changedPainted] = draw(shown);
    QCOMPARE(changedPainted, change != Change::None);
    const auto [after, afterPainted] = draw(shown);
    QCOMPARE(afterPainted, change == Change::Focused);
    // Painting afresh and copying must give the same picture.
    QVERIFY(same(changed, after));

    // A field made in the changed state draws the same.
    Shown fresh(text);
    QVERIFY(QTest::qWaitForWindowExposed(&fresh.window));
    QCoreApplication::processEvents();
    apply(change, *fresh.field);
    draw(fresh);
    const auto [expected, expectedPainted] = draw(fresh);
    QCOMPARE(expectedPainted, change == Change::Focused);
    QVERIFY(same(after, expected));
    QCOMPARE(same(after, kept), change == Change::None);
}

void TestSearchField::typedKeysAreTakenAsALineEditWould_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("readOnly");
    // Expected answer of SearchField::takesAsTyping.
    QTest::addColumn<bool>("known");   // decided without the standard key sequences
    const auto row = [](const char *name, int key, Qt::KeyboardModifiers modifiers, bool readOnly, bool known) {
        QTest::newRow(name) << key << modifiers << readOnly << known;
    };
    row("letter", Qt::Key_P, Qt::NoModifier, false, true);
    row("capital", Qt::Key_P, Qt::ShiftModifier, false, true);
    row("space", Qt::Key_Space, Qt::NoModifier, false, true);
    row("digit on the keypad", Qt::Key_5, Qt::KeypadModifier, false, true);
    row("backspace", Qt::Key_Backspace, Qt::NoModifier, false, true);
    row("delete", Qt::Key_Delete, Qt::NoModifier, false, true);
    row("home", Qt::Key_Home, Qt::NoModifier, false, true);
    row("left", Qt::Key_Left, Qt::NoModifier, false, true);
    row("letter, read-only", Qt::Key_P, Qt::NoModifier, true, false);
    row("backspace, read-only", Qt::Key_Backspace, Qt::NoModifier, true, false);
    row("copy", Qt::Key_C, Qt::ControlModifier, false, false);
    row("paste, read-only", Qt::Key_V, Qt::ControlModifier, true, false);
    row("cut by shift+delete", Qt::Key_Delete, Qt::ShiftModifier, false, false);
    row("paste by shift+insert, read-only", Qt::Key_Insert, Qt::ShiftModifier, true, false);
    row("select to the line's start", Qt::Key_Home, Qt::ShiftModifier, false, false);
    row("alt+letter", Qt::Key_F, Qt::AltModifier, false, false);
    row("up", Qt::Key_Up, Qt::NoModifier, false, false);
    row("escape", Qt::Key_Escape, Qt::NoModifier, false, false);
    row("return", Qt::Key_Return, Qt::NoModifier, false, false);
}

void TestSearchField::typedKeysAreTakenAsALineEditWould()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, readOnly);
    QFETCH(bool, known);
    // Text only for keys with codes below Key_Escape when Ctrl and Alt are absent, lower-cased
    // even with Shift: Key_P with Shift gives "p", Key_5 on the keypad gives "5", and Alt+F gives
    // an empty string.
    const QString text = key < Qt::Key_Escape && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))
        ? QString(QChar(key)).toLower()
        : QString();
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
    // Decided from the event and the read-only flag alone. For example, "letter, read-only" is not
    // taken.
    QCOMPARE(SearchField::takesAsTyping(override, readOnly), known);

    // The field answers the shortcut override as a plain line edit does, whether or not it looks
    // the key up: a key it takes fires no shortcut.
    const auto taken = [&](QLineEdit &edit) {
        edit.setReadOnly(readOnly);
        QKeyEvent event(QEvent::ShortcutOverride, key, modifiers, text);
        event.ignore();
        QCoreApplication::sendEvent(&edit, &event);
        return event.isAccepted();
    };
    SearchField field;
    QLineEdit plain;
    // The field's line edit must answer as a plain QLineEdit with the same read-only flag does.
    QCOMPARE(taken(*field.lineEdit()), taken(plain));
    if (known)
        QVERIFY(taken(plain));
}

void TestSearchField::aKeyLetGoRepaintsTheCaretOnlyWhereItsPressDidNot_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<bool>("releaseRepaints");
    // The field holds "cats", its caret at the end.
    QTest::newRow("letter") << int(Qt::Key_S) << false << QStringLiteral("catss") << false;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << false << QStringLiteral("cat") << false;
    QTest::newRow("left") << int(Qt::Key_Left) << false << QStringLiteral("cats") << false;
    // Keys the line edit leaves to others: their release shows the caret again, as a line edit's does.
    QTest::newRow("up") << int(Qt::Key_Up) << false << QStringLiteral("cats") << true;
    QTest::newRow("letter, read-only") << int(Qt::Key_S) << true << QStringLiteral("cats") << true;
}

// Presses and releases one key on the focused field. The release may repaint (the panel count
// rises) only for keys whose press the line edit left to others, such as Up or a letter when
// read-only. Neither press nor release may alter the text.
void TestSearchField::aKeyLetGoRepaintsTheCaretOnlyWhereItsPressDidNot()
{
    QFETCH(int, key);
    QFETCH(bool, readOnly);
    QFETCH(QString, textAfter);
    QFETCH(bool, releaseRepaints);
    Shown shown(QStringLiteral("cats"));
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QLineEdit *line = shown.field->lineEdit();
    line->setReadOnly(readOnly);
    shown.field->setFocused(true);
    // Focus may arrive through later events, so the test waits for it.
    QTRY_VERIFY(line->hasFocus());
    QCoreApplication::processEvents();

    QTest::keyPress(line, Qt::Key(key), Qt::NoModifier);
    QCoreApplication::processEvents();
    QCOMPARE(line->text(), textAfter);
    // Counted after the press has been processed, so only the release's paints show.
    const int panels = shown.style->panels;
    QTest::keyRelease(line, Qt::Key(key), Qt::NoModifier);
    QCoreApplication::processEvents();
    QCOMPARE(shown.style->panels > panels, releaseRepaints);
    QCOMPARE(line->text(), textAfter);

    // A release that follows no press of the field's (the key that brought the focus here) is a
    // line edit's; the next press and release pair is taken as before.
    const int before = shown.style->panels;
    // Ctrl+F is released with no press on the field to match it.
    QTest::keyRelease(line, Qt::Key_F, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QVERIFY(shown.style->panels > before);
    if (readOnly)
        return;
    // Typed quickly, one key is pressed before the last is let go: the release of the last key
    // pressed still leaves the caret alone.
    line->end(false);
    const QString typedAfter = line->text() + QStringLiteral("ab");
    QTest::keyPress(line, Qt::Key_A);
    QTest::keyPress(line, Qt::Key_B);
    QTest::keyRelease(line, Qt::Key_A);
    QCoreApplication::processEvents();
    // Baseline taken after A's release. B's release, belonging to the last key pressed, must add
    // no panel paint.
    const int overlapped = shown.style->panels;
    QTest::keyRelease(line, Qt::Key_B);
    QCoreApplication::processEvents();
    QCOMPARE(shown.style->panels, overlapped);
    QCOMPARE(line->text(), typedAfter);
}

// QTEST_MAIN supplies main() with an application object. The moc include is needed because
// Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestSearchField)
#include "tst_searchfield.moc"
