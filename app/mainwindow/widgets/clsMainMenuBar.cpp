#include "mainwindow/widgets/clsMainMenuBar.h"

#include <QActionEvent>

clsMainMenuBar::clsMainMenuBar(QWidget *parent)
    : QMenuBar(parent)
{
}

clsMainMenuBar::Hold::Hold(QMenuBar *bar)
    : m_bar(dynamic_cast<clsMainMenuBar *>(bar))
{
    if (m_bar)
        ++m_bar->m_holds;
}

clsMainMenuBar::Hold::~Hold()
{
    if (m_bar)
        m_bar->myRelease();
}

void clsMainMenuBar::actionEvent(QActionEvent *e)
{
    if (m_holds > 0 && e->type() == QEvent::ActionChanged && !isNativeMenuBar()) {
        m_changed = true;
        return;
    }
    QMenuBar::actionEvent(e);
}

void clsMainMenuBar::myRelease()
{
    if (--m_holds > 0 || !m_changed)
        return;
    m_changed = false;
    const QList<QAction *> all = actions();
    if (all.isEmpty())
        return;
    // The layout depends only on the titles' present states: one change
    // lays them all out as the last of the held ones would have.
    QActionEvent changed(QEvent::ActionChanged, all.first());
    QMenuBar::actionEvent(&changed);
}
