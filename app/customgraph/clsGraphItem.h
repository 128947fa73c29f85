#pragma once

// One saved custom graph: a named page of graphs with its own settings file
// "graphitem_" + GraphItemID + ".ini" in the data folder. Section
// [GraphItem] holds Name, Memo and IsWebOutput; the page and graph sections
// of the same file belong to the graph engine, which this object only
// points at the file and drives in the right order.

#include <QString>

class clsGraphFrame;
class clsSensors;

class clsGraphItem
{
public:
    // These trap their errors: False with "clsGraphItem.
    // LoadGraphItemParameter()Err = " (or Save...) and the description in
    // the debug log; what was read before stays. A missing file or key
    // reads as the defaults.
    bool LoadGraphItemParameter();
    [[nodiscard]] bool SaveGraphItemParameter();

    // Loads the page and its graphs from the file into objGraphFrame (which
    // may have shown another custom graph): the page's settings, the graph
    // list (with data buffers when bIsBufLoad is set), then each graph's
    // settings, whose own failures are logged by the graph and ignored here.
    // False when the page's settings or the graph list did not load.
    bool LoadGraphFrame(clsGraphFrame &objGraphFrame, const clsSensors &objSensors, bool bIsBufLoad);
    // Re-reads the settings of a page already loaded, keeping its graphs.
    bool RefreshGraphFrame(clsGraphFrame &objGraphFrame);
    // Page settings, graph list, then each graph's settings. True when every
    // step wrote; each failing step logs its own line.
    [[nodiscard]] bool SaveGraphFrame(clsGraphFrame &objGraphFrame);

    // The data folder followed by "graphitem_" + GraphItemID + ".ini".
    QString INIFILENAME() const;

    qint32 Index() const { return m_index; }
    void setIndex(qint32 v) { m_index = v; }
    QString GraphItemID() const { return m_graphItemId; }
    void setGraphItemID(const QString &v) { m_graphItemId = v; }
    QString FolderID() const { return m_folderId; }
    void setFolderID(const QString &v) { m_folderId = v; }
    QString Name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }
    QString Memo() const { return m_memo; }
    void setMemo(const QString &v) { m_memo = v; }
    bool IsWebOutput() const { return m_isWebOutput; }
    void setIsWebOutput(bool v) { m_isWebOutput = v; }

private:
    qint32 m_index = 0;
    QString m_graphItemId;
    QString m_folderId;
    QString m_name;
    QString m_memo;
    bool m_isWebOutput = true;
};
