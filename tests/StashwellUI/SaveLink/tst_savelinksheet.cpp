/*
 * Tests the sheet that takes a link, fetches its post and saves it. The sheet only reports what
 * the user wants, through the fetchRequested, saveRequested, cancelRequested and urlEdited
 * signals. The tests move it through its typing, fetching and found phases with setPhase and
 * setUrl, as the page would. Intents counts those signals, and Presented shows the sheet over a
 * real window so that focus, Return, Escape and closing behave as they do on screen. Other tests
 * check each phase's panels and texts, the collection and quality options, the spinner with motion
 * on and off, and gallery captures in English and Japanese.
 */
#include "StashwellUI/SaveLink/SaveLinkSheet.h"
#include "StashwellUI/Controls/BusySpinner.h"
#include "StashwellUI/Controls/CheckToggle.h"
#include "StashwellUI/Controls/GlassButton.h"
#include "StashwellUI/Controls/GlassPicker.h"
#include "StashwellUI/Controls/StyledText.h"
#include "StashwellUI/Design/Fonts.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/XGlyph.h"
#include "StashwellUI/SaveLink/SaveLinkOptions.h"
#include "ControlTesting.h"
#include "Gallery.h"
#include "PresentationFixtures.h"

#include <functional>

#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace sw;
using namespace sw::fixtures;

// Registering the phase type lets it be a data column that QFETCH can read back.
Q_DECLARE_METATYPE(sw::SaveLinkPhase)

namespace {

// A secure link. While fetching, the sheet shows it without its scheme, as
// "x.com/someone/status/1".
const QString aLink = QStringLiteral("https://x.com/someone/status/1");

// What the sheet reported.
struct Intents {
    // Each spy records only signals emitted after it is made, so tests build Intents after opening
    // the sheet and setting its phase. The setup is then never counted.
    explicit Intents(SaveLinkSheet &sheet) : fetch(&sheet, &SaveLinkSheet::fetchRequested), save(&sheet, &SaveLinkSheet::saveRequested),
                                             cancel(&sheet, &SaveLinkSheet::cancelRequested) {}
    QSignalSpy fetch;
    QSignalSpy save;
    QSignalSpy cancel;
};

// Five lines of text, so the found panel's four-line limit has something to cut. The handle has a
// full stop, and the author row must keep it: "@some.one".
Post xPost()
{
    Post p = post(xLink(QStringLiteral("some.one"), QStringLiteral("42")), {video(), image()},
                  QStringLiteral("First line of the post\nsecond\nthird\nfourth\nfifth"));
    p.author.name = QStringLiteral("Some One");
    p.author.handle = Handle{QStringLiteral("some.one")};
    return p;
}

// A web post: its author row shows the name, with no X glyph.
Post webPost()
{
    Post p = post(webLink(), {page()}, QStringLiteral("A story about links"));
    p.author.name = QStringLiteral("The Daily Example");
    p.author.handle = Handle{QStringLiteral("news.example.com")};
    return p;
}

Collection collection(int n, const QString &name, Swatch swatch)
{
    // Ids come from fixedUuid(100 + n), so collection 1 gets fixedUuid(101). None of them clashes
    // with the "gone" id fixedUuid(999).
    return Collection{Collection::ID(fixedUuid(100 + n)), name, swatch};
}

// Shows the sheet under a window, as the page opens it.
struct Presented {
    QWidget window;
    SaveLinkSheet *sheet;
    Presented()
    {
        window.resize(800, 700);
        window.show();
        // Made after the window is shown and parented to it, so the sheet opens over a visible
        // window. The window deletes it when Presented goes away.
        sheet = new SaveLinkSheet(&window);
    }
    // The url is set before the phase, and the phase before opening, so the sheet is already in
    // its final state when it appears. The result says whether it became exposed; key clicks need
    // that.
    bool open(const SaveLinkPhase &phase, const QString &url)
    {
        sheet->setUrl(url);
        sheet->setPhase(phase);
        sheet->open();
        return QTest::qWaitForWindowExposed(sheet);
    }
};

// Where Return is pressed: the link field, the download checkbox, or the sheet itself.
QWidget *target(SaveLinkSheet &sheet, const QString &where)
{
    if (where == u"field")
        return sheet.linkField();
    if (where == u"checkbox")
        return sheet.options()->downloadToggle();
    // Any other place, "sheet" included, gives the sheet itself.
    return &sheet;
}

}  // namespace

class TestSaveLinkSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::prepareControls(); }
    void phaseEquality_data();
    void phaseEquality();
    void mainButton_data();
    void mainButton();
    void returnRaisesOneIntent_data();
    void returnRaisesOneIntent();
    void returnThroughTheWholeRoad();
    void typingReportsTheLink();
    void escapeAndClosingCancel_data();
    void escapeAndClosingCancel();
    void opensWithoutNestedLoop();
    void panelPerPhase();
    void fetchingText_data();
    void fetchingText();
    void authorRow_data();
    void authorRow();
    void options();
    void spinnerRestsWithoutAnimations();
    void gallery();
    void galleryJapanese();
};

void TestSaveLinkSheet::phaseEquality_data()
{
    QTest::addColumn<SaveLinkPhase>("a");
    QTest::addColumn<SaveLinkPhase>("b");
    QTest::addColumn<bool>("equal");
    Post other = xPost();
    other.postedAt = Date{other.postedAt.sinceReference + 1};
    QTest::newRow("typing without problems") << SaveLinkPhase::typing() << SaveLinkPhase::typing() << true;
    QTest::newRow("a problem and none") << SaveLinkPhase::typing(QStringLiteral("No")) << SaveLinkPhase::typing() << false;
    // An empty problem still counts as a problem, so typing(QString()) differs from typing() with
    // none.
    QTest::newRow("an empty problem and none") << SaveLinkPhase::typing(QString()) << SaveLinkPhase::typing() << false;
    // A precomposed "é" and "e" plus a combining acute must compare equal, so problems are
    // compared as equivalent text, not code unit by code unit.
    QTest::newRow("equivalent problems") << SaveLinkPhase::typing(QStringLiteral("caf\u00E9"))
                                         << SaveLinkPhase::typing(QStringLiteral("cafe\u0301")) << true;
    QTest::newRow("posts equal") << SaveLinkPhase::found(xPost()) << SaveLinkPhase::found(xPost()) << true;
    // Posts that differ only by one unit of postedAt must make the phases differ.
    QTest::newRow("posts differ in the date") << SaveLinkPhase::found(xPost()) << SaveLinkPhase::found(other) << false;
    QTest::newRow("fetching") << SaveLinkPhase::fetching() << SaveLinkPhase::fetching() << true;
    QTest::newRow("fetching and typing") << SaveLinkPhase::fetching() << SaveLinkPhase::typing() << false;
}

void TestSaveLinkSheet::phaseEquality()
{
    QFETCH(SaveLinkPhase, a);
    QFETCH(SaveLinkPhase, b);
    QFETCH(bool, equal);
    // Both orders are checked, so the comparison must be symmetric.
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
}

void TestSaveLinkSheet::mainButton_data()
{
    QTest::addColumn<SaveLinkPhase>("phase");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("enabled");
    // While typing, the button needs some link text. Spaces count, since nothing trims them.
    // Fetching disables the button; found keeps it enabled even with an empty field, because it
    // saves the post already fetched.
    QTest::newRow("typing, no link") << SaveLinkPhase::typing() << QString() << "Fetch Post" << false;
    QTest::newRow("typing, spaces") << SaveLinkPhase::typing() << QStringLiteral("   ") << "Fetch Post" << true;
    QTest::newRow("typing, a link") << SaveLinkPhase::typing() << aLink << "Fetch Post" << true;
    QTest::newRow("typing with a problem") << SaveLinkPhase::typing(QStringLiteral("Not a link")) << QStringLiteral("nope")
                                           << "Fetch Post" << true;
    QTest::newRow("fetching") << SaveLinkPhase::fetching() << aLink << "Fetching\u2026" << false;
    QTest::newRow("found, field emptied") << SaveLinkPhase::found(xPost()) << QString() << "Save" << true;
}

