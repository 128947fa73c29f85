#pragma once

// A setting of the program-start event: the program to start (Path, a
// command line). Keys: "<i>-Path" in item lists, "Path" in common items,
// "AppPath" + suffix in the old layout. Paths that differ only in letter
// case form one group.

#include "events/clsEventItem.h"

class clsEventAppItem : public clsEventItem
{
public:
    QString Path() const { return m_path; }
    void setPath(const QString &v) { m_path = v; }

    std::unique_ptr<clsEventItem> NewItem() const override;
    void ClearPayload() override { m_path.clear(); }
    void CopyPayload(const clsEventItem &objSrc) override;
    QString GroupKey() const override { return m_path.toLower(); }
    bool HasPayload() const override { return !m_path.isEmpty(); }
    void ReadPayload(const clsIniFile &ini, const QString &strKeyPrefix) override;
    [[nodiscard]] bool WritePayload(clsIniFile &ini, const QString &strKeyPrefix) const override;
    void ReadOldPayload(const clsIniFile &ini, const QString &strSuffix) override;

private:
    QString m_path;
};
