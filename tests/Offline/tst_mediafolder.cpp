// Names of media files: the stem made from a post's link, the name of each attachment's file and
// the address of a stored file.

#include "OfflineFixtures.h"

#include "Offline/MediaFolder.h"

#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

using namespace sw;
using namespace sw::fixtures;

class TestMediaFolder : public QObject {
    Q_OBJECT

private slots:
    void stem_data();
    void stem();
    void sameStem_data();
    void sameStem();
    void queryMarkIsStable();
    void stemFilterOfLinksWithQueries();
    void fileNames_data();
    void fileNames();
    void fileNameOutsideTheAttachments();
    void namesFromHandlesAreNeverOurs_data();
    void namesFromHandlesAreNeverOurs();
    void fileUrl_data();
    void fileUrl();
};

// Each row pairs a link with the exact stem it must get. X handles are lowercased, have control
// characters dropped and leading dots turned into '_', and are joined to the status with '_'. Web
// links become the host, then '_', then the non-empty decoded path segments joined with '-'.
void TestMediaFolder::stem_data()
{
    QTest::addColumn<PostLink>("link");
    QTest::addColumn<QString>("stem");

    // "Blue_Kettle" and "42" give "blue_kettle" + "_" + "42": the handle is lowercased and its own
    // underscore is kept.
    QTest::newRow("x link") << xLink("Blue_Kettle", "42") << QStringLiteral("blue_kettle_42");
    // The status is used as text, so "0042" keeps its zeros and does not share a stem with "42".
    QTest::newRow("x link keeps leading zeros") << xLink("a", "0042") << QStringLiteral("a_0042");
    // Lowercasing is not limited to ASCII: É becomes é.
    QTest::newRow("x link lowercases beyond ASCII") << xLink(QStringLiteral("\u00c9COLE"), "1") << QStringLiteral("\u00e9cole_1");
    // '/', ':' and '\' each become '-', so a handle can never reach into another folder: "a/b:c\d"
    // gives "a-b-c-d".
    QTest::newRow("x handle with separators from an archive") << xLink("a/b:c\\d", "7") << QStringLiteral("a-b-c-d_7");
    // An empty handle still leaves the '_' before the status, giving "_9" and not "9".
    QTest::newRow("x empty handle") << xLink("", "9") << QStringLiteral("_9");
    // Control characters never reach a file name, wherever the handle or the address came from.
    QTest::newRow("x handle with a NUL") << xLink(QStringLiteral("Other.mp4") + QChar(0) + u'x', "5")
                                         << QStringLiteral("other.mp4x_5");
    // A name that starts with a dot is hidden, and the program's own working files start so.
    QTest::newRow("x handle of dot dot and a NUL") << xLink(QStringLiteral("..") + QChar(0), "5") << QStringLiteral("___5");
    // Only the leading dot becomes '_'. The rest is lowercased as usual, so the stem no longer
    // starts with the dot that the folder's own pending files use.
    QTest::newRow("x handle of the pending prefix")
        << xLink(QStringLiteral(".stashwell-pending.Small"), "901") << QStringLiteral("_stashwell-pending.small_901");
    // The NUL is dropped first, which leaves "..a.b". Both of its leading dots become "__", while
    // the dot inside the name stays.
    QTest::newRow("x handle of a NUL, then dots") << xLink(QChar(0) + QStringLiteral("..a.b"), "5") << QStringLiteral("__a.b_5");
    // The leading dot becomes '_' and the non-ASCII letter after it is still lowercased.
    QTest::newRow("x non-ASCII handle after a dot") << xLink(QStringLiteral(".\u00c9"), "5") << QStringLiteral("_\u00e9_5");
    // The slash becomes '-', so the dot after it is not at the start of the stem and is kept as it
    // is.
    QTest::newRow("x handle of a slash, then a dot") << xLink(QStringLiteral("/.a"), "5") << QStringLiteral("-.a_5");
    // A web link with no host gets "page" in place of the host, so the stem already starts with
    // "page_" and the dots of the path stay.
    QTest::newRow("web path of dots without host") << webLink("file:///..a/b") << QStringLiteral("page_..a-b");
    // Tab, 0x1F, DEL, U+0085 and U+009F are all dropped. Only "Ab" remains, which is lowercased to
    // "ab".
    QTest::newRow("x handle with C0, DEL and C1 controls")
        << xLink(QStringLiteral("\tA\x1f\x7f\u0085b\u009f"), "5") << QStringLiteral("ab_5");
    // The NUL between the letters is dropped and both letters are lowercased, giving "éx".
    QTest::newRow("x non-ASCII handle with a NUL") << xLink(QStringLiteral("\u00c9") + QChar(0) + u'X', "5")
                                                   << QStringLiteral("\u00e9x_5");
    // The path is percent-decoded before control characters are dropped. %00 and %7F vanish, so
    // "a%00b" gives "ab", and %0A (a newline) and %7F leave only "c".
    QTest::newRow("web NUL and newline in the path") << webLink("https://h.example/a%00b/%0Ac%7F")
                                                     << QStringLiteral("h.example_ab-c");
    // Host, then '_', then each path segment joined with '-': "news/2024/story" gives
    // "news-2024-story".
    QTest::newRow("web path") << webLink("https://h.example/news/2024/story") << QStringLiteral("h.example_news-2024-story");
    // With no path there is no trailing '_': the stem is the host alone.
    QTest::newRow("web no path") << webLink("https://h.example") << QStringLiteral("h.example");
    // A path of "/" alone has no segments, so it gives the same stem as no path at all.
    QTest::newRow("web root path") << webLink("https://h.example/") << QStringLiteral("h.example");
    // Empty segments between repeated slashes are skipped and do not add '-' marks.
    QTest::newRow("web empty segments") << webLink("https://h.example//a///b/") << QStringLiteral("h.example_a-b");
    QTest::newRow("web keeps www and case of the path") << webLink("https://www.h.example/A/b") << QStringLiteral("www.h.example_A-b");
    // The port is left out, so the same page on another port shares its files.
    QTest::newRow("web port takes no part") << webLink("https://h.example:8443/a") << QStringLiteral("h.example_a");
    // A literal ':' in the path and a decoded backslash (%5C) both become '-', as in handles.
    QTest::newRow("web colon and backslash in the path")
        << webLink("https://h.example/a:b/c%5Cd") << QStringLiteral("h.example_a-b-c-d");
    // An encoded slash inside a segment is decoded and then split like a real one: "a%2Fb/c" gives
    // "a-b-c".
    QTest::newRow("web encoded slash inside a segment") << webLink("https://h.example/a%2Fb/c") << QStringLiteral("h.example_a-b-c");
    // Percent-encoded UTF-8 is decoded to é, and a decoded space stays a space in the stem.
    QTest::newRow("web path decoded") << webLink("https://h.example/caf%C3%A9/x%20y") << QStringLiteral("h.example_caf\u00e9-x y");
    // The fragment never takes part when there is no query.
    QTest::newRow("web fragment takes no part") << webLink("https://h.example/p#part-2") << QStringLiteral("h.example_p");
    // A file address has no host, so "page_" leads and the path segments follow.
    QTest::newRow("web without host") << webLink("file:///var/pages/a") << QStringLiteral("page_var-pages-a");
    // With neither host nor path the stem is just "page".
    QTest::newRow("web without host or path") << webLink("about:") << QStringLiteral("page");
}