void TestSaveLinkSheet::mainButton()
{
    QFETCH(SaveLinkPhase, phase);
    QFETCH(QString, url);
    QFETCH(QString, title);
    QFETCH(bool, enabled);
    SaveLinkSheet sheet;
    // The phase is set before the url, so the enabled state must follow the url even after a phase
    // change.
    sheet.setPhase(phase);
    sheet.setUrl(url);
    QCOMPARE(sheet.mainButton()->title(), title);
    QCOMPARE(sheet.mainButton()->isEnabled(), enabled);
    QVERIFY(sheet.cancelButton()->isEnabled());

    // A click asks for what the button stands for, and only that.
    Intents intents(sheet);
    sheet.mainButton()->click();
    // The only fetch expected comes from typing with the button enabled. Fetching raises nothing,
    // and found raises exactly one save.
    QCOMPARE(intents.fetch.count(), enabled && phase.isTyping() ? 1 : 0);
    QCOMPARE(intents.save.count(), phase.isFound() ? 1 : 0);
    QCOMPARE(intents.cancel.count(), 0);
    // A click never moves the phase; only the page does that.
    QCOMPARE(sheet.phase(), phase);
}

void TestSaveLinkSheet::returnRaisesOneIntent_data()
{
    QTest::addColumn<SaveLinkPhase>("phase");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("fetches");
    QTest::addColumn<int>("saves");
    // The field's Return is not guarded: what an empty link means is the page's question.
    QTest::newRow("field, empty") << SaveLinkPhase::typing() << QString() << "field" << 1 << 0;
    QTest::newRow("field, a link") << SaveLinkPhase::typing() << aLink << "field" << 1 << 0;
    QTest::newRow("field, after a problem") << SaveLinkPhase::typing(QStringLiteral("No")) << aLink << "field" << 1 << 0;
    // From the checkbox, Return follows the main button. Nothing happens with an empty link, but
    // spaces fetch. The field fetches whatever it holds.
    QTest::newRow("checkbox, empty") << SaveLinkPhase::typing() << QString() << "checkbox" << 0 << 0;
    QTest::newRow("checkbox, spaces") << SaveLinkPhase::typing() << QStringLiteral("  ") << "checkbox" << 1 << 0;
    QTest::newRow("sheet, a link") << SaveLinkPhase::typing() << aLink << "sheet" << 1 << 0;
    QTest::newRow("found, checkbox") << SaveLinkPhase::found(xPost()) << aLink << "checkbox" << 0 << 1;
    QTest::newRow("found, sheet") << SaveLinkPhase::found(webPost()) << aLink << "sheet" << 0 << 1;
    QTest::newRow("fetching, sheet") << SaveLinkPhase::fetching() << aLink << "sheet" << 0 << 0;
}

void TestSaveLinkSheet::returnRaisesOneIntent()
{
    QFETCH(SaveLinkPhase, phase);
    QFETCH(QString, url);
    QFETCH(QString, where);
    QFETCH(int, fetches);
    QFETCH(int, saves);
    Presented presented;
    SaveLinkSheet &sheet = *presented.sheet;
    QVERIFY(presented.open(phase, url));
    QWidget *widget = target(sheet, where);
    // Focus is given as by Tab, so Return reaches the chosen widget first.
    widget->setFocus(Qt::TabFocusReason);
    // Taken before any key, to prove later that Return left the checkbox alone.
    const bool checked = sheet.options()->downloadToggle()->isChecked();

    Intents intents(sheet);
    // Both the main Return and keypad Enter are tried. Enter carries KeypadModifier as it does
    // from a real keypad. The spies are cleared each round, so the counts belong to one key.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        intents.fetch.clear();
        intents.save.clear();
        QTest::keyClick(widget, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(intents.fetch.count(), fetches);
        QCOMPARE(intents.save.count(), saves);
    }
    QCOMPARE(intents.cancel.count(), 0);
    // Return never toggles the checkbox, never closes the sheet and never moves the phase.
    QCOMPARE(sheet.options()->downloadToggle()->isChecked(), checked);
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.phase(), phase);
}

