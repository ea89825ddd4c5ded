/*
 * Shows a saved post's video in a fixed-width card. A header holds the author line and three round
 * buttons, the inline player sits below it, and the post's text sits under the player. The buttons
 * and the Escape key only emit signals (reveal, open original, close), so the owner decides what
 * happens. fitWithin() shrinks the sheet to a given room by scaling only the video. applyText()
 * re-derives the text colour and the visible text whenever the width, the palette or the theme
 * changes.
 */
#include "StashwellUI/Playback/PlayerSheet.h"

#include "StashwellUI/Saves/AuthorLine.h"
#include "StashwellUI/Saves/AuthorLineView.h"
#include "StashwellUI/Playback/InlinePlayer.h"
#include "StashwellUI/Controls/RoundIconButton.h"
#include "StashwellUI/StashwellUIStrings.h"
#include "StashwellUI/Design/Formatting.h"
#include "StashwellUI/Design/TextLines.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QShortcut>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace sw {

PlayerSheet::PlayerSheet(const QUrl &file, const Post &post, QWidget *parent)
    : QWidget(parent), m_file(file), m_post(post)
{
    setFixedWidth(int(sheetWidth));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    // The author line's detail is the posting date, formatted in the interface locale and the
    // system time zone.
    const QString detail = postedText(post.postedAt, Formatting::interfaceLocale(), QTimeZone::systemTimeZone());
    m_author = new AuthorLineView(AuthorLine(post.author, detail, AuthorLine::defaultSize), this);

    const auto roundButton = [this](const QString &symbol, const QString &label) {
        auto *button = new RoundIconButton(symbol, label, this);
        button->setDiameter(buttonSize);
        return button;
    };
    m_reveal = roundButton(QStringLiteral("folder"), StashwellUIStrings::playerShowInFileManager());
    m_openOriginal = roundButton(QStringLiteral("safari"), StashwellUIStrings::playerOpenOriginal());
    m_close = roundButton(QStringLiteral("xmark"), StashwellUIStrings::playerClose());
    connect(m_reveal, &QAbstractButton::clicked, this, &PlayerSheet::revealRequested);
    connect(m_openOriginal, &QAbstractButton::clicked, this, &PlayerSheet::openOriginalRequested);
    connect(m_close, &QAbstractButton::clicked, this, &PlayerSheet::closeRequested);

    // Escape closes wherever the focus is inside the sheet (the player, the text).
    auto *cancel = new QShortcut(QKeySequence::Cancel, this);
    cancel->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancel, &QShortcut::activated, this, &PlayerSheet::closeRequested);

    m_player = new InlinePlayer(file, true, playerHeight, this);

    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFont(Tokens::Typography::reading.font());
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setWordWrap(true);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_author, 1);
    // The zero stretch between the author and the buttons keeps the buttons together at the right,
    // while the author line takes up any spare width.
    header->addStretch(0);
    header->addWidget(m_reveal);
    header->addWidget(m_openOriginal);
    header->addWidget(m_close);

    auto *column = new QVBoxLayout(this);
    const int inset = int(padding);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(int(spacing));
    column->addLayout(header);
    column->addWidget(m_player);
    column->addWidget(m_text);

    // The text is set once here, before fitWithin() has run, and again whenever the width changes.
    applyText();
    // The text's colour follows the appearance.
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        applyText();
        update();
    });
}

QString PlayerSheet::datePattern(const QLocale &locale)
{
    // The locale's long date pattern is the starting point, because it orders day, month and year
    // the way that locale expects.
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // The weekday and whatever separates it from the rest.
    static const QRegularExpression weekday(QStringLiteral("[,،、\\s]*d{3,4}[,،、.]?\\s*"));
    // Only runs of three or four "d" are removed, which are the weekday names, so the day number
    // ("d" or "dd") stays. For example, "dddd, MMMM d, yyyy" becomes " MMMM d, yyyy", which is
    // then trimmed.
    pattern.replace(weekday, QStringLiteral(" "));
    pattern = pattern.trimmed();
    static const QRegularExpression trailing(QStringLiteral("[,،、\\s]+$"));
    pattern.remove(trailing);
    // The full month name is shortened to its abbreviation, so "MMMM d, yyyy" ends as "MMM d,
    // yyyy".
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return pattern;
}

QString PlayerSheet::postedText(Date postedAt, const QLocale &locale, const QTimeZone &zone)
{
    const QDateTime moment = postedAt.toDateTime();
    // A post without a usable date gets an empty detail instead of a malformed string.
    if (!moment.isValid())
        return QString();
    // The moment is converted to the given zone before its date is taken, so a post made near
    // midnight shows the local calendar day.
    return locale.toString(moment.toTimeZone(zone).date(), datePattern(locale));
}

QString PlayerSheet::visibleText(const QString &text, const QFont &font, double width, int lines)
{
    return TextLines::visible(text, font, width, lines);
}

void PlayerSheet::applyText()
{
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, Tokens::Colors::textSecondary());
    palette.setColor(QPalette::Text, Tokens::Colors::textSecondary());
    m_text->setPalette(palette);
    const double width = m_width - 2 * padding;
    // The text gets the inner width, meaning the sheet width minus the padding on both sides, and
    // at most `textLines` lines, as TextLines::visible() keeps them.
    m_text->setText(visibleText(m_post.text, m_text->font(), width, textLines));
}

void PlayerSheet::fitWithin(const QSize &room)
{
    // Everything but the video keeps its height; a room too small for even a sliver of video still
    // leaves the video a quarter of its size, which the window then scrolls off no further.
    // The padding keeps its size, so that the video alone scales.
    const double rest = layout()->sizeHint().height() - m_player->playerHeight();
    // This is the video's width at full size, the sheet width less the padding.
    const double video = sheetWidth - 2 * padding;
    // The scale is the smaller of the ratios that let the video fit the room's width and the
    // height left after the rest of the sheet. It is kept between 0.25 and 1, so the sheet never
    // grows. For example, if the room allows 0.75 of the width and 0.5 of the height, the scale is
    // 0.5.
    const double scale = std::clamp(std::min((room.width() - 2 * padding) / video, (room.height() - rest) / playerHeight), 0.25, 1.0);
    // The video width is rounded to whole pixels, and the padding is added back unscaled.
    m_width = std::round(video * scale) + 2 * padding;
    setFixedWidth(int(m_width));
    // The video height follows the same scale, so the video keeps its aspect ratio.
    m_player->setPlayerHeight(playerHeight * scale);
    applyText();
}

void PlayerSheet::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A palette or style change can alter the colours or the font metrics, so the colour and the
    // visible text are derived again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyText();
}

void PlayerSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole sheet is painted with the card colour, which is read at paint time, so it follows
    // the theme.
    painter.fillRect(rect(), Tokens::Colors::card());
}

}  // namespace sw
