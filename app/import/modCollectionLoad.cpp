/*
 * Fills a collection program's model from its data folder and reports the outcome as a step, the
 * folder and, for block and terminal settings, the entry concerned. Both loaders check the folder
 * first and return at the first failure. What was loaded before that stays in the caller's model,
 * so ok() must be checked before the model is used.
 */
#include "import/modCollectionLoad.h"

#include "core/modGlobals.h"
#include "core/modMain.h"
#include "import/clsBlocks.h"
#include "import/clsXmlTerminals.h"

QString CollectionLoadResult::Message() const
{
    switch (step) {
    case CollectionLoadStep::Done:
        return QString();
    case CollectionLoadStep::FolderMissing:
        return QStringLiteral("通信ソフトのデータフォルダ「") + folder + QStringLiteral("」が見つかりません。");
    // The other failures share one text; a caller that wants to tell them apart reads step and
    // where.
    default:
        return QStringLiteral("通信ソフトの設定情報の読み込みに失敗しました。");
    }
}

namespace {

CollectionLoadResult result(CollectionLoadStep step, const QString &folder, const QString &where = QString())
{
    return CollectionLoadResult{step, folder, where};
}

} // namespace

CollectionLoadResult gLoadBlockFolder(clsBlocks &objBlocks)
{
    const QString folder = objBlocks.DataDir();
    if (!gFolderExists(folder))
        return result(CollectionLoadStep::FolderMissing, folder);
    if (!objBlocks.LoadBlockList())
        return result(CollectionLoadStep::BlockList, folder);
    // With no blocks the loop is passed over and the result is Done.
    for (clsBlock *block : objBlocks) {
        if (!block->LoadSetting())
            return result(CollectionLoadStep::BlockSetting, folder, block->BlockID());
        if (!block->TMs().LoadTerminalList())
            return result(CollectionLoadStep::TerminalList, folder, block->BlockID());
        // Here where takes the terminal's full path ID, as the block ID alone would not tell which
        // terminal failed.
        for (clsTerminal *terminal : block->TMs())
            if (!terminal->LoadSetting())
                return result(CollectionLoadStep::TerminalSetting, folder, terminal->FullPathID());
    }
    return result(CollectionLoadStep::Done, folder);
}

CollectionLoadResult gLoadLoggerListFolder(clsXmlTerminals &objTerminals)
{
    const QString folder = objTerminals.DataDir();
    if (!gFolderExists(folder))
        return result(CollectionLoadStep::FolderMissing, folder);
    if (!objTerminals.LoadTerminalList())
        return result(CollectionLoadStep::LoggerList, folder);
    return result(CollectionLoadStep::Done, folder);
}