void TestSaveLinkSheet::returnThroughTheWholeRoad()
{
    // The page moves the phase as the user presses Return again and again; wherever the focus
    // went, each press raises what the phase allows and never a cancel.
    Presented presented;
    SaveLinkSheet &sheet = *presented.sheet;
    QVERIFY(presented.open(SaveLinkPhase::typing(), QString()));
    Intents intents(sheet);
    // Presses Return wherever the focus is at that moment, because panels come and go as the phase
    // moves.
    const auto pressReturn = [] {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_Return);
    };
    // Types the link into whichever widget took focus when the sheet opened.
    QTest::keyClicks(QApplication::focusWidget(), aLink);
    pressReturn();
    QCOMPARE(intents.fetch.count(), 1);
    sheet.setPhase(SaveLinkPhase::fetching());
    pressReturn();
    pressReturn();
    // Two presses while fetching add nothing: the count stays at the first fetch.
    QCOMPARE(intents.fetch.count(), 1);
    sheet.setPhase(SaveLinkPhase::found(xPost()));
    pressReturn();
    QCOMPARE(intents.save.count(), 1);
    // Going back through fetching to typing with a problem, as after a failed fetch. The link is
    // still in the field, so Return fetches again and the count reaches 2.
    sheet.setPhase(SaveLinkPhase::fetching());
    sheet.setPhase(SaveLinkPhase::typing(QStringLiteral("Could not reach the page")));
    pressReturn();
    QCOMPARE(intents.fetch.count(), 2);
    QCOMPARE(intents.save.count(), 1);
    QCOMPARE(intents.cancel.count(), 0);
}

void TestSaveLinkSheet::typingReportsTheLink()
{
    Presented presented;
    SaveLinkSheet &sheet = *presented.sheet;
    QVERIFY(presented.open(SaveLinkPhase::typing(), QString()));
    QSignalSpy edited(&sheet, &SaveLinkSheet::urlEdited);
    QVERIFY(!sheet.mainButton()->isEnabled());
    // One space emits urlEdited with " " and enables the button, since spaces count as a link.
    QTest::keyClick(sheet.linkField(), Qt::Key_Space);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral(" "));
    QVERIFY(sheet.mainButton()->isEnabled());
    // The page's own text is shown, not reported back.
    sheet.setUrl(QString());
    QCOMPARE(edited.count(), 1);
    QVERIFY(!sheet.mainButton()->isEnabled());
}

void TestSaveLinkSheet::escapeAndClosingCancel_data()
{
    QTest::addColumn<SaveLinkPhase>("phase");
    QTest::addColumn<QString>("how");
    QTest::newRow("typing, escape in the field") << SaveLinkPhase::typing() << "field";
    QTest::newRow("found, escape") << SaveLinkPhase::found(xPost()) << "sheet";
    QTest::newRow("fetching, escape") << SaveLinkPhase::fetching() << "sheet";
    QTest::newRow("typing, cancel button") << SaveLinkPhase::typing() << "button";
    QTest::newRow("fetching, window closed") << SaveLinkPhase::fetching() << "close";
}

void TestSaveLinkSheet::escapeAndClosingCancel()
{
    QFETCH(SaveLinkPhase, phase);
    QFETCH(QString, how);
    Presented presented;
    SaveLinkSheet &sheet = *presented.sheet;
    QVERIFY(presented.open(phase, aLink));
    Intents intents(sheet);
    // Four ways to give up: the cancel button, close(), or Escape in the field or on the sheet.
    // Each must raise exactly one cancel and nothing else.
    if (how == u"button")
        sheet.cancelButton()->click();
    else if (how == u"close")
        sheet.close();
    else
        QTest::keyClick(target(sheet, how), Qt::Key_Escape);
    QCOMPARE(intents.cancel.count(), 1);
    QCOMPARE(intents.fetch.count() + intents.save.count(), 0);
    // Closing is the page's to do.
    QVERIFY(sheet.isVisible());
    // Only dismiss hides the sheet, and it raises no second cancel.
    sheet.dismiss();
    QVERIFY(!sheet.isVisible());
    QCOMPARE(intents.cancel.count(), 1);
}