void TestMediaFolder::stem()
{
    QFETCH(PostLink, link);
    QFETCH(QString, stem);
    // The link's stem must equal the row's text exactly, with no prefix or suffix.
    QCOMPARE(MediaFolder::stem(link), stem);
    // The quick filter of stems never turns away a link whose stem it holds, nor one whose stem
    // only adds a query mark to one it holds; it turns away other stems.
    QVERIFY(MediaFolder::StemFilter({stem}).mayHave(link));
    // A filter that holds only stems which start or end with this one, but are longer, must still
    // turn the link away.
    QVERIFY(!MediaFolder::StemFilter({stem + QStringLiteral("x"), QStringLiteral("x") + stem}).mayHave(link));
}

// Each row says whether two links get the same stem. A shared stem means their files share names
// in the media folder.
void TestMediaFolder::sameStem_data()
{
    QTest::addColumn<PostLink>("a");
    QTest::addColumn<PostLink>("b");
    QTest::addColumn<bool>("same");

    // The handle's case is folded, so both links name the same files.
    QTest::newRow("handles in other letter case") << xLink("Blue_Kettle", "42") << xLink("BLUE_KETTLE", "42") << true;
    // The same post for the library, but its files were named under the handle it was saved with.
    QTest::newRow("other handle, same status") << xLink("kettle", "42") << xLink("teapot", "42") << false;
    // Without a query the fragment is ignored, so "#a" and "#b" share a stem.
    QTest::newRow("fragment only") << webLink("https://h.example/p#a") << webLink("https://h.example/p#b") << true;
    // Different query values give different stems: the query takes part through the mark added
    // after the path.
    QTest::newRow("queries differ") << webLink("https://h.example/p?id=1") << webLink("https://h.example/p?id=2") << false;
    QTest::newRow("query and none") << webLink("https://h.example/p?id=1") << webLink("https://h.example/p") << false;
    // Even an empty "?" counts as a query and gives a stem unlike the one with none.
    QTest::newRow("empty query and none") << webLink("https://h.example/p?") << webLink("https://h.example/p") << false;
    // Once a query is present, fragments that differ also give different stems, unlike the
    // "fragment only" row.
    QTest::newRow("same query, fragments differ")
        << webLink("https://h.example/p?id=1#a") << webLink("https://h.example/p?id=1#b") << false;
    // Query items are not put in order, so the same items in another order give another stem.
    QTest::newRow("query items in other order") << webLink("https://h.example/p?a=1&b=2") << webLink("https://h.example/p?b=2&a=1") << false;
}

