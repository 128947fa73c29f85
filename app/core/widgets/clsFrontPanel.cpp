#include "core/widgets/clsFrontPanel.h"

#include <QEvent>
#include <QLayout>

#include <algorithm>

clsFrontPanel::clsFrontPanel(QWidget *dialog, int designWidth) : QFrame(dialog), m_designWidth(designWidth)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    hide();
}

void clsFrontPanel::ShowInFront()
{
    myPlace();
    show();
    raise();
}

bool clsFrontPanel::event(QEvent *event)
{
    const bool done = QFrame::event(event);
    // A message that changes while the panel shows may need other lines.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        myPlace();
    return done;
}

void clsFrontPanel::myPlace()
{
    const QWidget *dialog = parentWidget();
    if (!dialog)
        return;
    const QRect client = dialog->contentsRect();
    const int room = std::max(1, client.width() - 16);
    // The width follows the widest word or control, so that a new message
    // wraps into more lines instead of widening the panel.
    const int width = std::min(room, std::max(m_designWidth, minimumSizeHint().width()));
    int height = sizeHint().height();
    if (QLayout *l = layout(); l && l->hasHeightForWidth())
        height = std::max(height, l->totalHeightForWidth(width));
    height = std::min(height, client.height());
    setGeometry(client.x() + (client.width() - width) / 2, client.y() + (client.height() - height) / 2, width,
                height);
}
