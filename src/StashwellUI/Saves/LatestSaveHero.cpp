/*
 * Builds the card at the top of the shelf that shows one save: a kicker, a title button of at most
 * two lines, an author line of coloured runs, a row with the action pill beside a one-line
 * summary, and a framed thumbnail button on the right. The constructor builds the widgets and
 * layouts once. setItem() and setNow() store the new value and call apply(), which pushes fresh
 * texts into every child and refits the thumbnail. fitThumbnail() narrows the thumbnail so the
 * pill at its least width and the media-and-age part of the summary still fit beside it; it runs
 * from apply(), from resizeEvent() and on layout requests from the frame. Presses on the title or
 * frame raise a select intent carrying modifiers recorded by eventFilter(), the pill raises an
 * action intent, and paintEvent() draws a shadow and the card inside margins kept for that shadow.
 */
#include "StashwellUI/Saves/LatestSaveHero.h"
#include "StashwellUI/Design/ServerText.h"

#include "StashwellUI/Saves/ActionPillButton.h"
#include "StashwellUI/Saves/AuthorLine.h"
#include "StashwellUI/Design/CardShadow.h"
#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/Design/Formatting.h"
#include "StashwellUI/Controls/Kicker.h"
#include "StashwellUI/Saves/MediaThumbnailView.h"
#include "StashwellUI/Controls/Pressable.h"
#include "StashwellUI/Design/PaintMemo.h"
#include "StashwellUI/StashwellUIStrings.h"
#include "StashwellUI/Design/Surfaces.h"
#include "StashwellUI/Design/TextRuns.h"
#include "StashwellUI/Design/TextLines.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"

#include <QEvent>
#include <QInputEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace sw {

namespace {

// heightForWidth() and paintControl() both cut the title at this many lines, so the height the
// layout gives and what is drawn agree.
constexpr int kTitleLines = 2;
// Appended to the author's name and put between the summary's parts, so it is counted in every
// width measured from them.
const QString kSeparator = QStringLiteral(" \u00B7 ");

// The title: the post's first line in display type, at most two lines, a button.
class TitleButton : public Pressable {
public:
    explicit TitleButton(QWidget *parent) : Pressable(parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The height-for-width flag is added to a copy of the policy and set back. The column's
        // QVBoxLayout then asks heightForWidth(), so a title that wraps to a second line makes the
        // card taller.
        QSizePolicy policy = sizePolicy();
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setTitle(const QString &title)
    {
        // An equal title returns early, so an apply() that repeats the same text does not call
        // changed(true).
        if (title == m_title)
            return;
        m_title = title;
        changed(true);
    }
    const QString &title() const { return m_title; }

    static QFont font() { return Tokens::Typography::hero.font(); }

    QString accessibleText() const override { return m_title; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QString shown = TextLines::kept(m_title, font(), width, kTitleLines);
        // Lines are counted from the line breaks in the kept text, never fewer than one. For
        // example, two kept lines at a line spacing of 30.4 give ceil(60.8) = 61.
        const int lines = std::max(1, int(shown.count(u'\n')) + 1);
        return int(std::ceil(QFontMetricsF(font()).lineSpacing() * lines));
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        // The width is the advance of the title's first line plus one, capped at 560: an advance
        // of 700.2 gives ceil(700.2) + 1 = 702, which is cut to 560.
        const double width = std::min(560.0, std::ceil(metrics.horizontalAdvance(m_title.section(u'\n', 0, 0))) + 1);
        return QSize(int(width), heightForWidth(int(width)));
    }
    // The title may shrink to 80 wide, where it is as tall as its kept lines are at that width.
    QSize minimumSizeHint() const override { return QSize(80, heightForWidth(80)); }

protected:
    void paintControl(QPainter &painter, const QRectF &rect, const ControlState &state) override
    {
        ControlPainting::applyPlainStyle(painter, state);
        const QColor color = Tokens::Colors::text();
        // The same cut as heightForWidth(), taken at the painted rect's width.
        const QString shown = TextLines::kept(m_title, font(), rect.width(), kTitleLines);
        // Laid out and shaped anew on each paint, this was the dearest text at the top of the
        // shelf, which repaints it with every scroll and every change of its width: it is drawn
        // once for its lines, colour and size.
        PaintMemo::draw(painter, rect, PaintMemo::keyAfter(shown, QLatin1StringView("|hero.title"), color.rgba()),
                        [&shown, color](QPainter &p, const QRectF &area) {
                            p.setFont(font());
                            p.setPen(color);
                            TextLines::paint(p, area, shown);
                        });
    }

private:
    QString m_title;
};

// A line of coloured runs, cut with an ellipsis at the end when the width runs out.
class RunsLine : public QWidget {
public:
    // The colour is a function called on each paint, so a theme change shows without setRuns()
    // being called again.
    struct Run {
        QString text;
        std::function<QColor()> color;
    };

