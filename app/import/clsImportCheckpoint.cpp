#include "import/clsImportCheckpoint.h"

#include "import/clsLinkTms.h"
#include "model/clsSensor.h"

namespace {

// The stored last line is read and written with the display options off,
// so that no option is applied on the way.
class OptionsOff
{
public:
    explicit OptionsOff(clsSensor &s) : m_s(s) { m_s.SensorOptionBackup(); }
    ~OptionsOff() { m_s.SensorOptionRestore(); }

private:
    clsSensor &m_s;
};

} // namespace

clsImportCheckpoint::clsImportCheckpoint(clsSensor &objSensor) : m_sensor(objSensor)
{
    {
        OptionsOff off(m_sensor);
        m_lastLine = m_sensor.GetLastLine(false);
    }
    if (clsLinkTms *links = m_sensor.LinkTms()) {
        for (const clsLinkTm *tm : *links)
            m_linkTimes.push_back(tm->LastImportDateTime());
    }
}

clsImportCheckpoint::~clsImportCheckpoint()
{
    if (!m_committed)
        Rollback();
}

void clsImportCheckpoint::Rollback()
{
    m_committed = true;
    {
        OptionsOff off(m_sensor);
        m_sensor.SetLastLine(m_lastLine);
    }
    if (clsLinkTms *links = m_sensor.LinkTms()) {
        size_t i = 0;
        for (clsLinkTm *tm : *links) {
            if (i >= m_linkTimes.size())
                break;
            tm->setLastImportDateTime(m_linkTimes[i++]);
        }
    }
}
