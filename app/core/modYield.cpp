/*
 * Limits how often a busy UI thread processes events, through one timer that both functions share.
 */
#include "core/modYield.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
QElapsedTimer &sinceLastYield()
{
    static QElapsedTimer t;
    return t;
}
}

void gYieldToGui()
{
    QElapsedTimer &t = sinceLastYield();
    // The timer is invalid until the first yield, so the first call yields at once.
    if (t.isValid() && t.elapsed() < 50)
        return;
    gYieldToGuiNow();
}

void gYieldToGuiNow()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    sinceLastYield().start();
}
