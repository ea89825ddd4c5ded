/*
 * Checks how the design system's surfaces paint: wells, panes and cards, the selected-row tint,
 * the dotted canvas grid, the soft scroll edges with their inherited frost, and the gallery sheet
 * that shows them together. Most tests paint into an image and read back pixels or alpha,
 * comparing the production painter against a reference drawn directly with QPainter, against a
 * single unbanded paint, or against a freshly made widget. Tests that switch the shared Theme
 * singleton's surface or appearance rely on cleanup() to put back solid and light after each test
 * function. Otherwise a later test would start on glass or dark.
 */
#include "StashwellUI/Design/ContinuousShape.h"
#include "Gallery.h"
#include "PaintTesting.h"
#include "StashwellUI/Design/SoftScrollEdges.h"
#include "StashwellUI/Design/RectWise.h"
#include "StashwellUI/Design/Surfaces.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Design/PaintMemo.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

// Registers the enum with Qt's meta-type system, which QTest::addColumn<Surface> and
// QFETCH(Surface, ...) need so that data rows can carry a surface.
Q_DECLARE_METATYPE(sw::Surface)

using namespace sw;

namespace {

// The colour a painted pixel has, un-premultiplied.
QColor pixel(const QImage &image, int x, int y)
{
    // Converting to non-premultiplied ARGB32 first means the RGB read back is the true colour even
    // where alpha is partial. In a premultiplied image, a half-transparent pixel would report its
    // channels roughly halved.
    return QColor::fromRgba(image.convertToFormat(QImage::Format_ARGB32).pixel(x, y));
}

bool near(double a, double b, double tolerance = 0.02)
{
    return qAbs(a - b) <= tolerance;
}

// A long list for the soft edges to fade, in the theme's text colour.
class Rows : public QWidget {
public:
    // Thirty rows of 24 px give 720 px, well over the 380 px scroll area on the sheet, so the list
    // really scrolls and the bottom band has content to fade over.
    QSize sizeHint() const override { return QSize(180, 30 * 24); }

protected:
    // Draws every row each time, with no clipping to the exposed region; the list is small enough
    // for a test sheet.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(Tokens::Typography::body.font());
        painter.setPen(Tokens::Colors::text());
        for (int i = 0; i < 30; ++i)
            painter.drawText(QRectF(12, i * 24, width() - 12, 24), Qt::AlignVCenter, QStringLiteral("Row %1").arg(i + 1));
    }
};

// Every surface of the design system on one sheet, over the dotted canvas, with soft scroll edges
// over a scrolling list: the gallery's picture of the surfaces.
class SurfaceSheet : public QWidget {
public:
    // Builds only the scrolling list with its soft edges; everything else on the sheet is painted
    // directly in paintEvent.
    SurfaceSheet()
    {
        m_list = new QScrollArea(this);
        // Placed at x 500, to the right of the last card, which ends at 486.
        m_list->setGeometry(500, 20, 200, 380);
        m_list->setFrameShape(QFrame::NoFrame);
        // A transparent background lets the dot grid painted by the sheet show behind the rows, as
        // it does on glass.
        m_list->setStyleSheet(QStringLiteral("background: transparent;"));
        // With the bar always off, the viewport keeps its full 200 px width and the soft-edge
        // bands span it.
        m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_list->setWidget(new Rows);
        auto *edges = new SoftScrollEdges(m_list, true, true);
        // A top inset of 20 makes the top band cover the inset plus the fade tail, the same way
        // the title-bar row in softEdgeBands grows from the tail alone to 80 px with an inset of
        // 52.
        edges->setSafeAreaInsets(QMargins(0, 20, 0, 0));
        // The frost is set on the sheet rather than on the scroll area. The overlay finds it by
        // looking up the parent chain, as frostSettingIsInherited checks.
        ScrollEdgeFrostSetting::set(*this, [](QPainter &painter, const QRectF &band, Qt::Edge edge) {
            QLinearGradient gradient(band.topLeft(), band.bottomLeft());
            QColor solid = Tokens::Colors::window();
            QColor clear = solid;
            clear.setAlpha(0);
            // The opaque window colour sits at the band's outer edge (stop 0 for the top band,
            // stop 1 for the bottom) and fades to clear toward the content, so rows dissolve as
            // they reach the edge.
            gradient.setColorAt(edge == Qt::TopEdge ? 0 : 1, solid);
            gradient.setColorAt(edge == Qt::TopEdge ? 1 : 0, clear);
            painter.fillRect(band, gradient);
        });
    }

    QSize sizeHint() const override { return QSize(720, 420); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The grid is painted first, across the whole sheet, so every surface below lands on top
        // of it. On glass it leaves the gaps between dots transparent, which the gallery test
        // reads at the corner.
        DotGrid::paint(painter, QRectF(rect()));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(Tokens::Typography::caption.font());

        // The label goes in a strip below the given rect. Adjusting the top by height+4 and the
        // bottom by 24 gives a 20 px strip starting 4 px under it; for the panel at y 20 with
        // height 120, that strip runs from y 144 to 164.
        const auto label = [&](const QRectF &rect, const QString &text) {
            painter.setPen(Tokens::Colors::textSecondary());
            painter.drawText(rect.adjusted(0, rect.height() + 4, 0, 24), Qt::AlignLeft | Qt::AlignTop, text);
        };

        const QRectF panel(20, 20, 220, 120);
        // The panel's contents are handed to paint as a callable instead of being drawn after it
        // returns.
        PaneSurface::panel(Tokens::Radius::lg).paint(painter, panel, [&] {
            // Two wells stacked inside the panel: the default well, and one given the field
            // colour, which the wellFollowsTheSurface test shows keeps the surface's opacity.
            WellStyle::well().fill(painter, panel.adjusted(16, 40, -16, -40), Tokens::Radius::sm);
            WellStyle::well(Tokens::Colors::field()).fill(painter, panel.adjusted(16, 90, -16, -12), Tokens::Radius::sm);
            painter.setPen(Tokens::Colors::text());
            painter.setFont(Tokens::Typography::headline.font());
            painter.drawText(panel.adjusted(16, 10, -16, 0), QStringLiteral("Panel"));
        });
        label(panel, QStringLiteral("panel, wells"));

        struct CardState {
            bool selected;
            bool hovered;
            QString name;
        };
        // The three looks a card can have. Selected and hovered together is left out here because
        // cardBorders shows selection wins.
        const CardState states[] = {{false, false, QStringLiteral("card")},
                                    {false, true, QStringLiteral("hovered")},
                                    {true, false, QStringLiteral("selected")}};
        // Cards are 70 px wide and step by 78, leaving an 8 px gap: x 260, 338 and 416.
        double x = 260;
        for (const CardState &state : states) {
            const QRectF card(x, 20, 70, 120);
            PaneSurface::card(state.selected, state.hovered, Tokens::Radius::card).paint(painter, card);
            label(card, state.name);
            x += 78;
        }

        // Two rows, 44 px apart at y 190 and 234, with only the first selected so the sheet shows
        // tinted and plain rows side by side.
        for (int i = 0; i < 2; ++i) {
            const QRectF row(20, 190 + i * 44, 220, Tokens::Size::row);
            // The tint is painted behind before the text and over it after, so the fill sits under
            // the label while the outline covers it.
            SelectedTint::paintBehind(painter, row, i == 0, Tokens::Radius::sm);
            painter.setPen(Tokens::Colors::text());
            painter.setFont(Tokens::Typography::body.font());
            painter.drawText(row.adjusted(12, 0, 0, 0), Qt::AlignVCenter,
                             i == 0 ? QStringLiteral("Selected row") : QStringLiteral("Row"));
            SelectedTint::paintOver(painter, row, i == 0, Tokens::Radius::sm);
        }
    }

private:
    // Owned by the sheet through Qt's parent, since the scroll area is created with this as
    // parent.
    QScrollArea *m_list = nullptr;
};

}  // namespace