void TestMediaFolder::sameStem()
{
    QFETCH(PostLink, a);
    QFETCH(PostLink, b);
    QFETCH(bool, same);
    // Only equality of the two stems is checked, not their text.
    QCOMPARE(MediaFolder::stem(a) == MediaFolder::stem(b), same);
}

void TestMediaFolder::queryMarkIsStable()
{
    // Files already on disk are found by these names: the mark must never change between runs
    // or versions.
    QCOMPARE(MediaFolder::stem(webLink("https://news.example.com/story?id=7")), QStringLiteral("news.example.com_story_a3a36c4a"));
    // Only the query differs from the line above, and the mark differs with it.
    QCOMPARE(MediaFolder::stem(webLink("https://news.example.com/story?id=8")), QStringLiteral("news.example.com_story_0ece672d"));
    // A link with no host or path but with a query gets "page_" followed by 8 lowercase
    // hexadecimal digits.
    const QRegularExpression shape(QStringLiteral("^page_[0-9a-f]{8}$"));
    QVERIFY(shape.match(MediaFolder::stem(webLink("about:?x"))).hasMatch());
}

// Links with a query: the filter holds a stem with its mark, so a link of that address passes (as
// do others that differ only in the query, whose marks it does not work out); other paths do not.
void TestMediaFolder::stemFilterOfLinksWithQueries()
{
    // seven and eight differ only in their query. other differs in its path, and plain has no
    // query at all.
    const PostLink seven = webLink("https://news.example.com/story?id=7");
    const PostLink eight = webLink("https://news.example.com/story?id=8");
    const PostLink other = webLink("https://news.example.com/stories?id=7");
    const PostLink plain = webLink("https://news.example.com/story");
    // The filter holds only seven's full stem, mark included.
    const MediaFolder::StemFilter withQuery({MediaFolder::stem(seven)});
    QVERIFY(withQuery.mayHave(seven));
    // eight's mark is not in the filter, yet it may be there: the filter compares the part of the
    // stem before the mark.
    QVERIFY(withQuery.mayHave(eight));
    // plain's stem equals seven's stem less its mark, so it passes as well.
    QVERIFY(withQuery.mayHave(plain));
    // A different path gives a different stem, with or without a mark, and is turned away.
    QVERIFY(!withQuery.mayHave(other));
    // Here the filter holds a stem with no mark.
    const MediaFolder::StemFilter without({MediaFolder::stem(plain)});
    QVERIFY(without.mayHave(plain));
    // A link with a query passes a filter that holds its mark-less part.
    QVERIFY(without.mayHave(seven));
    QVERIFY(!without.mayHave(other));
    // An X link's stem "news_1" shares no stem with the web one and is turned away.
    QVERIFY(!without.mayHave(xLink("news", "1")));
    // An X stem that happens to end like a mark is held as it is, and less the look-alike mark.
    const MediaFolder::StemFilter lookAlike({QStringLiteral("ann_12345678")});
    // The X link whose stem this is passes, since the stem is held as it is.
    QVERIFY(lookAlike.mayHave(xLink("ann", "12345678")));
    // "ann_1" is neither the held stem nor its mark-less form, so it is turned away.
    QVERIFY(!lookAlike.mayHave(xLink("ann", "1")));
}