    RunsLine(const QFont &font, QWidget *parent) : QWidget(parent), m_font(font)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // One line of the font, rounded up; only the width follows the runs.
        setFixedHeight(int(std::ceil(QFontMetricsF(m_font).height())));
    }
    void setRuns(QList<Run> runs)
    {
        m_runs = std::move(runs);
        updateGeometry();
        update();
    }
    QString text() const
    {
        // The runs joined, used for the size hint and LatestSaveHero::shownAuthorText().
        QString all;
        for (const Run &run : m_runs)
            all += run.text;
        return all;
    }
    QSize sizeHint() const override
    {
        return QSize(int(std::ceil(QFontMetricsF(m_font).horizontalAdvance(text()))) + 1, height());
    }
    QSize minimumSizeHint() const override { return QSize(0, height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(m_font);
        double x = 0;
        const double baseline = QFontMetricsF(m_font).ascent();
        // From runs laid out once: the hero repaints with everything under the bar.
        for (qsizetype i = 0; i < m_runs.size(); ++i) {
            const Run &run = m_runs[i];
            // Each run gets the room left after the runs before it. With a width of 200 and a name
            // taking 150, the handle gets 50 and is elided if it is longer.
            const double room = width() - x;
            if (room <= 0)
                break;
            const QString shown = TextRuns::elided(run.text, m_font, room);
            painter.setPen(run.color());
            TextRuns::draw(painter, QPointF(x, baseline), shown, m_font);
            x += TextRuns::advance(shown, m_font);
            // A run that had to be elided ends the line, so no later run is drawn after its
            // ellipsis.
            if (shown != run.text)
                break;
        }
    }

private:
    QFont m_font;
    QList<Run> m_runs;
};

// The summary: one line of the media, the age and the address, fitted by fittedSummary().
class SummaryLine : public QWidget {
public:
    explicit SummaryLine(QWidget *parent) : QWidget(parent), m_font(Tokens::Typography::mono.font())
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(QFontMetricsF(m_font).height())));
    }
    void setParts(const QString &media, const QString &age, const QString &address)
    {
        // Equal parts return early, so the text already fitted for this width is kept.
        if (media == m_media && age == m_age && address == m_address)
            return;
        m_media = media;
        m_age = age;
        m_address = address;
        // No width is -1, so the next shown() fits the new parts again.
        m_fittedWidth = -1;
        updateGeometry();
        update();
    }
    // The full text, never fitted, used for the ideal width and LatestSaveHero::shownSummary().
    QString text() const { return m_media + kSeparator + m_age + kSeparator + m_address; }
    // Fitted once for each width: measuring the parts shapes them, and the hero repaints with
    // everything under the bar.
    QString shown() const
    {
        // A new width or new parts (which reset m_fittedWidth) fit anew; otherwise the kept text
        // is returned.
        if (m_fittedWidth != width()) {
            m_fitted = LatestSaveHero::fittedSummary(m_media, m_age, m_address, QFontMetricsF(m_font), width());
            m_fittedWidth = width();
        }
        return m_fitted;
    }
    // Asked for by every layout of the hero's row: measured from the kept runs.
    double idealWidth() const { return std::ceil(TextRuns::advance(text(), m_font)) + 1; }
    // What the media and the age take: the part of the line that should stay whole.
    double keptWidth() const { return std::ceil(TextRuns::advance(m_media + kSeparator + m_age, m_font)) + 1; }
    QSize sizeHint() const override { return QSize(int(idealWidth()), height()); }
    QSize minimumSizeHint() const override { return QSize(0, height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QString text = shown();
        const QColor color = Tokens::Colors::muted();
        // The memo key is the fitted text and its colour rather than the width, so widths that fit
        // to the same string give the same key.
        PaintMemo::draw(painter, QRectF(rect()), PaintMemo::keyAfter(text, QLatin1StringView("|hero.summary"), color.rgba()),
                        [this, &text, color](QPainter &p, const QRectF &area) {
                            p.setRenderHint(QPainter::TextAntialiasing);
                            p.setFont(m_font);
                            p.setPen(color);
                            p.drawText(QPointF(area.left(), area.top() + QFontMetricsF(m_font).ascent()), text);
                        });
    }

private:
    QFont m_font;
    QString m_media;
    QString m_age;
    QString m_address;
    mutable QString m_fitted;
    mutable int m_fittedWidth = -1;
};

