#include "reader/views/GradientView.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include "reader/views/GradientFill.h"

GradientView::GradientView(QWidget* parent) : QWidget(parent)
{
    // The gradient spans the bounds, so a change of the parent's frame redraws it.
    if (parent)
        parent->installEventFilter(this);
}

GradientView::~GradientView()
{
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
}

void GradientView::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

float GradientView::currentShade() const
{
    // The desktop has no separate main and key windows: the active one is both.
    return isActiveWindow() ? kActiveShade : kInactiveShade;
}

void GradientView::paintEvent(QPaintEvent* event)
{
    if (m_transparent)
        return;
    QPainter p(this);
    GradientFill(currentShade()).fillRectInBounds(p, event->rect(), rect());
}

void GradientView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}

bool GradientView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        update();
    return QWidget::eventFilter(watched, event);
}

BackgroundView::BackgroundView(QWidget* parent) : QWidget(parent) {}

void BackgroundView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), colorFromRec(m_color));
}
