// What outlives a run of the program, in the user's state folder
// ($XDG_STATE_HOME/affinep, else ~/.local/state/affinep; on Windows the
// local application data folder): the work at the last quit, a lesson file
// of its own (LastWorkPath), and the list of the lessons last opened or
// saved with the file that work came from (RecentPath). Each is written
// whole or not at all and replaced each time. Neither is ever read at
// start-up beyond the list: the work comes back only when it is chosen, so
// a file that would make the program fail cannot make it fail at every start.
#pragma once

#include "figure/FileStamp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace affine {

struct TRecentLessons {
    static constexpr int MaxFiles = 8;
    // Newest first, each once, at most MaxFiles.
    QStringList Files;
    // The file the work at the last quit came from (empty when it had
    // none), that file's stamp then, and whether the work differed from it.
    QString WorkFrom;
    TFileStamp WorkFromStamp;
    bool WorkDiffered = false;

    // Path goes first; the oldest beyond MaxFiles drop out.
    void Note(const QString& Path);
    void Remove(const QString& Path);

    QByteArray Text() const;
    // Whatever a file holds: a text that is no list (another program's,
    // a newer version's, cut short in its first line) reads as an empty
    // list; a list cut short keeps the whole lines before the cut.
    static TRecentLessons FromText(const QByteArray& Text);
};

QString StateFolder();
QString LastWorkPath();
QString RecentPath();

// The list as the file has it; empty when there is none or it cannot be read.
TRecentLessons ReadRecentLessons();
// Throws EWriteError as WriteWhole does; makes the folder when it is missing.
void WriteRecentLessons(const TRecentLessons& Recent);

} // namespace affine
