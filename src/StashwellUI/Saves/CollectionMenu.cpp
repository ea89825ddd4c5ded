/*
 * A pop-up menu for choosing a collection. Its rows are "None", then one row for each collection,
 * then "New collection" below a divider. Each row is painted by hand; there are no child widgets.
 * The mouse and the keyboard move a single highlighted row, and activating a row emits picked()
 * with an ID or nullopt, or newCollectionRequested(). rowRect is the one source of geometry:
 * painting, hit testing and the accessibility interfaces all use it. The accessibility interfaces
 * present the painted rows to assistive tools as menu items.
 */
#include "StashwellUI/Saves/CollectionMenu.h"

#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/Controls/ControlPainting.h"
#include "StashwellUI/StashwellUIStrings.h"
#include "StashwellUI/Design/Symbols.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Design/Accessibility.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sw {

namespace {

double checkSide() { return ControlPainting::symbolSide(11); }

QFont titleFont() { return Tokens::Typography::body.font(); }

// --- Accessibility: the painted rows as menu items ---

class RowInterface : public Accessibility::ActionablePart {
public:
    // Holds the menu through a QPointer and refers to its row by index. It becomes invalid once
    // the menu is destroyed or its rows shrink below that index.
    RowInterface(CollectionMenu *menu, int index) : m_menu(menu), m_index(index) {}

    bool isValid() const override { return m_menu && m_index < m_menu->menuRows().size(); }
    // A row is painted, not a widget, so there is no QObject behind it.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_menu && m_menu->window() ? m_menu->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_menu ? QAccessible::queryAccessibleInterface(m_menu.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return m_menu->menuRows().at(m_index).title;
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // rowRect is in the menu's own coordinates; accessibility wants screen coordinates, so the
        // corner is mapped to global.
        const QRect local = m_menu->rowRect(m_index).toAlignedRect();
        return QRect(m_menu->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            // A stale interface reports only the invalid state, so clients drop it rather than
            // reading a row that no longer exists.
            state.invalid = true;
            return state;
        }
        const CollectionMenu::Row &row = m_menu->menuRows().at(m_index);
        // The checked row is the selected one; the highlight is where the keyboard is.
        state.selectable = true;
        state.selected = row.checked;
        state.focusable = true;
        state.focused = m_menu->highlighted() == m_index;
        state.hotTracked = m_menu->highlighted() == m_index;
        return state;
    }


