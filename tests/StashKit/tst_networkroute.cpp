// The network route's text form, the proxy readers and the mapping onto Qt's proxy settings.

#include "StashKit/NetworkRoute.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QtTest>

using sw::NetworkRoute;
using Kind = NetworkRoute::Kind;

Q_DECLARE_METATYPE(std::optional<sw::NetworkRoute>)
Q_DECLARE_METATYPE(QList<sw::NetworkRoute>)

namespace {

NetworkRoute http(const QString &host, int port) { return NetworkRoute(NetworkRoute::Http{host, port}); }
NetworkRoute socks(const QString &host, int port) { return NetworkRoute(NetworkRoute::Socks{host, port}); }

QString describe(const std::optional<NetworkRoute> &route) { return route ? route->rawValue() : QStringLiteral("none"); }

QString describe(const QList<NetworkRoute> &routes)
{
    QStringList texts;
    for (const NetworkRoute &r : routes)
        texts.append(r.rawValue());
    return u'[' + texts.join(u", ") + u']';
}

}  // namespace

class TestNetworkRoute : public QObject {
    Q_OBJECT

private slots:
    void readsTextForm_data();
    void readsTextForm();
    void proxyTextsRoundTrip_data();
    void proxyTextsRoundTrip();
    void makesProxyRoutes_data();
    void makesProxyRoutes();
    void kindsReadOnlyTheirTexts();
    void equalityGoesThroughText();
    void readsPastedLines_data();
    void readsPastedLines();
    void readsSettings_data();
    void readsSettings();
    void mapsOntoQtProxies();
    void systemRouteAsksTheSystem();
};

void TestNetworkRoute::readsTextForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<NetworkRoute>>("expected");
    const std::optional<NetworkRoute> none;

    QTest::newRow("system") << "system" << std::optional(NetworkRoute::system());
    QTest::newRow("direct") << "direct" << std::optional(NetworkRoute::direct());
    QTest::newRow("capitalised system") << "System" << none;
    QTest::newRow("leading space") << " direct" << none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("http proxy") << "http://127.0.0.1:1087" << std::optional(http("127.0.0.1", 1087));
    QTest::newRow("socks proxy") << "socks://127.0.0.1:1080" << std::optional(socks("127.0.0.1", 1080));
    QTest::newRow("socks5 scheme") << "socks5://127.0.0.1:1080" << none;
    QTest::newRow("https scheme") << "https://127.0.0.1:8443" << none;
    QTest::newRow("scheme in capitals") << "HTTP://127.0.0.1:8080" << none;
    QTest::newRow("no port") << "http://127.0.0.1" << none;
    QTest::newRow("empty port") << "http://127.0.0.1:" << none;
    QTest::newRow("port 0") << "http://127.0.0.1:0" << none;
    QTest::newRow("port 65536") << "http://127.0.0.1:65536" << none;
    QTest::newRow("port 65535") << "http://127.0.0.1:65535" << std::optional(http("127.0.0.1", 65535));
    QTest::newRow("port beyond 64 bits") << "http://h:99999999999999999999999" << none;
    QTest::newRow("port with a letter") << "http://127.0.0.1:80a" << none;
    QTest::newRow("no host") << "http://:8080" << none;
    QTest::newRow("no authority") << "http:127.0.0.1:8080" << none;
    QTest::newRow("user, path, query and fragment ignored")
        << "socks://me:secret@proxy.lan:1080/path?q=1#top" << std::optional(socks("proxy.lan", 1080));
    QTest::newRow("host keeps its case and escapes") << "http://Proxy%2DA.lan:3128"
                                                     << std::optional(http("Proxy%2DA.lan", 3128));
    QTest::newRow("leading zeros in the port") << "http://h:0080" << std::optional(http("h", 80));
    QTest::newRow("bracketed address") << "http://[::1]:8080" << std::optional(http("[::1]", 8080));
}

void TestNetworkRoute::readsTextForm()
{
    QFETCH(QString, text);
    QFETCH(std::optional<NetworkRoute>, expected);
    const auto route = NetworkRoute::fromRawValue(text);
    QCOMPARE(describe(route), describe(expected));
    if (route)
        QVERIFY(route->value().index() == expected->value().index());
}

void TestNetworkRoute::proxyTextsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("system") << "system";
    QTest::newRow("direct") << "direct";
    QTest::newRow("http") << "http://127.0.0.1:1087";
    QTest::newRow("socks") << "socks://127.0.0.1:1080";
    QTest::newRow("named host") << "http://Proxy.Example:3128";
    QTest::newRow("bracketed address") << "socks://[::1]:1080";
}

void TestNetworkRoute::proxyTextsRoundTrip()
{
    QFETCH(QString, text);
    const auto route = NetworkRoute::fromRawValue(text);
    QVERIFY(route);
    QCOMPARE(route->rawValue(), text);
    QCOMPARE(NetworkRoute::fromRawValue(route->rawValue()), route);
}

