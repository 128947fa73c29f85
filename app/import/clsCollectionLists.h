#pragma once

// The logger lists of the four collection programs as the automatic
// import's runs read them, kept from run to run: a list that a run read
// cleanly (no debug line) is handed to the next run again while the files
// it was read from stay as they were, since reading them again would make
// the same list.
//   - A block list (the two block-organised programs) stays while every
//     file it was read from is unchanged and its folder is there.
//   - An XML logger list stays while its file shows the status it had just
//     before that read (time stamp, size, file). A list whose file had
//     changed so shortly before the read that a further change could keep
//     that status (clsFileWatch::RacyWindowNs) is not kept.
//
// Invariant: a list once handed out is never changed, so a run, and the
// memo of what the link searches found in it, may hold it by its address:
// the same address is the same list.

#include "core/clsFileWatch.h"
#include "import/AutoImportOption.h"

#include <QByteArray>
#include <QString>

#include <memory>

#include <sys/stat.h>

class clsBlocks;
class clsTerminals2;
class clsTerminals3;

class clsCollectionLists
{
public:
    // The lists of one run; a program whose use flag is off has none.
    struct Lists
    {
        std::shared_ptr<clsBlocks> corvane;
        std::shared_ptr<clsBlocks> halvix;
        std::shared_ptr<clsTerminals2> cvn2;
        std::shared_ptr<clsTerminals3> pmr;
    };

    clsCollectionLists();
    ~clsCollectionLists();
    clsCollectionLists(const clsCollectionLists &) = delete;
    clsCollectionLists &operator=(const clsCollectionLists &) = delete;

    // The lists of every enabled program, in the order of the table: a kept
    // one where it still stands, else read from the program's folder. False,
    // after the failure's line in the operation log, when one cannot be read
    // (the programs after it are not read).
    bool Load(const std::array<AutoImportProgram, 4> &programs, Lists &lists);

private:
    struct KeptBlocks
    {
        QString dir;   // the program folder as the settings give it
        std::shared_ptr<clsBlocks> blocks;
    };
    template <class List>
    struct KeptList
    {
        QByteArray encPath;            // the list file
        clsFileWatch::Ticket watch;    // its status between runs
        struct stat status {};
        std::shared_ptr<List> list;
    };

    static bool myLoadBlocks(const AutoImportProgram &program, std::shared_ptr<clsBlocks> &list, KeptBlocks &kept);
    template <class List>
    static bool myLoadXmlList(const AutoImportProgram &program, std::shared_ptr<List> &list, KeptList<List> &kept);

    KeptBlocks m_corvane;
    KeptBlocks m_halvix;
    KeptList<clsTerminals2> m_cvn2;
    KeptList<clsTerminals3> m_pmr;
};
