#pragma once

// Loading a collection program's folder into its model, for the automatic
// import (which logs the failure) and its detail dialog (which shows it in
// a box). The loaders stop at the first step that fails and say which.

#include <QString>

class clsBlocks;
class clsXmlTerminals;

enum class CollectionLoadStep {
    Done,             // loaded
    FolderMissing,    // the program folder does not exist
    BlockList,        // clsBlocks.LoadBlockList
    BlockSetting,     // a block's LoadSetting
    TerminalList,     // a block's terminal list
    TerminalSetting,  // a terminal's LoadSetting
    LoggerList,       // the XML logger list's LoadTerminalList
};

struct CollectionLoadResult
{
    CollectionLoadStep step = CollectionLoadStep::Done;
    QString folder;     // the program folder as the model holds it
    QString where;      // the block ID or full path ID of the failed step, if any

    bool ok() const { return step == CollectionLoadStep::Done; }
    // "" when loaded; else "通信ソフトのデータフォルダ「<folder>」が見つかりません。"
    // or "通信ソフトの設定情報の読み込みに失敗しました。".
    QString Message() const;
};

// The folder check, LoadBlockList, then per block in order its LoadSetting,
// its terminal list and each terminal's LoadSetting. An empty block list
// loads.
CollectionLoadResult gLoadBlockFolder(clsBlocks &objBlocks);
// The folder check, then the list's LoadTerminalList.
CollectionLoadResult gLoadLoggerListFolder(clsXmlTerminals &objTerminals);