class TestSurfaces : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls cleanup after every test function, so any function that changes the Theme
    // singleton still hands the next one the default theme.
    void cleanup();

    void wellFollowsTheSurface_data();
    void wellFollowsTheSurface();
    void paneFillFollowsTheSurface_data();
    void paneFillFollowsTheSurface();
    void panesKeepBitmapsOnlyOfACardsSize_data();
    void panesKeepBitmapsOnlyOfACardsSize();
    void cardBorders_data();
    void cardBorders();
    void selectedTint();
    void surfaceRawValues_data();
    void surfaceRawValues();
    void dotGridPositions_data();
    void dotGridPositions();
    void dotGridBackground();
    void dotGridHidesWhatIsUnderItOnlyOnSolid_data();
    void dotGridHidesWhatIsUnderItOnlyOnSolid();
    void dotGridStampedAsDrawn_data();
    void dotGridStampedAsDrawn();
    void bandsPaintWhatOnePaintPaints_data();
    void bandsPaintWhatOnePaintPaints();
    void dotGridResizedShowsWhatANewOneShows_data();
    void dotGridResizedShowsWhatANewOneShows();
    void dotGridPartsShowTheirPlace_data();
    void dotGridPartsShowTheirPlace();
    void softEdgeBands_data();
    void softEdgeBands();
    void softEdgesPaintOnlyWithAFrost();
    void softEdgesFadeOnlyScrolledContent();
    void softEdgesLetClicksThrough();
    void softEdgesRepaintOnlyChangedBands_data();
    void softEdgesFrostOnlyWhatAVeilLeaves_data();
    void softEdgesFrostOnlyWhatAVeilLeaves();
    void softEdgesRepaintOnlyChangedBands();
    void frostSettingIsInherited();
    void gallery();
};

void TestSurfaces::cleanup()
{
    Theme::instance().setSurface(Surface::solid);
    Theme::instance().setAppearance(Appearance::light);
}

// A pane of a card's size is kept as a bitmap for each size it is drawn at; a list's pane, which a
// shelf paints cut to each band it paints (of any height), is drawn from pieces kept once.
void TestSurfaces::panesKeepBitmapsOnlyOfACardsSize_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("keptBySize");
    QTest::newRow("a list's pane cut to a band") << QSizeF(1200, 200) << false;
    QTest::newRow("a wide pane") << QSizeF(620, 200) << false;
    QTest::newRow("a card") << QSizeF(280, 300) << true;
}