// The action row: the pill and the summary side by side, the pill as wide as the summary leaves
// it within its bounds (LatestSaveHero::pillWidth()), the summary taking the rest.
class ActionRowLayout : public QLayout {
public:
    // The pill is added first and the summary second; setGeometry() takes m_items[0] as the pill
    // and m_items[1] as the summary.
    ActionRowLayout(QWidget *pill, SummaryLine *summary) : m_summary(summary)
    {
        setContentsMargins(0, int(LatestSaveHero::actionTopPadding), 0, 0);
        setSpacing(int(LatestSaveHero::actionSpacing));
        addWidget(pill);
        addWidget(summary);
    }
    ~ActionRowLayout() override
    {
        // The layout owns its items and deletes each; takeAt() returns nullptr once the list is
        // empty, which ends the loop.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        // An index out of range returns nullptr instead of failing.
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

    QSize sizeHint() const override
    {
        // Ideal: the pill at its widest, the spacing and the summary's full text.
        return row(int(LatestSaveHero::pillMaximumWidth) + spacing() + int(m_summary->idealWidth()));
    }
    // Least: the pill at its narrowest and the spacing; the summary may shrink to nothing.
    QSize minimumSize() const override { return row(int(LatestSaveHero::pillMinimumWidth) + spacing()); }

    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        // With fewer than two items nothing is placed.
        if (m_items.size() < 2)
            return;
        const QRect inner = contentsRect();
        // The pill gets what the summary's ideal width leaves, within its bounds. With an inner
        // width of 400, spacing 8 and a summary ideal of 250, pillWidth(392, 250) clamps 142 to
        // the pill's bounds.
        const int pill = int(LatestSaveHero::pillWidth(inner.width() - spacing(), m_summary->idealWidth()));
        const int pillHeight = std::min(inner.height(), m_items[0]->sizeHint().height());
        const int summaryHeight = std::min(inner.height(), m_items[1]->sizeHint().height());
        // Each item is as tall as its hint, no taller than the row, and centred in it vertically.
        m_items[0]->setGeometry(QRect(inner.left(), inner.top() + (inner.height() - pillHeight) / 2, pill, pillHeight));
        const int left = inner.left() + pill + spacing();
        // The summary runs from the pill's right edge plus spacing to the row's inclusive right
        // edge, hence the + 1, and is never negative when the pill fills the row.
        m_items[1]->setGeometry(QRect(left, inner.top() + (inner.height() - summaryHeight) / 2,
                                      std::max(0, inner.right() + 1 - left), summaryHeight));
    }

private:
    QSize row(int width) const
    {
        // The row is as tall as its tallest item plus the top padding set in the constructor.
        int height = 0;
        for (QLayoutItem *item : m_items)
            height = std::max(height, item->sizeHint().height());
        const QMargins margins = contentsMargins();
        return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
    }

    QList<QLayoutItem *> m_items;
    SummaryLine *m_summary;
};

// The framed thumbnail, a button.
class ArtButton : public Pressable {
public:
    // The fixed-size layout makes the frame the thumbnail's size plus artPadding on each side, so
    // fixing the thumbnail's size in fitThumbnail() resizes the frame.
    explicit ArtButton(QWidget *parent) : Pressable(parent)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto *layout = new QVBoxLayout(this);
        const int inset = int(LatestSaveHero::artPadding);
        layout->setContentsMargins(inset, inset, inset, inset);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
    QString accessibleText() const override { return StashwellUIStrings::shelfShowDetails(); }

protected:
    void paintControl(QPainter &painter, const QRectF &rect, const ControlState &state) override
    {
        ControlPainting::applyPlainStyle(painter, state);
        // The well fills the whole frame, then a stronger line is stroked inside its outline.
        WellStyle::well().fill(painter, rect, LatestSaveHero::artRadius);
        ContinuousShape::strokeInside(painter, rect, LatestSaveHero::artRadius, Tokens::Colors::lineStronger(), 1);
    }
};

}  // namespace

