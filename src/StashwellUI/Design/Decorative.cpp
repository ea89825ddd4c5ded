/*
 * Tags a widget with a dynamic property and installs, once, an accessibility factory that reads
 * that tag when Qt builds the widget's accessible interface. A hidden tag yields an interface with
 * no role, no text and no children, whose state is invisible and not focusable. A graphic tag
 * yields a plain widget interface with the Graphic role. Untagged widgets get nullptr, so other
 * factories decide for them.
 */
#include "StashwellUI/Design/Decorative.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace sw::Decorative {

namespace {

constexpr const char *kKind = "sw.accessibleKind";
constexpr int kHidden = 1;
constexpr int kGraphic = 2;

class HiddenInterface : public QAccessibleWidget {
public:
    explicit HiddenInterface(QWidget *widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
    QString text(QAccessible::Text) const override { return {}; }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // A widget never tagged has no such property, so toInt() gives 0, falls to the default case
    // and is left alone.
    switch (widget->property(kKind).toInt()) {
    case kHidden:
        return new HiddenInterface(widget);
    case kGraphic:
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    default:
        return nullptr;
    }
}

void install()
{
    // A function-local static runs its initializer once, even with calls from several threads, so
    // the factory is installed only once.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace

void hide(QWidget *widget)
{
    install();
    widget->setProperty(kKind, kHidden);
}

void markAsGraphic(QWidget *widget)
{
    install();
    widget->setProperty(kKind, kGraphic);
}

bool isHidden(const QWidget *widget)
{
    // A null widget counts as not hidden rather than being dereferenced.
    return widget && widget->property(kKind).toInt() == kHidden;
}

}  // namespace sw::Decorative
