/*
 * A local HTTP server for tests, listening on loopback at a port the system picks, that records
 * every request and answers each one from a reply registered by path and method, then from a
 * handler, then with 404. Each accepted socket gets an HttpConnection owned by the server; it
 * parses whole requests out of its byte buffer and serves them strictly one after another: next()
 * parses and records, serve() builds the status line and headers and waits the reply's delay,
 * send() writes body pieces with pauses, and makeUp() streams a generated body paced by the
 * socket's writes. Connections report each reply to the server through started() and ended(),
 * which keep the count in flight and its highest value. Replies are built by static makers and
 * then changed by chained modifiers on the temporary.
 */
#include "HttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <deque>
#include <limits>

namespace sw::test {

// ---- requests ------------------------------------------------------------------------------

QByteArray HttpRequest::path() const
{
    QByteArray t = target;
    if (const qsizetype scheme = t.indexOf("://"); scheme > 0 && !t.startsWith('/')) {
        const qsizetype slash = t.indexOf('/', scheme + 3);
        t = slash < 0 ? QByteArray("/") : t.mid(slash);
    }
    const qsizetype q = t.indexOf('?');
    return q < 0 ? t : t.left(q);
}

QByteArray HttpRequest::query() const
{
    // Read from the raw target, so an absolute-form target gives the same query as its path form.
    const qsizetype q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

std::optional<QByteArray> HttpRequest::header(QByteArrayView name) const
{
    // Names match regardless of case, and the first match wins, so a repeated header yields its
    // first value.
    for (const auto &[n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return std::nullopt;
}

std::optional<std::pair<HttpRequest, qsizetype>> readRequestHead(const QByteArray &buffer)
{
    // Nothing is parsed until the blank line ending the head has arrived; the returned offset is
    // where the body starts, e.g. "GET / HTTP/1.1\r\n\r\n" has end 14 and body offset 18.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    HttpRequest request;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    // A request line without exactly three words leaves the method empty, which next() answers
    // with 400.
    if (first.size() == 3) {
        request.method = first[0];
        request.target = first[1];
        request.version = first[2];
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lines with no colon or an empty name are skipped without error.
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return std::pair{request, end + 4};
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // Used only when the reply sets no reason of its own.
    default: return "Status";
    }
}

// ---- replies -------------------------------------------------------------------------------

HttpReply HttpReply::ok(QByteArray body, QByteArray contentType)
{
    HttpReply r;
    r.body = std::move(body);
    r.headers.append({"Content-Type", std::move(contentType)});
    return r;
}

HttpReply HttpReply::json(QByteArray body) { return ok(std::move(body), "application/json"); }

HttpReply HttpReply::html(QByteArray body, QByteArray contentType) { return ok(std::move(body), std::move(contentType)); }

HttpReply HttpReply::withStatus(int code, QByteArray body)
{
    // Built on ok(), so it carries the Content-Type header that ok() adds.
    HttpReply r = ok(std::move(body));
    r.status = code;
    return r;
}

HttpReply HttpReply::never()
{
    HttpReply r;
    // serve() counts a silent reply as in flight and writes nothing, so the connection stays open
    // and later requests on it wait until the client disconnects.
    r.silent = true;
    return r;
}

HttpReply HttpReply::hungUp()
{
    HttpReply r;
    r.hangUp = true;
    return r;
}

HttpReply HttpReply::madeUpBody(qint64 bytes, Framing how)
{
    // The made-up bytes are generated while sending rather than stored, so the stored body stays
    // empty.
    HttpReply r = ok({}, "application/octet-stream");
    r.madeUp = bytes;
    r.framing = how;
    return r;
}

// A made-up body long enough that it does not end within a test; it streams until the client goes
// away.
HttpReply HttpReply::endless(Framing how) { return madeUpBody(std::numeric_limits<qint64>::max() / 2, how); }

// Modifiers work on a temporary so they chain, e.g. HttpReply::json(x).withHeader(n,
// v).dripping(t); headers are appended, so a repeated name is sent twice.
HttpReply HttpReply::withHeader(QByteArray name, QByteArray value) &&
{
    headers.append({std::move(name), std::move(value)});
    return std::move(*this);
}

HttpReply HttpReply::inPieces(qsizetype size, std::chrono::milliseconds pauseBetween) &&
{
    pieceSize = size;
    pause = pauseBetween;
    return std::move(*this);
}

HttpReply HttpReply::framed(Framing how) &&
{
    framing = how;
    return std::move(*this);
}

HttpReply HttpReply::dripping(std::chrono::milliseconds every) &&
{
    return std::move(*this).inPieces(1, every);
}

HttpReply HttpReply::droppedAfter(qsizetype bodyBytes) &&
{
    // serve() truncates the stored body to this many bytes and forces Connection: close, so the
    // client sees the connection end early.
    dropAfter = bodyBytes;
    return std::move(*this);
}

// ---- one connection ------------------------------------------------------------------------

// Serves the requests of one connection, one after another.
class HttpConnection : public QObject {
public:
    // The server owns the connection and the connection owns the socket, so deleting the server
    // closes every socket.
    HttpConnection(QTcpSocket *socket, HttpServer *server) : QObject(server), m_socket(socket), m_server(server)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this] {
            m_buffer += m_socket->readAll();
            next();
        });
        // Each write the socket completes refills the made-up body.
        connect(socket, &QTcpSocket::bytesWritten, this, &HttpConnection::makeUp);
        // Stops the generated body, gives back the in-flight count, and deletes later because this
        // runs inside the socket's own signal.
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            m_makingUp = false;
            end();
            deleteLater();
        });
    }

    ~HttpConnection() override { end(); }