void TestSaveLinkSheet::opensWithoutNestedLoop()
{
    Presented presented;
    SaveLinkSheet &sheet = *presented.sheet;
    // exec() would nest an event loop; here it opens the sheet and comes straight back.
    QCOMPARE(sheet.exec(), 0);
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.windowModality(), Qt::WindowModal);
    sheet.dismiss();
}

void TestSaveLinkSheet::panelPerPhase()
{
    SaveLinkSheet sheet;
    const auto shown = [&sheet] {
        // Uses isHidden rather than isVisible, because this sheet is never shown and isVisible
        // would be false for every panel.
        QStringList panels;
        if (!sheet.typingPanel()->isHidden())
            panels << QStringLiteral("typing");
        if (!sheet.fetchingPanel()->isHidden())
            panels << QStringLiteral("fetching");
        if (!sheet.foundPanel()->isHidden())
            panels << QStringLiteral("found");
        if (!sheet.options()->isHidden())
            panels << QStringLiteral("options");
        return panels.join(u' ');
    };
    // Typing shows the link panel and the options. Fetching hides the options, and found shows
    // them again below the post.
    QCOMPARE(shown(), QStringLiteral("typing options"));
    QVERIFY(sheet.problemText()->isHidden());
    sheet.setPhase(SaveLinkPhase::typing(QStringLiteral("That is not a link & never was")));
    QVERIFY(!sheet.problemText()->isHidden());
    // The problem is shown exactly as given: the "&" stays and makes no shortcut.
    QCOMPARE(sheet.problemText()->text(), QStringLiteral("That is not a link & never was"));
    sheet.setPhase(SaveLinkPhase::fetching());
    QCOMPARE(shown(), QStringLiteral("fetching"));
    sheet.setPhase(SaveLinkPhase::found(xPost()));
    QCOMPARE(shown(), QStringLiteral("found options"));
    QCOMPARE(sheet.postText()->text(), xPost().text);
    // At most four lines, though xPost has five.
    QCOMPARE(sheet.postText()->maximumLines(), 4);
    sheet.setPhase(SaveLinkPhase::typing());
    QVERIFY(sheet.problemText()->isHidden());
}

void TestSaveLinkSheet::fetchingText_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("shown");
    QTest::newRow("secure link") << aLink << "x.com/someone/status/1";
    QTest::newRow("plain web") << "http://example.com/a" << "http://example.com/a";
    QTest::newRow("capital scheme") << "HTTPS://example.com" << "HTTPS://example.com";
    QTest::newRow("in the middle and twice") << "see https://a.example and https://b.example"
                                             << "see a.example and b.example";
    // One pass over the text: what the removal joins together stays.
    QTest::newRow("nested") << "hthttps://tps://x.com" << "https://x.com";
    QTest::newRow("spaces") << "   " << "   ";
}

void TestSaveLinkSheet::fetchingText()
{
    QFETCH(QString, url);
    QFETCH(QString, shown);
    QCOMPARE(SaveLinkSheet::fetchingLink(url), shown);
    SaveLinkSheet sheet;
    sheet.setUrl(url);
    sheet.setPhase(SaveLinkPhase::fetching());
    // The fetching line is the localised string with the shortened link put in, and it is kept to
    // one line.
    QCOMPARE(sheet.fetchingText()->text(), StashwellUIStrings::saveLinkFetching(shown));
    QCOMPARE(sheet.fetchingText()->maximumLines(), 1);
    // A link changed by the page while fetching is shown anew.
    sheet.setUrl(QStringLiteral("https://example.org"));
    QCOMPARE(sheet.fetchingText()->text(), StashwellUIStrings::saveLinkFetching(QStringLiteral("example.org")));
}