// A pane of card size is expected to leave one memo entry per height drawn, while wide panes and
// bands are built from a fixed few pieces whatever their height.
void TestSurfaces::panesKeepBitmapsOnlyOfACardsSize()
{
    QFETCH(QSizeF, size);
    QFETCH(bool, keptBySize);
    // Emptying the memo first means the count afterwards reflects only the panes drawn here.
    PaintMemo::clear();
    QImage image(1300, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const PaneSurface pane = PaneSurface::panel(Tokens::Radius::lg);
    // Each pass adds i/2 to the height, so i = 0,1 draw +0, i = 2,3 draw +1, and so on up to +23:
    // 24 distinct heights.
    constexpr int kHeights = 24;
    // Each height twice: a drawing is kept from its second time on.
    for (int i = 0; i < 2 * kHeights; ++i)
        pane.paint(painter, QRectF(QPointF(10, 10), size + QSizeF(0, i / 2)), Surface::solid);
    // Kept by size means at least one entry per height (24 or more). Otherwise the memo must stay
    // at six entries or fewer, however many heights were drawn. The count is printed on failure.
    QVERIFY2(keptBySize ? PaintMemo::count() >= kHeights : PaintMemo::count() <= 6, qPrintable(QString::number(PaintMemo::count())));
}

void TestSurfaces::wellFollowsTheSurface_data()
{
    QTest::addColumn<Surface>("surface");
    QTest::addColumn<double>("opacity");
    QTest::newRow("solid") << Surface::solid << 1.0;
    QTest::newRow("glass") << Surface::glass << 0.4;
}

// The well paints the window colour at an opacity set by the surface: full on solid and 0.4 on
// glass.
void TestSurfaces::wellFollowsTheSurface()
{
    QFETCH(Surface, surface);
    QFETCH(double, opacity);
    const QColor base = Tokens::Colors::window();
    // The window token must be opaque, or the alpha read at the centre would mix the token's own
    // alpha with the surface opacity.
    QVERIFY(base.alphaF() > 0.99);
    QImage image = test::clearCanvas(QSize(40, 40));
    {
        QPainter painter(&image);
        // The surface is passed explicitly here, so this part does not depend on the theme.
        WellStyle::well().fill(painter, QRectF(0, 0, 40, 40), 8, surface);
    }
    // The centre of a 40 px square lies far from the 8 px rounded corners, so no antialiasing
    // touches it.
    const QColor centre = pixel(image, 20, 20);
    QVERIFY2(near(centre.alphaF(), opacity), qPrintable(QString::number(centre.alphaF())));
    QVERIFY(test::sameColour(centre, base, 4));

    // The surface in force is the default.
    Theme::instance().setSurface(surface);
    // With no surface given, resolved() must match the explicit call for the surface now in force.
    QCOMPARE(WellStyle::well().resolved(), WellStyle::well().resolved(surface));
    // A custom colour takes the same opacity: red resolves to alpha 0.4 on glass. The float cast
    // matches the float that alphaF() returns, so the comparison is exact.
    QCOMPARE(WellStyle::well(Qt::red).resolved().alphaF(), float(opacity));
}

void TestSurfaces::paneFillFollowsTheSurface_data()
{
    QTest::addColumn<Surface>("surface");
    QTest::addColumn<double>("fillOpacity");
    QTest::newRow("solid") << Surface::solid << 1.0;
    QTest::newRow("glass") << Surface::glass << 0.55;
}

// The pane fill is the panel token's colour scaled by a surface factor: 1.0 on solid and 0.55 on
// glass.
void TestSurfaces::paneFillFollowsTheSurface()
{
    QFETCH(Surface, surface);
    QFETCH(double, fillOpacity);
    // A radius of 0 keeps corners square, so the sampled edge pixel is on a straight line.
    const PaneSurface panel = PaneSurface::panel(0);
    QImage image = test::clearCanvas(QSize(40, 40));
    {
        QPainter painter(&image);
        panel.paint(painter, QRectF(0, 0, 40, 40), surface);
    }
    // Inside: the fill alone.
    const QColor inside = pixel(image, 20, 20);
    // The expected alpha multiplies the two factors. On glass a panel token with alpha a reads
    // back as 0.55 × a, within the 0.02 tolerance.
    QVERIFY2(near(inside.alphaF(), fillOpacity * Tokens::Colors::panel().alphaF()), qPrintable(QString::number(inside.alphaF())));
    // On the border: the line colour over the fill, the same on both surfaces when the line is
    // opaque enough to tell.
    QImage lineOnly = test::clearCanvas(QSize(40, 40));
    {
        QPainter painter(&lineOnly);
        // paintOver is called alone on a clear canvas to isolate the border line from the fill.
        panel.paintOver(painter, QRectF(0, 0, 40, 40));
    }
    QVERIFY(pixel(lineOnly, 20, 0).alpha() > 0);   // drawn inside the edge: the outermost row
    QCOMPARE(pixel(lineOnly, 20, 20).alpha(), 0);
}

void TestSurfaces::cardBorders_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QString>("stroke");
    QTest::addColumn<double>("strokeOpacity");
    QTest::addColumn<double>("lineWidth");
    QTest::newRow("resting") << false << false << QStringLiteral("lineStrong") << 1.0 << 1.0;
    QTest::newRow("hovered") << false << true << QStringLiteral("muted") << 0.45 << 1.0;
    QTest::newRow("selected") << true << false << QStringLiteral("accent") << 1.0 << 2.0;
    QTest::newRow("selected wins over hovered") << true << true << QStringLiteral("accent") << 1.0 << 2.0;
}

// Each card state is checked for its stroke colour, line width, fill and radius in both light and
// dark, and then for how deep its border paints.
void TestSurfaces::cardBorders()
{
    QFETCH(bool, selected);
    QFETCH(bool, hovered);
    QFETCH(QString, stroke);
    QFETCH(double, strokeOpacity);
    QFETCH(double, lineWidth);
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        // The appearance is set on the theme because PaneSurface::card reads colours from the
        // theme in force, while the expected colour is looked up for the appearance explicitly.
        Theme::instance().setAppearance(appearance);
        const PaneSurface card = PaneSurface::card(selected, hovered, 18);
        QColor expected = *Tokens::Colors::token(stroke, appearance);
        // The stroke is the named token with its alpha scaled. A hovered card uses the muted token
        // at 0.45 of that token's own alpha.
        expected.setAlphaF(float(expected.alphaF() * strokeOpacity));
        QCOMPARE(card.stroke, expected);
        QCOMPARE(card.lineWidth, lineWidth);
        QCOMPARE(card.fill, Tokens::Colors::card());
        QCOMPARE(card.radius, 18.0);
    }
    // A selected card's border is two pixels deep, a resting one only one.
    QImage image = test::clearCanvas(QSize(60, 60));
    {
        QPainter painter(&image);
        // Radius 0, so row 1 at x 30 is reached only by the line's thickness, not by a corner
        // curve.
        PaneSurface::card(selected, hovered, 0).paintOver(painter, QRectF(0, 0, 60, 60));
    }
    // A 1 px line covers only row 0, while a 2 px line also covers row 1, so row 1 is painted
    // exactly when lineWidth is above one.
    QCOMPARE(pixel(image, 30, 1).alpha() > 0, lineWidth > 1);
}

void TestSurfaces::selectedTint()
{
    QImage off = test::clearCanvas(QSize(40, 20));
    QImage on = test::clearCanvas(QSize(40, 20));
    // Both images are painted by the same code, differing only in the selected flag; the pair
    // holds a pointer, so each painter draws into the real image.
    for (auto [image, flag] : {std::pair{&off, false}, std::pair{&on, true}}) {
        QPainter painter(image);
        SelectedTint::paintBehind(painter, QRectF(0, 0, 40, 20), flag, 6);
        SelectedTint::paintOver(painter, QRectF(0, 0, 40, 20), flag, 6);
    }
    // When unselected, neither call may paint anything at all.
    QVERIFY(gallery::isBlank(off));
    QCOMPARE(pixel(off, 20, 10).alpha(), 0);
    const QColor inside = pixel(on, 20, 10);
    // Inside the row only the tint shows: the accent colour at alpha 0.14.
    QVERIFY(near(inside.alphaF(), 0.14));
    QVERIFY(test::sameColour(inside, Tokens::Colors::accent(), 4));
    // On the top edge the outline is composed over the tint with source-over: 0.14 + 0.45 × (1 −
    // 0.14) ≈ 0.527, allowed 0.03 for antialiasing.
    QVERIFY(near(pixel(on, 20, 0).alphaF(), 0.14 + 0.45 * (1 - 0.14), 0.03));
    // The tint does not depend on the surface.
    Theme::instance().setSurface(Surface::glass);
    QImage glass = test::clearCanvas(QSize(40, 20));
    {
        QPainter painter(&glass);
        SelectedTint::paintBehind(painter, QRectF(0, 0, 40, 20), true, 6);
        SelectedTint::paintOver(painter, QRectF(0, 0, 40, 20), true, 6);
    }
    // Pixel-for-pixel the same as the solid result painted before the switch.
    QCOMPARE(glass, on);
}

