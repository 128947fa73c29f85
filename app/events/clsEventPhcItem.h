#pragma once

// A setting of the contact-output and warning-light events: the relay
// pattern written when it fires (RelayValues, eight characters "C", "O",
// "_" for relays 1..8; see clsPatlitePhc). Keys: "<i>-RelayValues" in item
// lists, "RelayValues" in common items; in the old layout eight keys
// "Relay" + j + suffix ("1" on, "0" or missing off, anything else
// unchanged). Equal patterns (exact, case-sensitive) form one group.

#include "events/clsEventItem.h"

class clsEventPhcItem : public clsEventItem
{
public:
    QString RelayValues() const { return m_relayValues; }
    void setRelayValues(const QString &v) { m_relayValues = v; }

    std::unique_ptr<clsEventItem> NewItem() const override;
    void ClearPayload() override { m_relayValues.clear(); }
    void CopyPayload(const clsEventItem &objSrc) override;
    QString GroupKey() const override { return m_relayValues; }
    bool HasPayload() const override { return !m_relayValues.isEmpty(); }
    void ReadPayload(const clsIniFile &ini, const QString &strKeyPrefix) override;
    [[nodiscard]] bool WritePayload(clsIniFile &ini, const QString &strKeyPrefix) const override;
    void ReadOldPayload(const clsIniFile &ini, const QString &strSuffix) override;

private:
    QString m_relayValues;
};