LatestSaveHero::LatestSaveHero(const ShelfItem &item, Date now, QWidget *parent)
    : QWidget(parent), m_item(item), m_now(now)
{
    // The margins leave room around the card for its shadow; cardRect() is what lies inside them.
    setContentsMargins(shadowMargins());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_eyebrow = new Kicker(StashwellUIStrings::shelfLatestSave(), this);
    auto *title = new TitleButton(this);
    m_title = title;
    m_author = new RunsLine(Tokens::Typography::reading.font(), this);
    m_pill = new ActionPillButton(item.action(), this);
    m_pill->setMinimumWidth(int(pillMinimumWidth));
    m_pill->setMaximumWidth(int(pillMaximumWidth));
    m_pill->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *summary = new SummaryLine(this);
    m_summary = summary;
    m_art = new ArtButton(this);
    // Built with the same arguments that apply() uses, which replaces it with the current item's.
    m_thumbnail = new MediaThumbnailView(MediaThumbnail(item, thumbnailHeight, true, false, false, true), m_art);
    // The frame around it takes the press.
    m_thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_art->layout()->addWidget(m_thumbnail);
    // The frame is watched for its layout requests and for the input that carries press modifiers.
    m_art->installEventFilter(this);

    auto *actionRow = new ActionRowLayout(m_pill, summary);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(columnSpacing));
    // Aligned left so the kicker keeps its own width instead of stretching across the column.
    column->addWidget(m_eyebrow, 0, Qt::AlignLeft);
    column->addWidget(m_title);
    column->addWidget(m_author);
    column->addLayout(actionRow);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(horizontalPadding), int(verticalPadding), int(horizontalPadding), int(verticalPadding));
    row->setSpacing(int(spacing));
    // The column takes stretch 1 and the frame none, so all spare width goes to the text.
    row->addLayout(column, 1);
    row->addWidget(m_art, 0, Qt::AlignVCenter);

    m_title->installEventFilter(this);
    // m_pressModifiers is read when clicked() fires; eventFilter() has stored it from the press
    // and release that lead to the click.
    const auto select = [this] { emit intentRaised(SaveIntent::select(m_pressModifiers)); };
    connect(m_title, &QAbstractButton::clicked, this, select);
    connect(m_art, &QAbstractButton::clicked, this, select);
    connect(m_pill, &ActionPillButton::performed, this,
            [this](const Action &action) { emit intentRaised(SaveIntent::action(action)); });
    // The kicker's tint is a stored colour and is set again here; the author runs ask for their
    // colours on each paint.
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        m_eyebrow->setTint(Tokens::Colors::accentInk());
        update();
    });

    // Fills the children from the item and the time passed in.
    apply();
}

void LatestSaveHero::setItem(const ShelfItem &item)
{
    // An equal item returns early and nothing is rebuilt.
    if (item == m_item)
        return;
    m_item = item;
    apply();
}

void LatestSaveHero::setNow(Date now)
{
    // An equal time returns early, so the age text is not rebuilt.
    if (now == m_now)
        return;
    m_now = now;
    apply();
}

void LatestSaveHero::apply()
{
    const Post &post = m_item.save().post();
    // Set again on each apply(), as in the theme handler, so the tint follows the current theme.
    m_eyebrow->setTint(Tokens::Colors::accentInk());
    // The casts hold because the constructor created these children as these local types.
    static_cast<TitleButton *>(m_title)->setTitle(titleText(post));
    static_cast<RunsLine *>(m_author)->setRuns({
        {authorNameText(post.author), [] { return Tokens::Colors::textSecondary(); }},
        {handleText(post.author), [] { return Tokens::Colors::accentInk(); }},
    });
    // The pill is handed the item's current action, which may differ from the one it was built
    // with.
    m_pill->setAction(m_item.action());
    static_cast<SummaryLine *>(m_summary)->setParts(mediaText(post), ageText(m_item.save().savedAt(), m_now),
                                                    addressText(post.link));
    // The thumbnail is replaced on each apply() and then refitted, since the new one's size hint
    // may differ.
    m_thumbnail->setThumbnail(MediaThumbnail(m_item, thumbnailHeight, true, false, false, true));
    fitThumbnail();
    update();
}

