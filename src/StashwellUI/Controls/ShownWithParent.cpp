#include "StashwellUI/Controls/ShownWithParent.h"

#include <QWidget>

namespace {

// The flag Qt reads lies in the widget's own data, which QWidget keeps to itself. Access is not
// checked in an explicit instantiation's arguments, so one hands the member out.
QWidgetData *QWidget::*widgetData();

template <QWidgetData *QWidget::*Member>
struct WidgetDataMember {
    friend QWidgetData *QWidget::*widgetData() { return Member; }
};

template struct WidgetDataMember<&QWidget::data>;

}  // namespace

namespace sw {

ShownWithParent::ShownWithParent(QWidget *parent) : m_parent(parent)
{
    if (!m_parent)
        return;
    QWidgetData *data = m_parent->*widgetData();
    m_wasShowing = data->in_show;
    data->in_show = true;
}

ShownWithParent::~ShownWithParent()
{
    if (m_parent)
        (m_parent->*widgetData())->in_show = m_wasShowing;
}

}  // namespace sw