void TestNetworkRoute::makesProxyRoutes_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("host");
    QTest::addColumn<qint64>("port");
    QTest::addColumn<QString>("expected");

    QTest::newRow("blank host") << Kind::http << "  " << qint64(8080) << "none";
    QTest::newRow("host trimmed") << Kind::socks << " proxy " << qint64(1080) << "socks://proxy:1080";
    QTest::newRow("line breaks trimmed") << Kind::http << "\tproxy\r\n\u0085" << qint64(1) << "http://proxy:1";
    QTest::newRow("no-break space trimmed") << Kind::http << "\u00A0proxy\u3000" << qint64(2) << "http://proxy:2";
    QTest::newRow("port 0") << Kind::http << "proxy" << qint64(0) << "none";
    QTest::newRow("port 65536") << Kind::socks << "proxy" << qint64(65536) << "none";
    QTest::newRow("port that wraps in 32 bits") << Kind::http << "proxy" << qint64(4294967296 + 80) << "none";
    QTest::newRow("negative port") << Kind::http << "proxy" << qint64(-80) << "none";
    QTest::newRow("inner space kept") << Kind::http << "a b" << qint64(3128) << "http://a b:3128";
}

void TestNetworkRoute::makesProxyRoutes()
{
    QFETCH(Kind, kind);
    QFETCH(QString, host);
    QFETCH(qint64, port);
    QFETCH(QString, expected);
    const auto route = NetworkRoute::proxy(kind, host, port);
    QCOMPARE(describe(route), expected);
    if (route)
        QCOMPARE(route->asSocks() != nullptr, kind == Kind::socks);
}

void TestNetworkRoute::kindsReadOnlyTheirTexts()
{
    for (const Kind kind : NetworkRoute::allKinds())
        QCOMPARE(NetworkRoute::kindFromRawValue(NetworkRoute::kindRawValue(kind)), kind);
    QCOMPARE(NetworkRoute::kindRawValue(Kind::http), QStringLiteral("http"));
    QCOMPARE(NetworkRoute::kindRawValue(Kind::socks), QStringLiteral("socks"));
    QVERIFY(!NetworkRoute::kindFromRawValue(QStringLiteral("HTTP")));
    QVERIFY(!NetworkRoute::kindFromRawValue(QStringLiteral("socks5")));
    QVERIFY(!NetworkRoute::kindFromRawValue(QString()));
}

void TestNetworkRoute::equalityGoesThroughText()
{
    QVERIFY(NetworkRoute::system() != NetworkRoute::direct());
    QVERIFY(http("h", 80) != socks("h", 80));
    QVERIFY(http("h", 80) != http("h", 81));
    QVERIFY(http("h", 80) != http("H", 80));
    QCOMPARE(http("h", 80), *NetworkRoute::proxy(Kind::http, " h ", 80));
    // Canonically equivalent hosts write canonically equivalent texts.
    QCOMPARE(http(QStringLiteral("caf\u00E9"), 80), http(QStringLiteral("cafe\u0301"), 80));
    QCOMPARE(qHash(http(QStringLiteral("caf\u00E9"), 80)), qHash(http(QStringLiteral("cafe\u0301"), 80)));
    QSet<NetworkRoute> set{NetworkRoute::system(), NetworkRoute::direct(), http("h", 80), http("h", 80)};
    QCOMPARE(set.size(), 3);
}