// Each row gives a post and the names expected for its attachments, in order.
void TestMediaFolder::fileNames_data()
{
    QTest::addColumn<Post>("post");
    QTest::addColumn<QStringList>("names");

    const PostLink kettle = xLink("Blue_Kettle", "42");
    // The first attachment gets the bare stem and the extension of its kind.
    QTest::newRow("one video") << post(kettle, {video(10)}) << QStringList{"blue_kettle_42.mp4"};
    // Later attachments add "_N" before the extension, where N is the 1-based position: the second
    // is "_2" and the third "_3".
    QTest::newRow("three images") << post(kettle, {image(1), image(2), image(3)})
                                  << QStringList{"blue_kettle_42.jpg", "blue_kettle_42_2.jpg", "blue_kettle_42_3.jpg"};
    // The counter counts all attachments, not those of one kind, so the image in second place is
    // "_2".
    QTest::newRow("video and image") << post(kettle, {video(1), image(2)}) << QStringList{"blue_kettle_42.mp4", "blue_kettle_42_2.jpg"};
    // A page is stored as ".html" under the web stem.
    QTest::newRow("page") << post(webLink("https://h.example/a"), {page(5)}) << QStringList{"h.example_a.html"};
    // The extension follows the kind, not the address: a .png image is saved as ".jpg" and a .webm
    // video as ".mp4".
    QTest::newRow("extension by case, not by address")
        << post(kettle, {image(1, "https://pbs.example.com/a.png"), video(1, std::nullopt, "https://v.example.com/v.webm")})
        << QStringList{"blue_kettle_42.jpg", "blue_kettle_42_2.mp4"};
    // Eleven images under stem "x_1": "x_1.jpg", then "x_1_2.jpg" up to "x_1_11.jpg", in plain
    // decimal with no padding.
    std::vector<Attachment> eleven(11, image(1));
    QStringList elevenNames{"x_1.jpg"};
    for (int i = 2; i <= 11; ++i)
        elevenNames << QStringLiteral("x_1_%1.jpg").arg(i);
    QTest::newRow("counter past nine") << post(xLink("X", "1"), eleven) << elevenNames;
    // With a query the counter comes after the mark, so the second image is stem + "_2".
    QTest::newRow("web link with a query")
        << post(webLink("https://news.example.com/story?id=7"), {image(1), image(1)})
        << QStringList{"news.example.com_story_a3a36c4a.jpg", "news.example.com_story_a3a36c4a_2.jpg"};
}

void TestMediaFolder::fileNames()
{
    QFETCH(Post, post);
    QFETCH(QStringList, names);
    QStringList made;
    // One name is made per attachment index, 0 to size - 1.
    for (std::size_t i = 0; i < post.attachments.size(); ++i)
        made << MediaFolder::fileName(post, i);
    QCOMPARE(made, names);
    // Every name made must also pass LocalFile::isSafeName, the check applied to names of stored
    // files.
    for (const QString &name : made)
        QVERIFY(LocalFile::isSafeName(name));
}