void TestSurfaces::surfaceRawValues_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<int>("surface");   // -1: none
    QTest::newRow("solid") << QStringLiteral("solid") << int(Surface::solid);
    QTest::newRow("glass") << QStringLiteral("glass") << int(Surface::glass);
    QTest::newRow("letter case differs") << QStringLiteral("Glass") << -1;
    QTest::newRow("padded before") << QStringLiteral(" solid") << -1;
    QTest::newRow("padded after") << QStringLiteral("glass ") << -1;
    QTest::newRow("empty") << QString() << -1;
}

// Parsing is exact. Different letter case, surrounding spaces or an empty string give no surface.
// Each accepted value turns back into the very string it came from.
void TestSurfaces::surfaceRawValues()
{
    QFETCH(QString, raw);
    QFETCH(int, surface);
    const std::optional<Surface> parsed = surfaceFromRawValue(raw);
    QCOMPARE(parsed.has_value(), surface >= 0);
    if (parsed) {
        QCOMPARE(int(*parsed), surface);
        QCOMPARE(surfaceRawValue(*parsed), raw);
    }
}

void TestSurfaces::dotGridPositions_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QList<QPointF>>("dots");
    QTest::newRow("far edges on a step") << QSizeF(28, 20)
                                         << QList<QPointF>{{0, 0}, {0, 14}, {14, 0}, {14, 14}, {28, 0}, {28, 14}};
    QTest::newRow("smaller than a step") << QSizeF(13, 13.9) << QList<QPointF>{{0, 0}};
    QTest::newRow("empty") << QSizeF(0, 0) << QList<QPointF>{{0, 0}};
    QTest::newRow("negative") << QSizeF(-1, 10) << QList<QPointF>{};
}

// The dots sit on a 14 px step from the origin, including the far edges when a size lands exactly
// on a step: 28 wide gives x 0, 14, 28. A size smaller than one step, even an empty one, still
// gets the origin dot. A negative size gets none.
void TestSurfaces::dotGridPositions()
{
    QFETCH(QSizeF, size);
    QFETCH(QList<QPointF>, dots);
    QCOMPARE(DotGrid::dotOrigins(size), dots);
}

// Checked on every surface, on a 30 px square holding dots at 0, 14 and 28.
void TestSurfaces::dotGridBackground()
{
    for (Surface surface : allSurfaces) {
        QImage image = test::clearCanvas(QSize(30, 30));
        {
            QPainter painter(&image);
            DotGrid::paint(painter, QRectF(0, 0, 30, 30), surface);
        }
        // Between dots: the window colour on solid, nothing on glass.
        const QColor between = pixel(image, 7, 7);
        if (surface == Surface::solid)
            QCOMPARE(between, Tokens::Colors::window());
        else
            QCOMPARE(between.alpha(), 0);
        // A dot at 14, 14 differs from the ground around it.
        QVERIFY(pixel(image, 14, 14) != between);
    }
}

// The grid drawn dot by dot, every dot of `size`, over the ground of `surface`.
static QImage dotsOneByOne(const QSize &canvas, const QRectF &rect, Surface surface, bool dots = true)
{
    QImage image = test::clearCanvas(canvas);
    QPainter painter(&image);
    // The ground is painted only on solid, matching dotGridBackground, where glass leaves the gaps
    // transparent.
    if (surface == Surface::solid)
        painter.fillRect(rect, Tokens::Colors::window());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Tokens::Colors::dot());
    // Asking for origins of a negative size yields none (see dotGridPositions), so with dots false
    // the image is the ground alone, used to check what lies outside an exposed part.
    for (const QPointF &origin : DotGrid::dotOrigins(dots ? rect.size() : QSizeF(-1, -1)))
        painter.drawEllipse(QRectF(origin + rect.topLeft(), QSizeF(1, 1)));
    return image;
}

// The grid stands in for what lies under it only where it paints every pixel: on solid. On glass
// (also after a switch either way) what is under it shows between the dots.
void TestSurfaces::dotGridHidesWhatIsUnderItOnlyOnSolid_data()
{
    QTest::addColumn<Surface>("made");
    QTest::addColumn<Surface>("shown");
    QTest::newRow("solid") << Surface::solid << Surface::solid;
    QTest::newRow("glass") << Surface::glass << Surface::glass;
    QTest::newRow("solid, then glass") << Surface::solid << Surface::glass;
    QTest::newRow("glass, then solid") << Surface::glass << Surface::solid;
}

// Made on one surface and shown on possibly another, the grid must hide the widget under it on
// solid and let it show through on glass, read from the real window on screen.
void TestSurfaces::dotGridHidesWhatIsUnderItOnlyOnSolid()
{
    QFETCH(Surface, made);
    QFETCH(Surface, shown);
    // A parent that paints only a flat colour; the grid child covers it completely.
    struct Under : QWidget {
        QColor colour = Qt::red;
        void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), colour); }
    } under;
    under.resize(60, 60);
    Theme::instance().setSurface(made);
    // The grid is created while the `made` surface is in force, so a grid that fixed its opaque
    // claim at construction would show up after the switch.
    auto *grid = new DotGrid(&under);
    grid->setGeometry(under.rect());
    under.show();
    QVERIFY(QTest::qWaitForWindowExposed(&under));
    // Repainted in the window as it is on screen, in another colour: under a grid that claimed to
    // cover itself without doing so, the last colour would stay.
    Theme::instance().setSurface(shown);
    under.colour = Qt::blue;
    under.repaint();
    // Grabbing the window from the screen reads what was really composited, not what the grid
    // would render by itself. Pixel (7, 7) falls between dots.
    const QColor between = under.screen()->grabWindow(under.winId()).toImage().pixelColor(7, 7);
    // On glass the new blue must show between the dots; on solid the grid's window colour must,
    // within two units per channel.
    QVERIFY(test::sameColour(between, shown == Surface::glass ? QColor(Qt::blue) : Tokens::Colors::window(), 2));
}