private:
    void next()
    {
        // While a reply is going out, further pipelined requests wait in the buffer until finish()
        // calls next() again.
        if (m_busy)
            return;
        const auto head = readRequestHead(m_buffer);
        if (!head)
            return;
        HttpRequest request = head->first;
        // The body length comes only from Content-Length; a missing or non-numeric value gives 0.
        const qsizetype length = request.header("Content-Length").value_or("0").toLongLong();
        // Waits until the whole body has arrived.
        if (m_buffer.size() < head->second + length)
            return;
        request.body = m_buffer.mid(head->second, length);
        m_buffer.remove(0, head->second + length);
        request.peer = m_socket->peerAddress();

        // Every parsed request is recorded, malformed ones included, before its reply is chosen.
        m_server->record(request);
        if (request.method.isEmpty()) {
            HttpReply bad = HttpReply::withStatus(400);
            m_closeAfter = true;
            serve(bad, request);
            return;
        }
        const HttpReply reply = m_server->replyFor(request);
        // The connection closes after this reply if the client asked for it or spoke HTTP/1.0.
        m_closeAfter = request.header("Connection").value_or("").toLower() == "close"
            || request.version == "HTTP/1.0";
        serve(reply, request);
    }

    void serve(const HttpReply &reply, const HttpRequest &request)
    {
        // Set before the early returns below, so silent and hung-up replies are counted too.
        m_busy = true;
        m_counted = true;
        m_server->started();
        if (reply.silent)
            return;   // holds the connection, reads nothing more
        if (reply.hangUp) {
            // abort() emits disconnected, whose handler releases the count and deletes the
            // connection.
            m_socket->abort();   // emits disconnected: the connection ends here
            return;
        }
        const bool head = request.method == "HEAD";
        const bool untilClose = reply.framing == HttpReply::Framing::untilClose;
        // These replies end by closing the connection, not by a length or a last chunk.
        if (untilClose || reply.dropAfter)
            m_closeAfter = true;

        QByteArray text = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
            + (reply.reason.isEmpty() ? reasonPhrase(reply.status) : reply.reason) + "\r\n";
        bool hasLength = false;
        bool hasEncoding = false;
        for (const auto &[name, value] : reply.headers) {
            hasLength = hasLength || name.compare("Content-Length", Qt::CaseInsensitive) == 0;
            hasEncoding = hasEncoding || name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0;
            text += name + ": " + value + "\r\n";
        }
        // Added only when the reply names no length itself, e.g. a 10-byte JSON body gets
        // "Content-Length: 10" and madeUpBody(1000) gets 1000.
        if (reply.framing == HttpReply::Framing::contentLength && !hasLength)
            text += "Content-Length: " + QByteArray::number(reply.body.size() + (head ? 0 : reply.madeUp)) + "\r\n";
        if (reply.framing == HttpReply::Framing::chunked && !hasEncoding)
            text += "Transfer-Encoding: chunked\r\n";
        if (m_closeAfter)
            text += "Connection: close\r\n";
        text += "\r\n";

        std::deque<QByteArray> pieces;
        m_madeUpLeft = 0;
        if (!head) {
            QByteArray body = reply.body;
            const bool cut = reply.dropAfter && *reply.dropAfter < body.size();
            if (cut)
                body.truncate(*reply.dropAfter);
            // A piece size of 0 sends the body as one piece; the minimum of 1 keeps the step above
            // zero. A 10-byte body in pieces of 4 goes as 4, 4 and 2, chunked as "4\r\n....\r\n".
            const qsizetype size = reply.pieceSize > 0 ? reply.pieceSize : qMax<qsizetype>(body.size(), 1);
            for (qsizetype at = 0; at < body.size(); at += size) {
                QByteArray piece = body.mid(at, size);
                if (reply.framing == HttpReply::Framing::chunked)
                    piece = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
                pieces.push_back(piece);
            }
            // The last chunk is added here only when nothing follows: a cut body leaves the
            // chunked message open, and a made-up body writes its own last chunk in makeUp().
            if (reply.framing == HttpReply::Framing::chunked && !cut && reply.madeUp <= 0)
                pieces.push_back("0\r\n\r\n");
            m_madeUpLeft = reply.madeUp;
            m_madeUpChunked = reply.framing == HttpReply::Framing::chunked;
        }
        // Head and body both wait for the reply's delay; the lambda holds its own copies of the
        // text and pieces.
        QTimer::singleShot(reply.delay, this, [this, text, pieces, pause = reply.pause]() mutable {
            m_socket->write(text);
            send(std::move(pieces), pause);
        });
    }

    void send(std::deque<QByteArray> pieces, std::chrono::milliseconds pause)
    {
        if (pieces.empty()) {
            startMakingUp();
            return;
        }
        m_socket->write(pieces.front());
        pieces.pop_front();
        // The last piece goes straight on to the made-up body or to finish(), with no pause.
        if (pieces.empty()) {
            startMakingUp();
            return;
        }
        // Flushed so that each piece leaves before the pause and the client sees them apart.
        m_socket->flush();
        QTimer::singleShot(pause, this, [this, pieces = std::move(pieces), pause]() mutable {
            send(std::move(pieces), pause);
        });
    }

    void startMakingUp()
    {
        if (m_madeUpLeft <= 0) {
            finish();
            return;
        }
        m_makingUp = true;
        makeUp();
    }

    // Sends the made-up body a piece at a time, as fast as the client takes it and no faster, so
    // that a body of gigabytes never sits in memory.
    void makeUp()
    {
        if (!m_makingUp)
            return;
        static const QByteArray piece(64 * 1024, 'm');
        // At most four 64 KiB pieces are queued at a time; the rest follows on later bytesWritten
        // signals. A body of 100000 bytes goes as 65536 and then 34464.
        while (m_madeUpLeft > 0 && m_socket->bytesToWrite() < 4 * piece.size()) {
            const qsizetype size = qsizetype(std::min<qint64>(m_madeUpLeft, piece.size()));
            const QByteArray bytes = size == piece.size() ? piece : piece.first(size);
            m_socket->write(m_madeUpChunked ? QByteArray::number(size, 16) + "\r\n" + bytes + "\r\n" : bytes);
            m_madeUpLeft -= size;
            // The server may already be gone while the connection is still sending.
            if (m_server)
                m_server->m_madeUpSent += size;
        }
        if (m_madeUpLeft > 0)
            return;
        m_makingUp = false;
        if (m_madeUpChunked)
            m_socket->write("0\r\n\r\n");
        finish();
    }

    // The reply of the current request is sent (or will never be).
    void end()
    {
        // The flag makes each reply end at most once, even when finish(), disconnection and the
        // destructor all reach here.
        if (m_counted && m_server)
            m_server->ended();
        m_counted = false;
    }

    void finish()
    {
        end();
        m_busy = false;
        // Requests still waiting in the buffer are dropped with the connection.
        if (m_closeAfter) {
            m_socket->disconnectFromHost();
            return;
        }
        next();
    }

    QTcpSocket *m_socket;
    QPointer<HttpServer> m_server;
    QByteArray m_buffer;
    bool m_busy = false;
    bool m_counted = false;
    bool m_closeAfter = false;
    qint64 m_madeUpLeft = 0;
    bool m_madeUpChunked = false;
    bool m_makingUp = false;
};