// shownAuthorText() and shownSummary() give the full texts; visibleSummary() gives the summary as
// fitted to its current width.
QString LatestSaveHero::shownAuthorText() const { return static_cast<const RunsLine *>(m_author)->text(); }
QString LatestSaveHero::shownSummary() const { return static_cast<const SummaryLine *>(m_summary)->text(); }
QString LatestSaveHero::visibleSummary() const { return static_cast<const SummaryLine *>(m_summary)->shown(); }

QString LatestSaveHero::titleText(const Post &post)
{
    // Only the post's first line is used, shown through ServerText::shown().
    return ServerText::shown(post.text.section(u'\n', 0, 0));
}

QString LatestSaveHero::authorNameText(const Author &author)
{
    // The separator is attached to the name, so the two runs read as name, separator, handle.
    return ServerText::shown(author.name) + kSeparator;
}

QString LatestSaveHero::handleText(const Author &author)
{
    return AuthorLine::handleText(author.handle);
}

QString LatestSaveHero::mediaText(const Post &post)
{
    switch (Kind::Value(post.kind())) {
    case Kind::video:
        // The first video attachment gives the length; a video post without one gets the plain
        // video label.
        for (const Attachment &attachment : post.attachments) {
            if (const Attachment::Video *video = attachment.asVideo())
                return StashwellUIStrings::mediaVideoLength(Formatting::duration(video->length));
        }
        return StashwellUIStrings::mediaVideo();
    case Kind::images: {
        // Every attachment is counted, and one chooses the singular string.
        const qint64 count = qint64(post.attachments.size());
        return count == 1 ? StashwellUIStrings::mediaImageOne(count) : StashwellUIStrings::mediaImageMany(count);
    }
    case Kind::text:
        return StashwellUIStrings::mediaText();
    case Kind::page:
        return StashwellUIStrings::mediaLink();
    }
    // A kind outside the cases gives an empty media text.
    return QString();
}

QString LatestSaveHero::ageText(Date savedAt, Date now)
{
    if (Formatting::isNow(savedAt, now))
        return StashwellUIStrings::shelfSavedJustNow();
    return StashwellUIStrings::shelfSavedAgo(Formatting::ago(savedAt, now));
}

QString LatestSaveHero::addressText(const PostLink &link)
{
    static const QString secure = QStringLiteral("https://");
    QString address = link.url().text();
    if (address.startsWith(secure))
        address.remove(0, secure.size());
    return address;
}

// The same text SummaryLine::text() joins, built from an item and a time.
QString LatestSaveHero::summaryText(const ShelfItem &item, Date now)
{
    const Save &save = item.save();
    return mediaText(save.post()) + kSeparator + ageText(save.savedAt(), now) + kSeparator +
           addressText(save.post().link);
}

QString LatestSaveHero::fittedSummary(const QString &media, const QString &age, const QString &address,
                                      const QFontMetricsF &metrics, double width)
{
    // A text fits when its advance is at most the width.
    const auto fits = [&](const QString &text) { return metrics.horizontalAdvance(text) <= width; };
    const QString full = media + kSeparator + age + kSeparator + address;
    if (fits(full))
        return full;
    // The address cut, keeping enough of it to tell where the save is from.
    const QString lead = media + kSeparator + age + kSeparator;
    // The address is elided to what the media, the age and both separators leave.
    const QString cut = metrics.elidedText(address, Qt::ElideRight, width - metrics.horizontalAdvance(lead));
    const QString ellipsis(QChar(0x2026));
    // The cut is taken only when elided and keeping at least kAddressKept characters before the
    // ellipsis, or all but one character of a shorter address; otherwise the address is dropped.
    if (cut.endsWith(ellipsis) && cut.size() - 1 >= std::min<qsizetype>(kAddressKept, address.size() - 1))
        return lead + cut;
    // Then no address; then the age cut, then the media text.
    const QString both = media + kSeparator + age;
    // Without the address, whole.
    if (fits(both))
        return both;
    const QString head = media + kSeparator;
    const QString ageCut = metrics.elidedText(age, Qt::ElideRight, width - metrics.horizontalAdvance(head));
    // A cut age is kept only when something besides the ellipsis is left of it.
    if (!ageCut.isEmpty() && ageCut != ellipsis)
        return head + ageCut;
    // Last, the media text alone, elided to the width.
    return metrics.elidedText(media, Qt::ElideRight, width);
}

