// The save inspector in the narrowest column the library window allows: whatever it shows (a
// download button with its size, a video's placeholder, a 3,000-letter word, a long file name,
// long names and tags), in every language, nothing in it reaches past the column's edge, nothing
// lies under its scroll bar, and its column never scrolls sideways.

#include "ControlTesting.h"
#include "Gallery.h"
#include "InspectorFixtures.h"
#include "StashwellUI/Inspector/SaveInspector.h"
#include "StashwellUI/Playback/InlinePlayer.h"
#include "StashwellUI/Window/LibraryWindowTemplate.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace sw;
using namespace sw::inspectorfixtures;

namespace {

const MediaFolder mediaFolder(url(QStringLiteral("file:///home/ann/Videos/Stashwell")));
const Date now{5000};

// A 3,000-letter word, among others, and a line of its own.
QString longWordText()
{
    return QStringLiteral("Winter light over the harbour ") + QStringLiteral("Lighthouse").repeated(300)
        + QStringLiteral(" and after it\nthe boats");
}

// A view that paints nothing and asks for no room.
class Blank : public QWidget {
public:
    QSize sizeHint() const override { return QSize(0, 0); }
};

ShelfItem shown(const QString &kind)
{
    const QString handle = QStringLiteral("annleeexamplewithaverylonghandle");
    const QString name = QStringLiteral("Ann Lee of the Harbour Photographers' Society and Winter Light Club");
    const std::int64_t bytes = 12'345'678;
    const Post p = post(xLink(handle, QStringLiteral("1899999999999999999")), {video(4000, bytes), image(bytes)},
                        longWordText(), name);
    const QList<Tag> tags{Tag{QStringLiteral("photography")}, Tag{QStringLiteral("winterlightoverthenorthernharbour")},
                          Tag{QStringLiteral("a")}};
    const Save kept(saveID(1), p, Date{1000}, false, std::nullopt, tags, QStringLiteral("A note"), std::nullopt);
    if (kind == u"download")
        return item(kept, LocalCopy::linkOnly());
    if (kind == u"downloading")
        return item(kept, LocalCopy::downloading(1'234'567, bytes));
    if (kind == u"failed")
        return item(kept, LocalCopy::failed(DownloadFailure::unreachable));
    // On this computer, under a long file name.
    return item(kept, LocalCopy::onThisComputer({LocalFile{QStringLiteral("harbour").repeated(30) + QStringLiteral(".mp4"), bytes},
                                                 LocalFile{MediaFolder::fileName(p, 1), bytes}}));
}

// Where `widget` lies across `frame` (one of its ancestors).
QRect across(const QWidget &widget, const QWidget &frame)
{
    return QRect(widget.mapTo(&frame, QPoint(0, 0)), widget.size());
}

QString nameOf(const QWidget &widget)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget.metaObject()->className()), widget.accessibleName().left(40));
}

}  // namespace

class TestInspectorFits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::prepareControls(); }
    void cleanup() { StashwellUIStrings::table().loadLanguage(QStringLiteral("en")); }
    void everythingLiesInsideTheColumn_data();
    void everythingLiesInsideTheColumn();
};

void TestInspectorFits::everythingLiesInsideTheColumn_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("kind");
    for (const char *language : {"en", "ja", "ko", "zh_CN"}) {
        for (const char *kind : {"download", "downloading", "failed", "files"})
            QTest::addRow("%s %s", language, kind) << QString::fromLatin1(language) << QString::fromLatin1(kind);
    }
}

void TestInspectorFits::everythingLiesInsideTheColumn()
{
    QFETCH(QString, language);
    QFETCH(QString, kind);
    QVERIFY(StashwellUIStrings::table().loadLanguage(language));

    const Collection collection{Collection::ID(fixtures::fixedUuid(50)),
                                QStringLiteral("Photographs of the northern harbour in winter"), Swatch::blue};
    ShelfItem item = shown(kind);
    auto *inspector = new SaveInspector(item, {collection}, mediaFolder, now);
    inspector->setHomePath(QStringLiteral("/home/ann"));
    LibraryWindowTemplate window(new Blank, new Blank, new Blank, inspector, new Blank);
    // The least size the window takes.
    window.resize(window.minimumSizeHint().expandedTo(window.minimumSize()).width(), 640);
    QVERIFY(test::showWidget(window));
    window.setShowsInspector(true);
    QTRY_VERIFY(inspector->isVisible());
    QApplication::processEvents();

    // The inspector has the column's least width (less the line along its edge over the content).
    QVERIFY2(inspector->width() <= int(LibraryWindowTemplate::inspectorMinimum),
             qPrintable(QString::number(inspector->width())));
    QScrollArea &scroll = inspector->scrollArea();
    QWidget &viewport = *scroll.viewport();
    QWidget &content = *scroll.widget();
    QVERIFY2(content.width() <= viewport.width(),
             qPrintable(QStringLiteral("content %1 wide, viewport %2").arg(content.width()).arg(viewport.width())));
    QCOMPARE(scroll.horizontalScrollBar()->maximum(), 0);

    // Where the scroll bar lies over the viewport, nothing is.
    const QScrollBar &bar = *scroll.verticalScrollBar();
    const int barLeft = bar.isVisible() ? bar.mapTo(inspector, QPoint(0, 0)).x() - viewport.mapTo(inspector, QPoint(0, 0)).x()
                                        : viewport.width();

    const auto descendants = inspector->findChildren<QWidget *>();
    for (const QWidget *widget : descendants) {
        if (widget->isWindow() || !widget->isVisibleTo(inspector) || widget->size().isEmpty())
            continue;
        // The parts of a view that scrolls inside itself (the note's editor) are its own.
        bool inner = false;
        for (const QWidget *up = widget->parentWidget(); up && up != inspector; up = up->parentWidget()) {
            if (qobject_cast<const QAbstractScrollArea *>(up) && up != &scroll)
                inner = true;
        }
        if (inner)
            continue;
        const QRect inInspector = across(*widget, *inspector);
        QVERIFY2(inInspector.left() >= 0 && inInspector.right() < inspector->width(),
                 qPrintable(QStringLiteral("%1 at %2..%3 in an inspector %4 wide")
                                .arg(nameOf(*widget))
                                .arg(inInspector.left())
                                .arg(inInspector.right())
                                .arg(inspector->width())));
        if (!content.isAncestorOf(widget))
            continue;
        const QRect inViewport = across(*widget, viewport);
        QVERIFY2(inViewport.left() >= 0 && inViewport.right() < barLeft,
                 qPrintable(QStringLiteral("%1 at %2..%3 in a viewport %4 wide, its scroll bar from %5")
                                .arg(nameOf(*widget))
                                .arg(inViewport.left())
                                .arg(inViewport.right())
                                .arg(viewport.width())
                                .arg(barLeft)));
    }
    // For people to look at: the narrow inspector's whole column, in each look.
    if (kind == u"download" || kind == u"files") {
        QString why;
        QVERIFY2(gallery::captureAndCheck(content, QStringLiteral("SaveInspector-narrow-%1-%2").arg(language, kind), &why),
                 qPrintable(why));
    }
}

QTEST_MAIN(TestInspectorFits)
#include "tst_inspectorfits.moc"
