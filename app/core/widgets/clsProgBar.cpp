/*
 * Converts a step count into a bar value and limits how often the bar repaints. Increment and
 * setPos change the count and leave the rest to myRedraw. The methods reach the bar through
 * myControl, which throws KvError while none is bound, so SetControl comes first.
 */
#include "core/widgets/clsProgBar.h"

#include "core/KvError.h"
#include "core/modNumberText.h"

#include <QProgressBar>

namespace {
constexpr int kScale = 1000;
}

QProgressBar *clsProgBar::myControl() const
{
    if (!m_control)
        throw KvError(QStringLiteral("clsProgBar: no progress bar is bound"));
    return m_control;
}

bool clsProgBar::myIsShown() const
{
    // The bar's own visibility, whether or not its window is on screen.
    return !myControl()->isHidden();
}

void clsProgBar::SetControl(QProgressBar *objTemp)
{
    m_control = objTemp;
    myControl()->setRange(0, kScale);
}

void clsProgBar::ProgStart(qint32 lngMaxCount)
{
    QProgressBar *bar = myControl();
    m_maxCount = lngMaxCount;
    m_count = 0;
    bar->setValue(0);
    bar->setVisible(true);
}

void clsProgBar::ProgStop()
{
    myControl()->setVisible(false);
}

void clsProgBar::Increment()
{
    if (!myIsShown())
        return;
    ++m_count;
    myRedraw();
}

void clsProgBar::setPos(qint32 lngTemp)
{
    if (!myIsShown())
        return;
    m_count = lngTemp;
    myRedraw();
}

qint16 clsProgBar::Percent() const
{
    // Tied to kScale: 1000 steps make 100 percent, and the division truncates, so 339 gives 33.
    return static_cast<qint16>(myControl()->value() / 10);
}

void clsProgBar::myRedraw()
{
    QProgressBar *bar = myControl();
    // A count past the maximum starts again at 0: with a maximum of 10, the eleventh Increment
    // empties the bar.
    if (m_count > m_maxCount)
        m_count = 0;
    int value = 0;
    if (m_maxCount > 0) {
        const double scaled = static_cast<double>(m_count) / m_maxCount * kScale;
        value = static_cast<int>(gRoundHalfEven(scaled));
    }
    if (bar->value() == value)
        return;
    // With updates off, setValue cannot paint at once; turning them on again schedules a paint.
    // The timer is not restarted here, so the 50 ms run from the last immediate paint.
    if (m_sincePaint.isValid() && m_sincePaint.elapsed() < 50) {
        // The value now, its paint with the next one of the window.
        bar->setUpdatesEnabled(false);
        bar->setValue(value);
        bar->setUpdatesEnabled(true);
        return;
    }
    bar->setValue(value);
    m_sincePaint.start();
}