    QStringList actionNames() const override
    {
        return isValid() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString &name) override
    {
        // Performing the press action activates the row, exactly as a click or Return would.
        if (name == pressAction() && isValid())
            m_menu->activate(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<CollectionMenu> m_menu;
    int m_index;
};

// Creates a row's interface only when it is first asked for, and keeps it in m_rows, so the same
// index keeps returning the same object.
class MenuInterface : public QAccessibleWidget {
public:
    explicit MenuInterface(CollectionMenu *menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    int childCount() const override { return int(menu()->menuRows().size()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // rowSlot grows the cache to fit any index that is in range. New slots start as null,
        // which marks them as not yet created.
        RowInterface *&row = rowSlot(index);
        if (!row) {
            row = new RowInterface(menu(), index);
            // Filed with the accessibility cache, which owns it; it goes when the menu goes.
            const QAccessible::Id id = QAccessible::registerAccessibleInterface(row);
            // The registered interface is deleted when the menu is destroyed. Until then, the
            // accessibility registry holds it.
            QObject::connect(menu(), &QObject::destroyed, [id] { QAccessible::deleteAccessibleInterface(id); });
        }
        return row;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Only cached interfaces can match. A row whose interface has not been created yet gives
        // -1.
        for (int i = 0; i < int(rows().size()); ++i) {
            if (rows().at(i) == child)
                return i;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The screen point is mapped into the menu before the lookup. A point in the padding or on
        // the divider gives no child.
        const int index = menu()->rowAt(QPointF(menu()->mapFromGlobal(QPoint(x, y))));
        return index < 0 ? nullptr : child(index);
    }

private:
    CollectionMenu *menu() const { return static_cast<CollectionMenu *>(widget()); }
    std::vector<RowInterface *> &rows() const { return m_rows; }
    RowInterface *&rowSlot(int index) const
    {
        if (std::size_t(index) >= m_rows.size())
            m_rows.resize(std::size_t(index) + 1, nullptr);
        return m_rows[std::size_t(index)];
    }

    mutable std::vector<RowInterface *> m_rows;
};

QAccessibleInterface *menuFactory(const QString &, QObject *object)
{
    // Any other object gets nullptr, so the menu's factory does not handle widgets other than this
    // menu.
    if (auto *menu = qobject_cast<CollectionMenu *>(object))
        return new MenuInterface(menu);
    return nullptr;
}

}  // namespace

// The result always starts with None and ends with New collection, so it has at least two rows.
// None is checked when there is no current collection, a collection row when its ID equals the
// current one, and New collection never. For example, with collections A and B and current B:
// [None, A, B✓, New].
QList<CollectionMenu::Row> CollectionMenu::rows(const QList<Collection> &collections,
                                                const std::optional<Collection::ID> &current)
{
    QList<Row> result;
    result.reserve(collections.size() + 2);
    Row none;
    none.kind = Row::Kind::none;
    none.title = StashwellUIStrings::collectionNone();
    none.checked = !current.has_value();
    result.append(none);
    for (const Collection &collection : collections) {
        Row row;
        row.kind = Row::Kind::collection;
        row.title = collection.name;
        row.checked = current.has_value() && *current == collection.id;
        row.id = collection.id;
        row.swatch = collection.swatch;
        result.append(row);
    }
    Row fresh;
    fresh.kind = Row::Kind::newCollection;
    fresh.title = StashwellUIStrings::collectionNew();
    result.append(fresh);
    return result;
}

CollectionMenu::CollectionMenu(const QList<Collection> &collections, const std::optional<Collection::ID> &current,
                               QWidget *parent)
    : QWidget(parent), m_rows(rows(collections, current))
{
    Accessibility::installFactory(menuFactory);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Repaints when the theme changes, since every colour is read from the tokens while painting.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void CollectionMenu::setCollections(const QList<Collection> &collections, const std::optional<Collection::ID> &current)
{
    QList<Row> next = rows(collections, current);
    // If the rows are unchanged, nothing is updated, so geometry is not recomputed when the same
    // list is set again.
    if (next == m_rows)
        return;
    m_rows = std::move(next);
    // A highlight beyond the new end is cleared. A pending press is dropped as well, because the
    // row under it may now be a different one.
    if (m_highlighted >= m_rows.size())
        m_highlighted = -1;
    m_pressed = -1;
    updateGeometry();
    update();
}

void CollectionMenu::setHighlighted(int row)
{
    // Any index outside the rows clears the highlight rather than pointing at nothing.
    if (row < -1 || row >= m_rows.size())
        row = -1;
    if (row == m_highlighted)
        return;
    m_highlighted = row;
    update();
    // While accessibility is active, the newly highlighted row is announced as focused, so a
    // screen reader follows keyboard movement.
    if (row >= 0 && QAccessible::isActive()) {
        if (QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(this)) {
            if (QAccessibleInterface *child = menu->child(row)) {
                QAccessibleEvent focus(child, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        }
    }
}

QRectF CollectionMenu::rowRect(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    // Row i starts at padding + i × (rowHeight + rowSpacing). For [None, A, New], the New row at
    // index 2 is pushed down by a further 2 × dividerPadding + 1 + rowSpacing, which is room for
    // the divider item.
    double y = padding + row * (rowHeight + rowSpacing);
    // The divider stands between the last collection and the new-collection row.
    if (m_rows.at(row).kind == Row::Kind::newCollection)
        y += dividerPadding * 2 + 1 + rowSpacing;
    return QRectF(padding, y, std::max(0.0, width() - 2 * padding), rowHeight);
}

QRectF CollectionMenu::dividerRect() const
{
    // The divider sits where the last row would start if it were not pushed down, plus
    // dividerPadding. It therefore lies inside the gap that rowRect opens.
    const double y = padding + (m_rows.size() - 1) * (rowHeight + rowSpacing) + dividerPadding;
    return QRectF(padding, y, std::max(0.0, width() - 2 * padding), 1);
}

int CollectionMenu::rowAt(const QPointF &point) const
{
    // A linear scan through the rows; points in the padding, between rows or on the divider give
    // -1.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (rowRect(i).contains(point))
            return i;
    }
    return -1;
}

void CollectionMenu::activate(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // The row is copied, so it stays intact even if a receiver of the signal replaces the rows.
    const Row chosen = m_rows.at(row);
    switch (chosen.kind) {
    case Row::Kind::none:
        emit picked(std::nullopt);
        break;
    case Row::Kind::collection:
        emit picked(chosen.id);
        break;
    case Row::Kind::newCollection:
        emit newCollectionRequested();
        break;
    }
}

double CollectionMenu::rowWidth(const Row &row) const
{
    const double title = row.title.isEmpty() ? 0 : std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(row.title));
    // The widths of the inset, icon, spacing, full title, spacing, minimum gap and inset. Only a
    // checked row adds room for the check mark, so the check mark widens the menu only for the
    // current row.
    double width = rowInset + iconWidth + itemSpacing + title + itemSpacing + minimumGap + rowInset;
    if (row.checked)
        width += itemSpacing + checkSide();
    return width;
}

double CollectionMenu::menuWidth() const
{
    double widest = 0;
    for (const Row &row : m_rows)
        widest = std::max(widest, rowWidth(row));
    // The widest row plus the side padding, but never less than minimumMenuWidth.
    return std::max(minimumMenuWidth, std::ceil(widest + 2 * padding));
}

double CollectionMenu::menuHeight() const
{
    // The rows and the divider are the stack's items, one point apart.
    const qsizetype items = m_rows.size() + 1;
    const double divider = dividerPadding * 2 + 1;
    // This matches rowRect: the bottom of the last row is padding + n × rowHeight + divider + n ×
    // rowSpacing. For 4 rows that means 5 items and 4 gaps.
    return padding * 2 + m_rows.size() * rowHeight + divider + (items - 1) * rowSpacing;
}

QSize CollectionMenu::sizeHint() const
{
    return QSize(int(std::ceil(menuWidth())), int(std::ceil(menuHeight())));
}

QSize CollectionMenu::minimumSizeHint() const
{
    // The width may shrink to minimumMenuWidth, because titles are cut to fit; the height cannot
    // shrink.
    return QSize(int(minimumMenuWidth), int(std::ceil(menuHeight())));
}

void CollectionMenu::popUp(const QPoint &globalPosition)
{
    // These flags make the menu a frameless top-level pop-up, which closes when the user clicks
    // outside it. They are set before show().
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    QSize size = sizeHint();
    QPoint at = globalPosition;
    if (const QScreen *screen = QGuiApplication::screenAt(globalPosition)) {
        // A very long collection name makes the menu wide; the screen is the limit, and the
        // names are cut with an ellipsis.
        const QRect room = screen->availableGeometry();
        size.setWidth(std::min(size.width(), room.width()));
        // The pop-up is clamped inside the available area. The std::max keeps clamp's lower bound
        // from passing its upper bound when the menu is larger than the room. For example, with
        // room 0–1919 and a width of 300, x ends up between 0 and 1620.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width() + 1)));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height() + 1)));
    }
    resize(size);
    move(at);
    show();
    // Focus is taken at once, so the arrow keys, Return and Escape reach the menu.
    setFocus(Qt::PopupFocusReason);
}

void CollectionMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), Tokens::Colors::card());

    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows.at(i);
        const QRectF bounds = rowRect(i);
        const bool hovered = i == m_highlighted;
        if (hovered)
            ContinuousShape::fill(painter, bounds, hoverRadius, Tokens::Colors::hover());
        // The New collection row is tinted with the accent. Whatever the row, hovering switches
        // its text and icon to the main text colour.
        const QColor tint = row.kind == Row::Kind::newCollection ? Tokens::Colors::accentInk()
                                                                : Tokens::Colors::textSecondary();
        const QColor foreground = hovered ? Tokens::Colors::text() : tint;

        const QRectF content = bounds.adjusted(rowInset, 0, -rowInset, 0);
        const QRectF iconBox(content.left(), content.top(), iconWidth, content.height());
        switch (row.kind) {
        case Row::Kind::none: {
            const double side = ControlPainting::symbolSide(10);
            Symbols::paint(painter, QRectF(iconBox.center().x() - side / 2, iconBox.center().y() - side / 2, side, side),
                           QStringLiteral("xmark"), Tokens::Colors::muted());
            break;
        }
        case Row::Kind::collection: {
            const QRectF square(iconBox.center().x() - swatchSide / 2, iconBox.center().y() - swatchSide / 2, swatchSide,
                                swatchSide);
            ContinuousShape::fill(painter, square, swatchRadius, Tokens::Colors::swatch(row.swatch));
            break;
        }
        case Row::Kind::newCollection: {
            const double side = ControlPainting::symbolSide(11);
            Symbols::paint(painter, QRectF(iconBox.center().x() - side / 2, iconBox.center().y() - side / 2, side, side),
                           QStringLiteral("plus"), foreground);
            break;
        }
        }

        // The title gets what the icon, the gap and the check mark leave; it never wraps.
        const double titleLeft = iconBox.right() + itemSpacing;
        // Reserves the same trailing room as rowWidth, so a title that the natural width fits is
        // not cut.
        const double reserved = itemSpacing + minimumGap + (row.checked ? itemSpacing + checkSide() : 0);
        const double room = std::max(0.0, content.right() - reserved - titleLeft);
        // Uses the same half-point tolerance as elsewhere: a title that overshoots only by
        // measuring noise is drawn whole.
        const QString shown = metrics.horizontalAdvance(row.title) <= room + 0.5
            ? row.title
            : metrics.elidedText(row.title, Qt::ElideRight, room);
        painter.setPen(foreground);
        painter.drawText(QPointF(titleLeft, bounds.center().y() - metrics.height() / 2 + metrics.ascent()), shown);

        if (row.checked) {
            const double side = checkSide();
            Symbols::paint(painter, QRectF(content.right() - side, bounds.center().y() - side / 2, side, side),
                           QStringLiteral("checkmark"), Tokens::Colors::accentInk());
        }
    }
    // The divider is painted after all the rows, across the gap that rowRect leaves above New
    // collection.
    painter.fillRect(dividerRect(), Tokens::Colors::lineStrong());
}

void CollectionMenu::moveHighlight(int delta)
{
    const int count = int(m_rows.size());
    if (count == 0)
        return;
    if (m_highlighted < 0)
        setHighlighted(delta > 0 ? 0 : count - 1);
    else
        setHighlighted((m_highlighted + count + delta) % count);
}

void CollectionMenu::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Tab:
        moveHighlight(+1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Backtab:
        moveHighlight(-1);
        break;
    case Qt::Key_Home:
    case Qt::Key_PageUp:
        setHighlighted(m_rows.isEmpty() ? -1 : 0);
        break;
    case Qt::Key_End:
    case Qt::Key_PageDown:
        setHighlighted(int(m_rows.size()) - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Activation needs a highlighted row and a fresh press. Auto-repeat is ignored, so holding
        // the key fires only once; anything ignored is passed on.
        if (m_highlighted < 0 || event->isAutoRepeat()) {
            QWidget::keyPressEvent(event);
            return;
        }
        activate(m_highlighted);
        break;
    default:
        // Escape and the rest go to the presenter (a pop-up window closes on Escape).
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool CollectionMenu::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverLeave:
    case QEvent::Leave:
        // The highlight is kept while a press is in progress, so dragging out and back can still
        // activate on release.
        if (m_pressed < 0)
            setHighlighted(-1);
        break;
    case QEvent::KeyPress: {
        // Tab and Backtab move within the menu instead of leaving it.
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab and Backtab are handled here, before QWidget::event, which would otherwise use them
        // to move focus away from the menu.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void CollectionMenu::mouseMoveEvent(QMouseEvent *event)
{
    // The highlight follows the pointer, and clears over the padding and the divider.
    setHighlighted(rowAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void CollectionMenu::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The press only records the row and highlights it; nothing is activated until the button is
    // released.
    m_pressed = rowAt(event->position());
    if (m_pressed < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    setHighlighted(m_pressed);
    event->accept();
}

void CollectionMenu::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_pressed < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int pressed = m_pressed;
    m_pressed = -1;
    event->accept();
    // Only a release on the row that was pressed activates it. A release anywhere else just
    // cancels the press.
    if (rowAt(event->position()) == pressed)
        activate(pressed);
}

}  // namespace sw
