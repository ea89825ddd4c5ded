/*
 * Hosts one SaveCard as a widget: it owns the card's view state, animates the hover from 0 to 1,
 * follows the pointer through m_pointer to the hovered and pressed parts, and turns a release on
 * the pressed part into card.activate(), re-emitting each intent as intentRaised. Pictures come
 * from a PictureFeed, and paging is looked up when the widget is shown or re-parented. The card is
 * drawn in cardRect(), which starts hoverLift below the top, so the risen card stays inside the
 * widget.
 */
#include "StashwellUI/Saves/SaveCardView.h"

#include "StashwellUI/Saves/Paging.h"
#include "StashwellUI/Pictures/PictureFeed.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Saves/FollowPaging.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace sw {

SaveCardView::SaveCardView(const SaveCard &card, QWidget *parent)
    : QWidget(parent), m_card(card), m_feed(new PictureFeed(this)), m_hover(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_card.accessibleText());
    // Each animation step writes the hover into the state and repaints.
    m_card.track(m_state);
    m_hover->setStartValue(0.0);
    m_hover->setEndValue(1.0);
    connect(m_hover, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_state.hover = value.toDouble();
        update();
    });
    // A theme change repaints, because the card reads its colours from the tokens at paint time.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

bool SaveCardView::setCard(const SaveCard &card)
{
    // An equal card (same selection, item and minute) changes nothing and reports false.
    if (card == m_card)
        return false;
    // The size hint depends on the card's height, so the layout is told only when that height
    // changes.
    const bool heightChanged = card.height() != m_card.height();
    m_card = card;
    // The new copy has no paging or tracking yet, so both are given again.
    m_card.setPaging(m_paging);
    m_card.track(m_state);
    setAccessibleName(m_card.accessibleText());
    if (heightChanged)
        updateGeometry();
    update();
    return true;
}

QSize SaveCardView::sizeHint() const
{
    // Tall enough for the card plus the lift above it, rounded up to whole pixels.
    return QSize(int(defaultWidth), int(std::ceil(m_card.height() + SaveCard::hoverLift)));
}

QSize SaveCardView::minimumSizeHint() const
{
    return QSize(int(2 * SaveCard::actionPadding + SaveCard::trashSize + 80), sizeHint().height());
}

QRectF SaveCardView::cardRect() const
{
    // One point of room above the card for its lift.
    return QRectF(0, SaveCard::hoverLift, width(), m_card.height());
}

void SaveCardView::findPaging()
{
    // When follow() returns false nothing else is done; otherwise the card takes the paging and
    // repaints.
    if (!FollowPaging::follow(this, m_paging, this, qOverload<>(&QWidget::update)))
        return;
    m_card.setPaging(m_paging);
    update();
}

void SaveCardView::setHovered(bool hovered)
{
    // An unchanged hover returns early, so the animation is not restarted.
    if (hovered == m_state.hovered)
        return;
    m_state.hovered = hovered;
    // On leaving, the pointer forgets its part and the thumbnail stops showing as hovered.
    if (!hovered) {
        m_pointer.leave();
        m_state.thumbnail.hovering = false;
        showPointer();
    }
    m_hover->stop();
    const Tokens::Animation &quick = Tokens::Motion::quick();
    if (quick.isInstant()) {
        m_state.hover = hovered ? 1 : 0;
    } else {
        quick.applyTo(*m_hover);
        // Starting from the current value lets a reversal continue smoothly: leaving at 0.6
        // animates from 0.6 to 0.
        m_hover->setStartValue(m_state.hover);
        m_hover->setEndValue(hovered ? 1.0 : 0.0);
        m_hover->start();
    }
    update();
}

SaveCard::Part SaveCardView::partAt(const QPointF &point) const
{
    // Hit-testing reads the feed's cached picture, since the thumbnail's hit areas depend on the
    // picture.
    const PicturePointer picture = m_feed->cached(m_card.pictureKey(m_state));
    return m_card.hitTest(cardRect(), point, m_state, picture);
}

bool SaveCardView::showPointer()
{
    const SaveCard::Part hovered = m_pointer.hovered();
    // The card's arrows keep their pressed look until the press ends, wherever the pointer goes.
    const SaveCard::Part pressed = m_pointer.pressed();
    // Returns whether any arrow or part changed, so callers repaint only when something would look
    // different.
    bool changed = showArrows(m_state.thumbnail, SaveCard::thumbnailHit(hovered), SaveCard::thumbnailHit(pressed));
    if (hovered != m_state.hoveredPart || pressed != m_state.pressedPart) {
        m_state.hoveredPart = hovered;
        m_state.pressedPart = pressed;
        changed = true;
    }
    return changed;
}

void SaveCardView::pointerAt(const QPointF &point)
{
    m_pointer.hover(partAt(point));
    // The thumbnail's hover follows its area rather than the hit part, because the arrows show
    // whenever the pointer is over the thumbnail.
    const bool overThumbnail = m_card.layout(cardRect(), m_state).thumbnail.contains(point);
    const bool thumbnailChanged = overThumbnail != m_state.thumbnail.hovering;
    m_state.thumbnail.hovering = overThumbnail;
    if (showPointer() || thumbnailChanged)
        update();
}

bool SaveCardView::event(QEvent *event)
{
    const PointerHover hover = PointerHover::of(event);
    switch (hover.kind) {
    case PointerHover::Kind::entered:
        setHovered(true);
        pointerAt(hover.position);
        break;
    case PointerHover::Kind::moved:
        pointerAt(hover.position);
        break;
    case PointerHover::Kind::left:
        setHovered(false);
        break;
    case PointerHover::Kind::none:
        break;
    }
    // The paging is looked up again whenever the widget is re-parented or shown.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        findPaging();
    return QWidget::event(event);
}

void SaveCardView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The event is accepted only when the pointer takes the press; otherwise it goes on to the
    // parent.
    event->setAccepted(m_pointer.press(partAt(event->position())));
    showPointer();
    update();
}

void SaveCardView::mouseMoveEvent(QMouseEvent *event)
{
    pointerAt(event->position());
    QWidget::mouseMoveEvent(event);
}

void SaveCardView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release with no press of ours goes on to the widget's default handling.
    if (event->button() != Qt::LeftButton || !m_pointer.isPressing()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A press counts where it was let go on the part it began on.
    const SaveCard::Part clicked = m_pointer.release(partAt(event->position()));
    showPointer();
    if (clicked != SaveCard::Part::none) {
        // A slot connected to intentRaised may delete this view, so the card is copied and the
        // view is watched; once it is gone, nothing else touches it.
        QPointer<SaveCardView> alive(this);
        const SaveCard card = m_card;
        card.activate(clicked, [this](const SaveIntent &intent) { emit intentRaised(intent); }, m_state,
                      event->modifiers());
        if (!alive)
            return;
    }
    update();
}

void SaveCardView::paintEvent(QPaintEvent *)
{
    // Counts the paints, then paints the card directly with its pictures from the feed.
    ++m_paints;
    QPainter painter(this);
    const PicturePointer picture = m_feed->picture(m_card.pictureKey(m_state));
    const PicturePointer avatar = m_feed->picture(m_card.avatarKey());
    m_card.paint(painter, cardRect(), m_state, picture, avatar);
}

}  // namespace sw