void TestSurfaces::bandsPaintWhatOnePaintPaints_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("clip");   // null: none
    QTest::newRow("shorter than a band") << QRectF(3, 5, 40, 50) << qreal(1) << QRect();
    QTest::newRow("a tall divider") << QRectF(10, 0, 1, 300) << qreal(1) << QRect();
    QTest::newRow("off whole pixels") << QRectF(2.5, 3.25, 80.5, 250.5) << qreal(1) << QRect();
    QTest::newRow("twice the pixels") << QRectF(2.5, 3.25, 80.5, 140.5) << qreal(2) << QRect();
    QTest::newRow("within a clip") << QRectF(0, 0, 100, 300) << qreal(1) << QRect(20, 40, 50, 170);
}

// Painting band by band changes no pixel: a translucent fill and an image drawn at an opacity
// land as they do in one paint, and nothing lands outside a clip set before.
void TestSurfaces::bandsPaintWhatOnePaintPaints()
{
    // The same drawing is done once directly and once through paintInBands into separate canvases,
    // and the two images must be identical.
    QFETCH(QRectF, area);
    QFETCH(qreal, ratio);
    QFETCH(QRect, clip);
    // The stamp is translucent (alpha 200), so any pixel drawn twice where bands meet would come
    // out darker.
    QImage stamp(QSize(30, 30), QImage::Format_ARGB32_Premultiplied);
    stamp.fill(QColor(20, 120, 220, 200));
    const auto paint = [&](bool banded) {
        // The canvas is scaled by the ratio and tagged with it, so logical coordinates stay
        // 120×320 while the ratio-2 row paints at twice the pixels.
        QImage canvas(QSize(120, 320) * ratio, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(ratio);
        // A white ground makes any extra or missing blending visible in the colour channels.
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        // A null QRect in the data means no clip; otherwise the clip is set before banding and
        // must still limit what lands.
        if (!clip.isNull())
            painter.setClipRect(clip);
        const auto draw = [&] {
            // The fill is translucent and the pixmap is drawn at opacity 0.5, so overlapping bands
            // or seams would change pixels.
            painter.fillRect(area, QColor(200, 30, 30, 90));
            painter.setOpacity(0.5);
            painter.drawTiledPixmap(area, QPixmap::fromImage(stamp));
            painter.setOpacity(1);
        };
        // The same draw callable is handed to paintInBands with the whole area, or called once
        // directly.
        if (banded)
            paintInBands(painter, area, draw);
        else
            draw();
        return canvas;
    };
    // Exact equality: not one pixel may differ between banded and direct painting.
    QCOMPARE(paint(true), paint(false));
}

void TestSurfaces::dotGridResizedShowsWhatANewOneShows_data()
{
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("then");
    QTest::addColumn<Surface>("surface");
    QTest::newRow("narrower") << QSize(300, 200) << QSize(217, 200) << Surface::solid;
    QTest::newRow("shorter, on glass") << QSize(300, 200) << QSize(300, 131) << Surface::glass;
    QTest::newRow("wider and shorter") << QSize(200, 200) << QSize(333, 150) << Surface::solid;
    QTest::newRow("narrower, then back") << QSize(300, 200) << QSize(300, 200) << Surface::solid;
}

// The grid keeps its painted pixels across sizes: whatever it was before, it shows at a size what
// a grid made at that size shows.
void TestSurfaces::dotGridResizedShowsWhatANewOneShows()
{
    // Whatever the grid painted and kept at earlier sizes, its picture at the final size must
    // match a grid created at that size.
    QFETCH(QSize, first);
    QFETCH(QSize, then);
    QFETCH(Surface, surface);
    Theme::instance().setSurface(surface);
    // Rendering into a clear canvas of the grid's current size forces a full paint at that size.
    const auto grab = [](DotGrid &grid) {
        QImage image = test::clearCanvas(grid.size());
        grid.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    DotGrid resized;
    // Grabs at the first size and at half of it (300×200 becomes 150×100) make the grid paint and
    // keep pixels at each, before the final resize.
    resized.resize(first);
    (void)grab(resized);
    resized.resize(first / 2);
    (void)grab(resized);
    resized.resize(then);
    DotGrid fresh;
    fresh.resize(then);
    QCOMPARE(grab(resized), grab(fresh));
}

void TestSurfaces::dotGridPartsShowTheirPlace_data()
{
    QTest::addColumn<QRect>("exposed");
    QTest::addColumn<QPoint>("at");
    // Offsets in the rows are built from the tile side, so the exposed parts fall inside one
    // repeat, straddle a repeat's corner, or run down or across several repeats.
    const int side = DotGrid::tileSide;
    QTest::newRow("within the first repeat") << QRect(3, 5, 100, 60) << QPoint(3, 5);
    QTest::newRow("across a repeat's edge") << QRect(side - 20, side - 7, 50, 30) << QPoint(side - 20, side - 7);
    QTest::newRow("a gutter down the grid") << QRect(side + 30, 0, 16, 3 * side + 11) << QPoint(side + 30, 0);
    QTest::newRow("a band across it") << QRect(0, 2 * side + 1, 3 * side + 40, 9) << QPoint(0, 2 * side + 1);
    // Here the destination differs from the exposed rect's corner, so the part is moved as it is
    // drawn.
    QTest::newRow("drawn elsewhere") << QRect(side - 3, 41, side + 6, 2 * side) << QPoint(17, 4);
}

// A part of the grid, drawn where the caller asks, shows the pixels that part of the whole grid
// has: the parts that cross the edges of the square the grid repeats take each piece from its place.
// So do the parts of a region, drawn together.
void TestSurfaces::dotGridPartsShowTheirPlace()
{
    QFETCH(QRect, exposed);
    QFETCH(QPoint, at);
    // Four tiles wide and three tiles plus 20 tall, so every row's exposed rect lies inside the
    // grid and crosses or fits the repeats as its name says.
    const QSize size(4 * DotGrid::tileSide, 3 * DotGrid::tileSide + 20);
    for (Surface surface : allSurfaces) {
        Theme::instance().setSurface(surface);
        DotGrid grid;
        grid.resize(size);
        QImage whole = test::clearCanvas(size);
        {
            QPainter painter(&whole);
            // A null exposed rect paints the whole grid, which serves as the reference for every
            // part.
            DotGrid::paintExposed(painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(), surface);
        }
        // That part of the whole at the place asked for, and nothing anywhere else.
        QImage expected = test::clearCanvas(size);
        // The expected image holds the same pixels cut from the whole, drawn with their corner at
        // `at`.
        QPainter(&expected).drawImage(at, whole.copy(exposed));
        QImage part = test::clearCanvas(size);
        {
            QPainter painter(&part);
            grid.paintPart(painter, exposed, at);
        }
        QCOMPARE(part, expected);
        // As one part of a region, beside another part moved alike: each lands at its place.
        const QRect beside = QRect(exposed.right() + 9, exposed.top() + 2, 7, exposed.height()) & QRect(QPoint(), size);
        QVERIFY(!beside.isEmpty());
        // The strip is moved by the same offset as the first part, at − exposed.topLeft(), so the
        // two keep their relative places.
        QPainter(&expected).drawImage(beside.topLeft() + at - exposed.topLeft(), whole.copy(beside));
        QImage parts = test::clearCanvas(size);
        {
            QPainter painter(&parts);
            // The region holds both rects; paintParts takes that region and a single offset
            // instead of a destination point.
            grid.paintParts(painter, QRegion(exposed).united(beside), at - exposed.topLeft());
        }
        QCOMPARE(parts, expected);
    }
}

void TestSurfaces::dotGridStampedAsDrawn_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRectF>("exposed");    // null: the whole rect
    QTest::newRow("whole canvas") << QRectF(0, 0, 500, 300) << QRectF();
    QTest::newRow("moved by whole pixels") << QRectF(7, 3, 480, 290) << QRectF();
    QTest::newRow("moved by half a pixel") << QRectF(7.5, 3.5, 480, 290) << QRectF();
    QTest::newRow("a strip exposed") << QRectF(0, 0, 500, 300) << QRectF(0, 250, 500, 30);
    QTest::newRow("a corner exposed, off the steps") << QRectF(2, 2, 490, 290) << QRectF(101, 33, 250, 120);
}

// However the grid is painted (stamped from a tile on whole pixels, limited to what is exposed),
// the pixels are those of every dot drawn one by one, and nothing lands outside what is exposed.
void TestSurfaces::dotGridStampedAsDrawn()
{
    // On every surface, the stamped grid is compared pixel by pixel with the reference drawn dot
    // by dot, inside the exposed rect and outside it.
    QFETCH(QRectF, rect);
    QFETCH(QRectF, exposed);
    const QSize canvas(500, 300);
    for (Surface surface : allSurfaces) {
        // The full reference and the ground-only image are drawn on the same surface and at the
        // same offset as the grid under test.
        const QImage expected = dotsOneByOne(canvas, rect, surface);
        const QImage ground = dotsOneByOne(canvas, rect, surface, false);
        QImage image = test::clearCanvas(canvas);
        {
            QPainter painter(&image);
            DotGrid::paintExposed(painter, rect, exposed, surface);
        }
        // Outside the exposed rect, rounded outward to whole pixels, only the ground may show; a
        // null exposed rect makes the whole canvas count as inside.
        const QRect inside = exposed.isNull() ? QRect(QPoint(0, 0), canvas) : exposed.toAlignedRect();
        int differing = 0;
        int dots = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const QRgb got = image.pixel(x, y);
                if (!inside.contains(x, y)) {
                    // Outside what is exposed: the ground alone.
                    if (got != ground.pixel(x, y))
                        ++differing;
                    continue;
                }
                const QRgb want = expected.pixel(x, y);
                // The pixel 7 px in from the rect's origin (truncated, so 7.5 gives 7) lies
                // between the dots at 0 and 14 from the grid origin, so it holds the ground; any
                // pixel unlike it counts as part of a dot.
                if (want != expected.pixel(7 + int(rect.left()), 7 + int(rect.top())))
                    ++dots;
                if (got != want)
                    ++differing;
            }
        }
        // At least one dot must fall inside, or a grid that painted nothing over a matching ground
        // would pass.
        QVERIFY(dots > 0);
        QCOMPARE(differing, 0);
    }
}