void TestNetworkRoute::readsPastedLines_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");

    QTest::newRow("terminal exports")
        << "export https_proxy=http://127.0.0.1:1087; export ALL_PROXY=socks5://127.0.0.1:1080"
        << "[http://127.0.0.1:1087, socks://127.0.0.1:1080]";
    QTest::newRow("two lines, socks first")
        << "export all_proxy=socks5://127.0.0.1:1080\nexport https_proxy=http://127.0.0.1:1087\n"
        << "[http://127.0.0.1:1087, socks://127.0.0.1:1080]";
    QTest::newRow("quotes trimmed, scheme added") << "HTTP_PROXY='127.0.0.1:8080'" << "[http://127.0.0.1:8080]";
    QTest::newRow("double quotes and spaces trimmed") << "http_proxy= \"http://127.0.0.1:8080\" " << "[http://127.0.0.1:8080]";
    QTest::newRow("socks value without scheme") << "all_proxy=127.0.0.1:1080" << "[]";
    QTest::newRow("name keeps trailing space") << "http_proxy = http://127.0.0.1:8080" << "[]";
    QTest::newRow("name in mixed case") << "Http_Proxy=http://127.0.0.1:8080" << "[]";
    QTest::newRow("unreadable https_proxy hides http_proxy")
        << "https_proxy=socks5://127.0.0.1:1080; http_proxy=http://127.0.0.1:8080" << "[]";
    QTest::newRow("missing https_proxy falls back to http_proxy") << "http_proxy=https://proxy:8443" << "[http://proxy:8443]";
    QTest::newRow("lower case before upper case")
        << "HTTPS_PROXY=http://upper:1; https_proxy=http://lower:2" << "[http://lower:2]";
    QTest::newRow("last value wins") << "https_proxy=http://a:1;https_proxy=http://b:2" << "[http://b:2]";
    QTest::newRow("any socks scheme") << "all_proxy=socks5h://proxy:1080" << "[socks://proxy:1080]";
    QTest::newRow("http scheme under all_proxy") << "all_proxy=http://proxy:1080" << "[]";
    QTest::newRow("SOCKS scheme in capitals") << "all_proxy=SOCKS5://proxy:1080" << "[socks://proxy:1080]";
    QTest::newRow("no port") << "https_proxy=http://proxy" << "[]";
    QTest::newRow("CR LF does not split")
        << "https_proxy=http://127.0.0.1:1087\r\nall_proxy=socks5://127.0.0.1:1080" << "[]";
    QTest::newRow("CR LF with a separator") << "all_proxy=socks5://h:1080;\r\nhttps_proxy=http://h:1087"
                                             << "[socks://h:1080]";
    QTest::newRow("tabs and ideographic spaces trimmed") << "\t\u3000export https_proxy=http://h:1\t" << "[http://h:1]";
    QTest::newRow("export only once") << "export export https_proxy=http://h:1" << "[]";
    QTest::newRow("Export in capitals stays") << "Export https_proxy=http://h:1" << "[]";
    QTest::newRow("statement without equals") << "https_proxy\nall_proxy=socks://h:2" << "[socks://h:2]";
    QTest::newRow("value keeps its inner equals") << "https_proxy=http://h:1/?a=b" << "[http://h:1]";
    QTest::newRow("Greek question mark separates")
        << QStringLiteral("https_proxy=http://h:1\u037Eall_proxy=socks://h:2") << "[http://h:1, socks://h:2]";
    QTest::newRow("separator with a combining mark does not split")
        << QStringLiteral("https_proxy=http://h:1;\u0301all_proxy=socks://h:2") << "[]";
    QTest::newRow("empty text") << "" << "[]";
    QTest::newRow("only separators") << ";;\n;" << "[]";
    QTest::newRow("host of spaces") << "https_proxy=http://%20:8080" << "[http://%20:8080]";
}

void TestNetworkRoute::readsPastedLines()
{
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QCOMPARE(describe(NetworkRoute::routesFromPasted(pasted)), expected);
}

void TestNetworkRoute::readsSettings_data()
{
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both") << QStringList{"HTTPS_PROXY", "h:1", "ALL_PROXY", "socks5://h:2"} << "[http://h:1, socks://h:2]";
    QTest::newRow("http only") << QStringList{"http_proxy", "http://h:3"} << "[http://h:3]";
    QTest::newRow("socks only") << QStringList{"all_proxy", "socks://h:4"} << "[socks://h:4]";
    QTest::newRow("none") << QStringList{"no_proxy", "localhost"} << "[]";
}

void TestNetworkRoute::readsSettings()
{
    QFETCH(QStringList, pairs);
    QFETCH(QString, expected);
    QHash<QString, QString> settings;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        settings.insert(pairs[i], pairs[i + 1]);
    QCOMPARE(describe(NetworkRoute::routesFromSettings(settings)), expected);
}

void TestNetworkRoute::mapsOntoQtProxies()
{
    const auto httpProxy = http("proxy.lan", 3128).networkProxy();
    QVERIFY(httpProxy);
    QCOMPARE(httpProxy->type(), QNetworkProxy::HttpProxy);
    QCOMPARE(httpProxy->hostName(), QStringLiteral("proxy.lan"));
    QCOMPARE(httpProxy->port(), quint16(3128));

    const auto socksProxy = socks("[::1]", 1080).networkProxy();
    QVERIFY(socksProxy);
    QCOMPARE(socksProxy->type(), QNetworkProxy::Socks5Proxy);
    QCOMPARE(socksProxy->hostName(), QStringLiteral("::1"));
    QCOMPARE(socksProxy->port(), quint16(1080));
    QVERIFY(socksProxy->capabilities() & QNetworkProxy::HostNameLookupCapability);

    const auto direct = NetworkRoute::direct().networkProxy();
    QVERIFY(direct);
    QCOMPARE(direct->type(), QNetworkProxy::NoProxy);

    QVERIFY(!NetworkRoute::system().networkProxy());

    QNetworkAccessManager manager;
    http("proxy.lan", 3128).applyTo(manager);
    QCOMPARE(manager.proxy(), *httpProxy);
    QVERIFY(!manager.proxyFactory());
}

void TestNetworkRoute::systemRouteAsksTheSystem()
{
    QNetworkAccessManager manager;
    NetworkRoute::system().applyTo(manager);
    QVERIFY(manager.proxyFactory());
    const QNetworkProxyQuery query(QUrl(QStringLiteral("http://example.invalid/")));
    QCOMPARE(manager.proxyFactory()->queryProxy(query), QNetworkProxyFactory::systemProxyForQuery(query));
}

QTEST_GUILESS_MAIN(TestNetworkRoute)
#include "tst_networkroute.moc"