void TestSaveLinkSheet::authorRow_data()
{
    QTest::addColumn<Post>("post");
    QTest::addColumn<bool>("glyph");
    QTest::addColumn<QString>("text");
    QTest::newRow("x, a handle with a full stop") << xPost() << true << "@some.one";
    // The expected text is not built from the "Writer" passed to xLink.
    QTest::newRow("x") << post(xLink(QStringLiteral("Writer"))) << true << "@someone";
    QTest::newRow("web") << webPost() << false << "The Daily Example";
}

void TestSaveLinkSheet::authorRow()
{
    QFETCH(Post, post);
    QFETCH(bool, glyph);
    QFETCH(QString, text);
    SaveLinkSheet sheet;
    sheet.setPhase(SaveLinkPhase::found(post));
    QCOMPARE(!sheet.xGlyph()->isHidden(), glyph);
    QCOMPARE(sheet.authorLabel()->text(), text);
    // The static authorText must agree with the label, so the row shows exactly what it computes.
    QCOMPARE(SaveLinkSheet::authorText(post), text);
}

void TestSaveLinkSheet::options()
{
    SaveLinkSheet sheet;
    const QList<Collection> collections{collection(1, QStringLiteral("Zebra"), Swatch::blue),
                                        collection(2, QStringLiteral("Apple"), Swatch::pink)};
    sheet.setCollections(collections);
    SaveLinkOptions &options = *sheet.options();

    // Collections in the order given, after no collection.
    QStringList titles;
    // "No Collection" comes first, then the collections in the order given. "Zebra" stays before
    // "Apple", so nothing sorts them.
    for (const GlassPicker::Option &option : options.collectionPicker()->options())
        titles << option.title;
    QCOMPARE(titles, QStringList({QStringLiteral("No Collection"), QStringLiteral("Zebra"), QStringLiteral("Apple")}));
    // With no collections, only "No Collection" remains.
    QCOMPARE(SaveLinkOptions::collectionOptions({}).size(), 1);

    // A filing whose collection is gone reads as none and stays as it is.
    const Collection::ID gone(fixedUuid(999));
    // An unknown id shows as none in the picker, yet collection() keeps it, so a filing is not
    // changed just by being shown.
    sheet.setCollection(gone);
    QCOMPARE(options.collectionPicker()->currentTitle(), QStringLiteral("No Collection"));
    QCOMPARE(sheet.collection(), std::optional<Collection::ID>(gone));
    sheet.setCollection(collections.at(1).id);
    QCOMPARE(options.collectionPicker()->currentTitle(), QStringLiteral("Apple"));

    // Choosing from the menus reports the choice, also one already in force.
    QSignalSpy collectionSpy(&sheet, &SaveLinkSheet::collectionChanged);
    QSignalSpy qualitySpy(&sheet, &SaveLinkSheet::qualityChanged);
    QSignalSpy downloadSpy(&sheet, &SaveLinkSheet::downloadsMediaChanged);
    options.collectionPicker()->click();
    QMenu *menu = options.collectionPicker()->menu();
    QVERIFY(menu);
    // Menu entry 0 is "No Collection", so the collection becomes nullopt. Entry 1 below is
    // "Zebra", shifted by one from the list.
    menu->actions().at(0)->trigger();
    menu->hide();
    QCOMPARE(collectionSpy.count(), 1);
    QCOMPARE(sheet.collection(), std::nullopt);
    options.collectionPicker()->click();
    options.collectionPicker()->menu()->actions().at(1)->trigger();
    options.collectionPicker()->menu()->hide();
    QCOMPARE(sheet.collection(), std::optional<Collection::ID>(collections.at(0).id));

    QStringList qualities;
    for (const GlassPicker::Option &option : options.qualityPicker()->options())
        qualities << option.title;
    QCOMPARE(qualities, QStringList({Quality(Quality::original).title(), Quality(Quality::hd).title(), Quality(Quality::small).title()}));
    options.qualityPicker()->click();
    // Entry 2 of original, hd, small is small.
    options.qualityPicker()->menu()->actions().at(2)->trigger();
    options.qualityPicker()->menu()->hide();
    QCOMPARE(qualitySpy.count(), 1);
    QCOMPARE(sheet.quality(), Quality(Quality::small));

    // The quality question is there only while media are downloaded.
    QVERIFY(options.showsQuality());
    // A user click on the toggle reports false and hides the quality picker.
    options.downloadToggle()->click();
    QCOMPARE(downloadSpy.count(), 1);
    QCOMPARE(downloadSpy.at(0).at(0).toBool(), false);
    QVERIFY(!options.showsQuality());
    // Setting it from the page shows the picker again but emits nothing, so the count stays at 1.
    sheet.setDownloadsMedia(true);
    QVERIFY(options.showsQuality());
    QVERIFY(options.downloadToggle()->isChecked());
    QCOMPARE(downloadSpy.count(), 1);
}