// ---- the server ----------------------------------------------------------------------------

HttpServer::HttpServer(QObject *parent) : QObject(parent)
{
    // Takes every pending connection on each signal, not just one.
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connections;
            new HttpConnection(socket, this);
        }
    });
}

HttpServer::~HttpServer() = default;

// Port 0 lets the system choose; port() reads the one chosen.
bool HttpServer::listen() { return m_server.listen(QHostAddress::LocalHost, 0); }

quint16 HttpServer::port() const { return m_server.serverPort(); }

QUrl HttpServer::url(const QString &pathAndQuery) const
{
    // The path and query go in as given, so they must start with '/'.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

void HttpServer::route(const QByteArray &path, HttpReply reply) { route(QByteArray(), path, std::move(reply)); }

void HttpServer::route(const QByteArray &method, const QByteArray &path, HttpReply reply)
{
    // Registering the same method and path again replaces the reply; an empty method matches any
    // method.
    for (auto &[key, existing] : m_routes) {
        if (key.first == method && key.second == path) {
            existing = std::move(reply);
            return;
        }
    }
    m_routes.push_back({{method, path}, std::move(reply)});
}

void HttpServer::setHandler(std::function<HttpReply(const HttpRequest &)> handler) { m_handler = std::move(handler); }

int HttpServer::requestCount(const QByteArray &path) const
{
    // Compares path() only, so requests differing only in their query count together.
    return int(std::count_if(m_requests.begin(), m_requests.end(),
                             [&](const HttpRequest &r) { return r.path() == path; }));
}

void HttpServer::clearRecords()
{
    m_requests.clear();
    m_connections = 0;
    // Replies still running stay counted, and the highest count restarts from them.
    m_mostInFlight = m_inFlight;
}

void HttpServer::started()
{
    ++m_inFlight;
    m_mostInFlight = std::max(m_mostInFlight, m_inFlight);
}

void HttpServer::ended() { --m_inFlight; }

HttpReply HttpServer::replyFor(const HttpRequest &request) const
{
    const QByteArray path = request.path();
    const HttpReply *anyMethod = nullptr;
    // A route for the exact method wins over any-method routes whatever their order; among
    // any-method routes the first registered wins.
    for (const auto &[key, reply] : m_routes) {
        if (key.second != path)
            continue;
        if (key.first == request.method)
            return reply;
        if (key.first.isEmpty() && !anyMethod)
            anyMethod = &reply;
    }
    if (anyMethod)
        return *anyMethod;
    if (m_handler)
        return m_handler(request);
    return HttpReply::withStatus(404, "not found");
}

void HttpServer::record(const HttpRequest &request)
{
    m_requests.append(request);
    emit requestReceived(request);
}

}  // namespace sw::test