// The band on a chosen edge spans the inset plus the fade tail: the 28 px bands with no insets, 52
// + 28 = 80 under the title bar, and 30 + 28 = 58 from y 342 over the status bar. A null rect
// stands for no band.
void TestSurfaces::softEdgeBands_data()
{
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<QMargins>("insets");
    QTest::addColumn<QRectF>("topBand");      // null: none
    QTest::addColumn<QRectF>("bottomBand");
    const QSize size(300, 400);
    QTest::newRow("both, no insets") << true << true << QMargins() << QRectF(0, 0, 300, 28) << QRectF(0, 372, 300, 28);
    QTest::newRow("under a title bar of 52") << true << false << QMargins(0, 52, 0, 0) << QRectF(0, 0, 300, 80) << QRectF();
    QTest::newRow("over a status bar of 30") << false << true << QMargins(0, 52, 0, 30) << QRectF() << QRectF(0, 342, 300, 58);
    QTest::newRow("neither") << false << false << QMargins(0, 52, 0, 30) << QRectF() << QRectF();
}

void TestSurfaces::softEdgeBands()
{
    QFETCH(bool, top);
    QFETCH(bool, bottom);
    QFETCH(QMargins, insets);
    QFETCH(QRectF, topBand);
    QFETCH(QRectF, bottomBand);
    QWidget content;
    content.resize(300, 400);
    // The overlay is made over the content with the top and bottom bands chosen by the row.
    SoftScrollEdges edges(&content, top, bottom);
    content.show();
    // Insets are set after showing, and the bands must still follow them.
    edges.setSafeAreaInsets(insets);
    // The overlay covers the whole content, not just the bands.
    QCOMPARE(edges.geometry(), content.rect());
    QCOMPARE(edges.band(Qt::TopEdge).value_or(QRectF()), topBand);
    QCOMPARE(edges.band(Qt::BottomEdge).value_or(QRectF()), bottomBand);

    // The frost is asked once per chosen edge, for that edge's band.
    QList<std::pair<Qt::Edge, QRectF>> calls;
    // The frost only records its calls, so the test sees which bands were asked for and with what
    // rect.
    ScrollEdgeFrostSetting::set(content, [&](QPainter &, const QRectF &band, Qt::Edge edge) { calls.append({edge, band}); });
    QImage image(content.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    edges.render(&image);
    // One call per chosen edge: two, one or none depending on the row.
    QCOMPARE(calls.size(), int(top) + int(bottom));
    for (const auto &[edge, band] : calls)
        QCOMPARE(band, edge == Qt::TopEdge ? topBand : bottomBand);

    // The overlay follows the content's size.
    content.resize(200, 100);
    // After the content shrinks to 200×100, the overlay's geometry matches it without any call on
    // the overlay.
    QCOMPARE(edges.geometry(), QRect(0, 0, 200, 100));
}

// Without a frost setting the overlay paints nothing; with one, whatever the frost paints is
// limited to the bands.
void TestSurfaces::softEdgesPaintOnlyWithAFrost()
{
    QWidget content;
    content.resize(100, 100);
    SoftScrollEdges edges(&content, true, true);
    QImage image(content.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    edges.render(&image);
    QVERIFY(gallery::isBlank(image));
    // The top band on a 100 px widget is still fully transparent at y 5, confirming nothing was
    // drawn.
    QCOMPARE(image.pixelColor(50, 5).alpha(), 0);

    ScrollEdgeFrostSetting::set(content, [](QPainter &painter, const QRectF &, Qt::Edge) {
        // Paints everywhere: the overlay keeps it inside the band.
        painter.fillRect(QRect(0, 0, 100, 100), Qt::red);
    });
    image.fill(Qt::transparent);
    edges.render(&image);
    // y 5 lies in the top band and y 95 in the bottom one, and both come out red.
    QCOMPARE(image.pixelColor(50, 5), QColor(Qt::red));
    QCOMPARE(image.pixelColor(50, 95), QColor(Qt::red));
    // y 50 falls between the two bands, so the frost's fill, although it covers the whole widget,
    // must not reach it.
    QCOMPARE(image.pixelColor(50, 50).alpha(), 0);
}

void TestSurfaces::softEdgesFadeOnlyScrolledContent()
{
    // A scroll area whose content is taller than it: the frost at the top shows only once the
    // content has moved under it, and at the bottom only while content is left below.
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner = new QWidget;
    inner->setFixedSize(100, 400);
    area.setWidget(inner);
    area.resize(100, 100);
    // The overlay sits on the viewport, the visible window into the 400 px content, not on the
    // content itself.
    auto *edges = new SoftScrollEdges(area.viewport(), true, true);
    // Following the vertical bar makes each band's strength depend on how far the content can move
    // under it.
    edges->followScroll(area.verticalScrollBar());
    ScrollEdgeFrostSetting::set(area, [](QPainter &painter, const QRectF &band, Qt::Edge) {
        painter.fillRect(band, Qt::red);
    });
    area.show();
    // Lets show and layout settle, so the scroll bar has its range before strengths are read.
    QCoreApplication::processEvents();
    QScrollBar *bar = area.verticalScrollBar();
    const auto alphaAt = [&](int y) {
        QImage image(edges->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        edges->render(&image);
        return image.pixelColor(50, y).alpha();
    };
    // Five pixels above the overlay's bottom edge, inside the bottom band.
    const int bottomRow = edges->height() - 5;
    // At scroll 0 nothing has moved under the top edge, so the top band is clear, while content
    // remains below, so the bottom band is at full strength.
    QCOMPARE(alphaAt(5), 0);
    QCOMPARE(alphaAt(bottomRow), 255);
    // Scrolling half the tail gives the top band half strength, alpha about 128 within 2.
    bar->setValue(int(SoftScrollEdges::kTail / 2));
    QVERIFY(qAbs(alphaAt(5) - 128) <= 2);
    // At the end of the range the top band is full and the bottom band has nothing left below it.
    bar->setValue(bar->maximum());
    QCOMPARE(alphaAt(5), 255);
    QCOMPARE(alphaAt(bottomRow), 0);
    // Without a scroll bar followed, both bands always show.
    edges->followScroll(nullptr);
    QCOMPARE(alphaAt(bottomRow), 255);
}

void TestSurfaces::softEdgesRepaintOnlyChangedBands_data()
{
    QTest::addColumn<double>("topBefore");
    QTest::addColumn<double>("bottomBefore");
    QTest::addColumn<double>("topAfter");
    QTest::addColumn<double>("bottomAfter");
    QTest::addColumn<bool>("bottomChosen");
    QTest::addColumn<QRegion>("expected");
    const QRect top(0, 0, 200, 40 + int(SoftScrollEdges::kTail));
    const QRect bottom(0, 300 - int(SoftScrollEdges::kTail), 200, int(SoftScrollEdges::kTail));
    QTest::newRow("a step in the middle of the list") << 1.0 << 1.0 << 1.0 << 1.0 << true << QRegion();
    QTest::newRow("leaving the top") << 0.0 << 1.0 << 0.5 << 1.0 << true << QRegion(top);
    QTest::newRow("reaching the end") << 1.0 << 0.5 << 1.0 << 0.0 << true << QRegion(bottom);
    QTest::newRow("a list that became short") << 1.0 << 1.0 << 0.0 << 0.0 << true << (QRegion(top) + bottom);
    QTest::newRow("a bottom band not chosen") << 1.0 << 1.0 << 1.0 << 0.0 << false << QRegion();
}

// changedBands takes each band's strength before and after, with the size, insets and which edges
// are chosen, and returns the region that needs repainting.
void TestSurfaces::softEdgesRepaintOnlyChangedBands()
{
    QFETCH(double, topBefore);
    QFETCH(double, bottomBefore);
    QFETCH(double, topAfter);
    QFETCH(double, bottomAfter);
    QFETCH(bool, bottomChosen);
    QFETCH(QRegion, expected);
    // Size 200×300 with a 40 px top inset, so the top band rect is 40 plus the tail tall and the
    // bottom band is the tail alone at the bottom. An unchosen bottom band adds nothing, even when
    // its strength changes.
    QCOMPARE(SoftScrollEdges::changedBands({topBefore, bottomBefore}, {topAfter, bottomAfter}, QSizeF(200, 300),
                                           QMargins(0, 40, 0, 0), true, bottomChosen),
             expected);
}

void TestSurfaces::softEdgesFrostOnlyWhatAVeilLeaves_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<double>("inset");
    QTest::addColumn<double>("shown");
    QTest::addColumn<QColor>("veil");
    QTest::addColumn<QRectF>("expected");
    const QRectF top(0, 0, 200, 40 + SoftScrollEdges::kTail);
    const double bottomTop = 300 - 20 - SoftScrollEdges::kTail;
    const QColor opaque(240, 238, 233);
    QTest::newRow("top, under an opaque veil") << int(Qt::TopEdge) << 40.0 << 1.0 << opaque
                                               << QRectF(0, 40, 200, SoftScrollEdges::kTail);
    QTest::newRow("bottom, under an opaque veil") << int(Qt::BottomEdge) << 20.0 << 1.0 << opaque
                                                  << QRectF(0, bottomTop, 200, SoftScrollEdges::kTail);
    QTest::newRow("no veil") << int(Qt::TopEdge) << 40.0 << 1.0 << QColor() << top;
    QTest::newRow("a veil seen through") << int(Qt::TopEdge) << 40.0 << 1.0 << QColor(240, 238, 233, 200) << top;
    QTest::newRow("a band fading in") << int(Qt::TopEdge) << 40.0 << 0.5 << opaque << top;
    QTest::newRow("no inset") << int(Qt::BottomEdge) << 0.0 << 1.0 << opaque
                              << QRectF(0, 300 - SoftScrollEdges::kTail, 200, SoftScrollEdges::kTail);
}

// The frost is worked out only where it can show: where an opaque veil lies over an inset at full
// strength, the frost beneath it is hidden; through a translucent or fading veil it shows.
void TestSurfaces::softEdgesFrostOnlyWhatAVeilLeaves()
{
    // frosted returns the part of a band where the frost must be computed, given the edge, inset,
    // current strength and the veil over the inset.
    QFETCH(int, edge);
    QFETCH(double, inset);
    QFETCH(double, shown);
    QFETCH(QColor, veil);
    QFETCH(QRectF, expected);
    // The band is built as the overlay builds it: the inset plus the tail, at the top from y 0, or
    // at the bottom ending at 300.
    const QRectF band = edge == Qt::TopEdge ? QRectF(0, 0, 200, inset + SoftScrollEdges::kTail)
                                            : QRectF(0, 300 - inset - SoftScrollEdges::kTail, 200, inset + SoftScrollEdges::kTail);
    // Only an opaque veil at full strength over a real inset trims the band to its tail part. An
    // invalid colour (no veil), a veil with alpha 200, a strength of 0.5, or an inset of 0 leave
    // the band to be frosted as it is.
    QCOMPARE(SoftScrollEdges::frosted(band, Qt::Edge(edge), inset, shown, veil), expected);
}

// The overlay must stay on top of the content's children while taking no clicks, focus or
// accessibility presence.
void TestSurfaces::softEdgesLetClicksThrough()
{
    QWidget content;
    content.resize(100, 100);
    auto *button = new QWidget(&content);
    button->setGeometry(0, 0, 100, 100);
    SoftScrollEdges edges(&content, true, true);
    content.show();
    ScrollEdgeFrostSetting::set(content, [](QPainter &, const QRectF &, Qt::Edge) {});
    // Added after the overlay, the child still lies under it.
    auto *late = new QWidget(&content);
    late->setGeometry(0, 0, 100, 100);
    late->show();
    QCoreApplication::processEvents();
    // After events are processed, the overlay is again the content's last child, topmost in
    // stacking order.
    QCOMPARE(content.children().last(), &edges);
    QVERIFY(edges.testAttribute(Qt::WA_TransparentForMouseEvents));
    // Marked invisible to accessibility so screen readers skip it.
    QVERIFY(QAccessible::queryAccessibleInterface(&edges)->state().invisible);
    QCOMPARE(edges.focusPolicy(), Qt::NoFocus);
    // Hit-testing finds what is under the bands.
    QCOMPARE(content.childAt(50, 5), late);
    QVERIFY(button);
}

// find walks from a widget up through its parents and returns the nearest frost set on any of
// them; setting an empty function removes a setting.
void TestSurfaces::frostSettingIsInherited()
{
    QWidget window;
    auto *pane = new QWidget(&window);
    auto *inner = new QWidget(pane);
    // Before anything is set, find returns an empty function, which tests false.
    QVERIFY(!ScrollEdgeFrostSetting::find(inner));

    int windowCalls = 0;
    int paneCalls = 0;
    ScrollEdgeFrostSetting::set(window, [&](QPainter &, const QRectF &, Qt::Edge) { ++windowCalls; });
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // The frost set on the window is reached from two levels down; calling it is what increments
    // windowCalls.
    ScrollEdgeFrostSetting::find(inner)(painter, QRectF(), Qt::TopEdge);
    QCOMPARE(windowCalls, 1);

    // A nearer setting wins; removing it uncovers the outer one again.
    ScrollEdgeFrostSetting::set(*pane, [&](QPainter &, const QRectF &, Qt::Edge) { ++paneCalls; });
    ScrollEdgeFrostSetting::find(inner)(painter, QRectF(), Qt::TopEdge);
    QCOMPARE(paneCalls, 1);
    QCOMPARE(windowCalls, 1);
    // Setting an empty function on the pane removes the pane's frost, so the window's shows
    // through again on the next lookup.
    ScrollEdgeFrostSetting::set(*pane, {});
    ScrollEdgeFrostSetting::find(inner)(painter, QRectF(), Qt::TopEdge);
    QCOMPARE(windowCalls, 2);
    ScrollEdgeFrostSetting::set(window, {});
    // With both removed, lookup from the inner widget finds nothing again.
    QVERIFY(!ScrollEdgeFrostSetting::find(inner));
}

// Renders the surfaces sheet for the gallery, checks it against its stored pictures (the reason is
// printed on failure), then inspects the captured shots themselves.
void TestSurfaces::gallery()
{
    SurfaceSheet sheet;
    QString why;
    QVERIFY2(gallery::captureAndCheck(sheet, QStringLiteral("surfaces"), &why), qPrintable(why));
    const QList<gallery::Shot> shots = gallery::capture(sheet, QStringLiteral("surfaces"));
    // Four shots are expected from one capture of the sheet.
    QCOMPARE(shots.size(), 4);
    // The looks differ: light from dark, and solid from glass (the canvas drops its background).
    for (int i = 0; i < shots.size(); ++i)
        for (int j = i + 1; j < shots.size(); ++j)
            QVERIFY(shots[i].view != shots[j].view);
    for (const gallery::Shot &shot : shots) {
        // The sample point is scaled by the image's device pixel ratio, so it stays at logical (3,
        // 3) on high-density screens.
        const QColor corner = shot.view.pixelColor(QPoint(3, 3) * int(shot.view.devicePixelRatio()));
        // The corner is covered only by the dot grid's ground, transparent on glass and opaque on
        // solid, so transparency there must match the shot's surface exactly.
        QCOMPARE(corner.alpha() == 0, shot.surface == Surface::glass);
    }
}

// QTEST_MAIN creates the application object and runs each private slot as a test, calling cleanup
// after each one.
QTEST_MAIN(TestSurfaces)
#include "tst_surfaces.moc"