double LatestSaveHero::thumbnailWidth(double row, double column, double ideal)
{
    const double least = std::min(ideal, kThumbnailLeast);
    // The row less the spacing, the column and the frame's padding, clamped between the least
    // width and the ideal. With a row of 600, spacing 16, column 300 and padding 6, 600 − 16 − 300
    // − 12 = 272; with an ideal of 200 that gives 200. The least width is the ideal itself when
    // the ideal is below kThumbnailLeast, which keeps the clamp's bounds ordered.
    return std::clamp(row - spacing - column - 2 * artPadding, least, ideal);
}

void LatestSaveHero::fitThumbnail()
{
    const SummaryLine *summary = static_cast<const SummaryLine *>(m_summary);
    // The card's inner row, without the horizontal padding.
    const double row = contentsRect().width() - 2 * horizontalPadding;
    // The column counts the pill at its narrowest and only the kept part of the summary, so the
    // address is what gives way to the thumbnail.
    const double column = pillMinimumWidth + actionSpacing + summary->keptWidth();
    // The view's own hint and height for a width, whatever size it is fixed at now.
    const QSize ideal = m_thumbnail->sizeHint();
    const int width = int(std::floor(thumbnailWidth(row, column, ideal.width())));
    // The height stays: a narrower picture is fitted inside and centred, and the card's height
    // does not depend on its width through the thumbnail.
    const QSize size(std::min(width, ideal.width()), ideal.height());
    // A size already fixed at this value returns early, so repeated calls from resizes and layout
    // requests change nothing.
    if (m_thumbnail->minimumSize() == size && m_thumbnail->maximumSize() == size)
        return;
    m_thumbnail->setFixedSize(size);
    // Laid out again now, not on the next turn, so the row never shows the frame of another width.
    m_art->layout()->activate();
    if (layout())
        layout()->activate();
}

bool LatestSaveHero::eventFilter(QObject *watched, QEvent *event)
{
    // A picture that arrived asks for another shape.
    if (watched == m_art && event->type() == QEvent::LayoutRequest)
        fitThumbnail();
    // The input that ends a press of the title or the thumbnail carries the modifiers its select
    // goes with (the button's clicked() carries none).
    if (watched == m_art || watched == m_title) {
        // Presses and releases of mouse and keys all store their modifiers.
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease
            || event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            m_pressModifiers = static_cast<QInputEvent *>(event)->modifiers();
    }
    // The base result is returned, so no watched event is consumed here.
    return QWidget::eventFilter(watched, event);
}

void LatestSaveHero::resizeEvent(QResizeEvent *event)
{
    // The thumbnail is refitted for the new width before the base class handles the resize.
    fitThumbnail();
    QWidget::resizeEvent(event);
}

double LatestSaveHero::pillWidth(double width, double summaryWidth)
{
    // Between the pill's least and greatest widths, whatever the summary asks for.
    return std::clamp(width - summaryWidth, pillMinimumWidth, pillMaximumWidth);
}

QMargins LatestSaveHero::shadowMargins()
{
    const int blur = int(shadowBlur);
    const int offset = int(shadowOffset);
    // Blur on every side, with the shadow's downward offset taken from the top (not below zero)
    // and added at the bottom. A blur of 12 and an offset of 4 give 12, 8, 12, 16.
    return QMargins(blur, std::max(0, blur - offset), blur, blur + offset);
}

QRectF LatestSaveHero::cardRect() const
{
    return QRectF(contentsRect());
}

void LatestSaveHero::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    const PaneSurface surface = PaneSurface::card(false, false, radius);
    // An opaque card hides the shadow inside its corners' reach.
    const bool opaque = surface.effectiveFill(Theme::instance().surface()).alpha() == 255;
    CardShadow::paint(painter, card, radius, shadowBlur, QPointF(0, shadowOffset), shadowOpacity,
                      opaque ? card.adjusted(radius, radius, -radius, -radius) : QRectF());
    // The card is painted after its shadow, over it.
    surface.paint(painter, card);
}

}  // namespace sw