void TestSaveLinkSheet::spinnerRestsWithoutAnimations()
{
    Presented presented;
    SaveLinkSheet &sheet = *presented.sheet;
    QVERIFY(presented.open(SaveLinkPhase::fetching(), aLink));
    QVERIFY(sheet.spinner()->isVisible());
    // With motion off, the spinner shows in the fetching panel but rests at step 0.
    QVERIFY(!sheet.spinner()->isSpinning());
    QCOMPARE(sheet.spinner()->step(), 0);

    Tokens::Motion::setEnabled(true);
    // The spinner only starts on a change into fetching, so the phase goes to typing and back.
    // Found stops it again.
    sheet.setPhase(SaveLinkPhase::typing());
    sheet.setPhase(SaveLinkPhase::fetching());
    QVERIFY(sheet.spinner()->isSpinning());
    sheet.setPhase(SaveLinkPhase::found(xPost()));
    QVERIFY(!sheet.spinner()->isSpinning());
    // Motion is switched off again so the tests after this one run without animation.
    Tokens::Motion::setEnabled(false);
}

void TestSaveLinkSheet::gallery()
{
    const QList<Collection> collections{collection(1, QStringLiteral("Reading"), Swatch::blue)};
    const QList<QPair<QString, SaveLinkPhase>> phases{
        {QStringLiteral("typing"), SaveLinkPhase::typing()},
        {QStringLiteral("typing-problem"), SaveLinkPhase::typing(QStringLiteral("This link is already in your library."))},
        {QStringLiteral("fetching"), SaveLinkPhase::fetching()},
        {QStringLiteral("found-x"), SaveLinkPhase::found(xPost())},
        {QStringLiteral("found-web"), SaveLinkPhase::found(webPost())},
    };
    // Each phase gets a fresh sheet with one collection chosen, so the picker shows "Reading".
    // Only the plain typing look has an empty field.
    for (const auto &[name, phase] : phases) {
        SaveLinkSheet sheet;
        sheet.setCollections(collections);
        sheet.setCollection(collections.at(0).id);
        sheet.setUrl(name == u"typing" ? QString() : aLink);
        sheet.setPhase(phase);
        QVERIFY(test::showWidget(sheet));
        QString why;
        QVERIFY2(gallery::captureAndCheck(sheet, QStringLiteral("savelinksheet-") + name, &why), qPrintable(why));
    }
}

void TestSaveLinkSheet::galleryJapanese()
{
    loadFonts(QLocale(QLocale::Japanese));
    QVERIFY(StashwellUIStrings::table().loadLanguage(QStringLiteral("ja")));
    SaveLinkSheet sheet;
    sheet.setUrl(aLink);
    sheet.setPhase(SaveLinkPhase::found(xPost()));
    // A title other than "Save" shows the Japanese table really loaded.
    QVERIFY(sheet.mainButton()->title() != QStringLiteral("Save"));
    QVERIFY(test::showWidget(sheet));
    QString why;
    const bool drawn = gallery::captureAndCheck(sheet, QStringLiteral("savelinksheet-found-ja"), &why);
    // English is restored before the check, so a failed capture cannot leave Japanese strings for
    // later tests.
    StashwellUIStrings::table().loadLanguage(QStringLiteral("en"));
    QVERIFY2(drawn, qPrintable(why));
}

QTEST_MAIN(TestSaveLinkSheet)
#include "tst_savelinksheet.moc"
