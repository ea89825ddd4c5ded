/*
 * Checks that server text is made fit to show. Bidirectional embedding, override and isolate
 * controls are stripped, and right-to-left text is then wrapped in a first-strong isolate.
 * Expected strings pin down ServerText::shown, and applying it twice must give the same result.
 * The results are also drawn into images and compared pixel by pixel, to confirm that neither the
 * text nor the words after it are visually reordered.
 */
#include "ControlTesting.h"
#include "StashwellUI/Design/ServerText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

using namespace sw;

namespace {

// These are the Unicode bidirectional controls: the overrides, the embeddings and their pop, the
// isolates and their pop, and the right-to-left mark.
const QChar lro(0x202d), rlo(0x202e), lre(0x202a), rle(0x202b), pdf(0x202c);
const QChar lri(0x2066), rli(0x2067), fsi(0x2068), pdi(0x2069), rlm(0x200f);

// Builds the expected form of right-to-left text: a first-strong isolate before it and a pop
// directional isolate after it.
QString isolate(const QString &text) { return fsi + text + pdi; }

// `text` drawn in one line, then what follows it in our own words.
QImage drawn(const QString &text)
{
    const QFont font = Tokens::Typography::body.font();
    // A fixed size, format, white fill and black pen make two drawings equal exactly when their
    // glyphs land on the same pixels.
    QImage image(QSize(360, 30), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(4, 20), text);
    return image;
}

}  // namespace

class TestServerText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::prepareControls(); }
    void shown_data();
    void shown();
    void overrideNeverTurnsAFileNameOrWhatFollows_data();
    void overrideNeverTurnsAFileNameOrWhatFollows();
};

void TestServerText::shown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
    QTest::newRow("empty") << QString() << QString();
    // Rows without right-to-left characters come back unchanged and unwrapped.
    QTest::newRow("plain Latin") << QStringLiteral("Ann Example") << QStringLiteral("Ann Example");
    QTest::newRow("Japanese") << QStringLiteral("ラーメン日記") << QStringLiteral("ラーメン日記");
    QTest::newRow("right-to-left override in a file name")
        << rlo + QStringLiteral("gnp.exe") << QStringLiteral("gnp.exe");
    QTest::newRow("override in the middle of a name") << QStringLiteral("ev") + rlo + QStringLiteral("il")
                                                     << QStringLiteral("evil");
    QTest::newRow("every embedding, override and isolate")
        << lre + QStringLiteral("a") + rle + QStringLiteral("b") + pdf + lro + QStringLiteral("c") + rlo + lri
               + QStringLiteral("d") + rli + fsi + pdi
        << QStringLiteral("abcd");
    // Text made only of controls ends up empty.
    QTest::newRow("only controls") << QString(rlo) + pdi + lri << QString();
    QTest::newRow("Hebrew is isolated") << hebrew << isolate(hebrew);
    QTest::newRow("Arabic among Latin is isolated") << QStringLiteral("News ") + arabic << isolate(QStringLiteral("News ") + arabic);
    // The right-to-left mark is kept, and it alone is enough for the text to be isolated.
    QTest::newRow("a right-to-left mark is isolated") << QStringLiteral("ann") + rlm << isolate(QStringLiteral("ann") + rlm);
    // The stray opening isolate is removed before wrapping, so only one isolate pair remains.
    QTest::newRow("an unclosed isolate is taken out, then the text isolated")
        << rli + hebrew << isolate(hebrew);
    // The embedded pop directional isolate is stripped, so it cannot close the wrapping isolate
    // early and let "x" escape it.
    QTest::newRow("a closing isolate cannot end ours") << hebrew + pdi + QStringLiteral("x") << isolate(hebrew + QStringLiteral("x"));
    // U+10900, Phoenician: right-to-left beyond the first plane.
    QTest::newRow("right-to-left beyond the first plane") << QStringLiteral("\U00010900a") << isolate(QStringLiteral("\U00010900a"));
}

void TestServerText::shown()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ServerText::shown(text), expected);
    // Shown twice, nothing changes again: what is shown can be handed on.
    QCOMPARE(ServerText::shown(ServerText::shown(text)), expected);
}

void TestServerText::overrideNeverTurnsAFileNameOrWhatFollows_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("looksLike");
    const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    QTest::newRow("file name") << rlo + QStringLiteral("gnp.exe") << QStringLiteral("gnp.exe");
    QTest::newRow("author") << rlo + QStringLiteral("evil") << QStringLiteral("evil");
    // An override forcing the Hebrew left to right is removed, leaving it isolated just as in the
    // plain row.
    QTest::newRow("right to left, turned by an override") << lro + hebrew << isolate(hebrew);
    QTest::newRow("right to left beside our digits") << hebrew << isolate(hebrew);
}

// Drawn with our words after it, the text looks as it should: neither it nor the words after it
// are turned around (as they are when it is drawn as it came).
void TestServerText::overrideNeverTurnsAFileNameOrWhatFollows()
{
    QFETCH(QString, server);
    QFETCH(QString, looksLike);
    // A middle dot and digits follow the text as caller-added words would, giving a right-to-left
    // run that is not isolated something to pull into its reordering.
    const QString after = QStringLiteral(" \u00B7 3 MB");
    QCOMPARE(drawn(ServerText::shown(server) + after), drawn(looksLike + after));
    // The raw text must draw differently, or the comparison above would prove nothing.
    QVERIFY(drawn(server + after) != drawn(looksLike + after));
}

QTEST_MAIN(TestServerText)
#include "tst_servertext.moc"