void TestMediaFolder::fileNameOutsideTheAttachments()
{
    // An index equal to the number of attachments is out of range and throws.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, MediaFolder::fileName(post(xLink("a", "1"), {image(1)}), 1));
    // A post with no attachments has no valid index, so even 0 throws.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, MediaFolder::fileName(post(xLink("a", "1"), {}), 0));
}

// Handles shaped like the folder's own names: the pending prefix, a whole pending name, the
// folder's own prefix, a single dot, and dots hidden behind control characters.
void TestMediaFolder::namesFromHandlesAreNeverOurs_data()
{
    QTest::addColumn<QString>("handle");
    QTest::newRow("the pending prefix") << MediaFolder::pendingPrefix.toString();
    QTest::newRow("a pending name") << MediaFolder::pendingName(QStringLiteral("small"));
    QTest::newRow("our prefix") << MediaFolder::ownPrefix.toString() + QStringLiteral("x");
    QTest::newRow("a dot") << QStringLiteral(".");
    // The tab and U+0085 are dropped, which would leave a name starting with dots unless those
    // dots are replaced as well.
    QTest::newRow("dots behind controls") << QStringLiteral("\t\u0085..stashwell-pending.a");
}

void TestMediaFolder::namesFromHandlesAreNeverOurs()
{
    QFETCH(QString, handle);
    // Three attachments, so both the first name (no counter) and names with "_2" and "_3" are
    // checked.
    const Post p = post(xLink(handle, "901"), {video(1), image(2), image(3)});
    for (std::size_t i = 0; i < p.attachments.size(); ++i) {
        const QString name = MediaFolder::fileName(p, i);
        // No name made from a handle may start with a dot, which would make it hidden.
        QVERIFY2(!name.startsWith(u'.'), qPrintable(name));
        // No such name may be taken for one of the folder's own temporary files either.
        QVERIFY2(!MediaFolder::isOwnTemporary(name), qPrintable(name));
    }
}

// Each row gives a folder root, a file name, and the full address of that file.
void TestMediaFolder::fileUrl_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");

    QTest::newRow("plain") << "file:///home/u/Videos/Stashwell" << "a_1.mp4" << "file:///home/u/Videos/Stashwell/a_1.mp4";
    // A trailing slash on the root does not lead to "//" in the address.
    QTest::newRow("root with trailing slash") << "file:///home/u/Videos/Stashwell/" << "a_1.mp4"
                                              << "file:///home/u/Videos/Stashwell/a_1.mp4";
    // A space in the name is encoded as %20.
    QTest::newRow("space encoded") << "file:///m" << "h.example_x y.html" << "file:///m/h.example_x%20y.html";
    // '?' and '#' are encoded as %3F and %23, so they stay in the path and are not read as query
    // or fragment.
    QTest::newRow("query and fragment characters stay in the path") << "file:///m" << "a?b#c.jpg" << "file:///m/a%3Fb%23c.jpg";
    // A literal '%' becomes %25, so the name is never read as already encoded.
    QTest::newRow("percent sign stays literal") << "file:///m" << "100%.jpg" << "file:///m/100%25.jpg";
    // The root's own %20 is kept as it is, not encoded a second time.
    QTest::newRow("root with a space") << "file:///my%20media" << "a.jpg" << "file:///my%20media/a.jpg";
}

void TestMediaFolder::fileUrl()
{
    QFETCH(QString, root);
    QFETCH(QString, name);
    QFETCH(QString, url);
    const MediaFolder folder(fixtures::url(root));
    const Url made = folder.url(LocalFile{name, 123});
    // The address text is compared exactly.
    QCOMPARE(made.text(), url);
    // The local path names the file itself, inside the folder.
    const QString rootPath = fixtures::url(root).toLocalFile();
    // The expected local path adds '/' only where the root's path lacks one, then the name. A root
    // ending in '/' gives no double slash.
    QCOMPARE(made.toLocalFile(), (rootPath.endsWith(u'/') ? rootPath : rootPath + u'/') + name);
}

// QTEST_GUILESS_MAIN runs the slots with no GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestMediaFolder)
#include "tst_mediafolder.moc"
