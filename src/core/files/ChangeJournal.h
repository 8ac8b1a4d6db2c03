#pragma once
// A change made in several steps (a restore, the anonymisation of a year)
// writes what it is about to do into a small journal file beside the data
// before each step, so that a change cut short (the program killed, the
// power gone) is finished or undone at the next start of any workstation.
// While its change runs, the journal is held under an exclusive lock: a
// journal found without one was left by a change cut short.
//
// The file is UTF-8 text, one step per line, fields separated by tabs; in a
// field a backslash is written "\\", a tab "\t", a line feed "\n", a
// carriage return "\r". Each line reaches the disk before its step is taken.
// The steps "sposta <from> <to>" are renames inside the journal's folder
// (paths relative to it, "/" between folders, so that workstations that
// reach a shared folder by different paths read them alike).
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class FileLock;

class ChangeJournal
{
public:
    // Starts a journal at path with its first line (what the change is).
    // IoError when it cannot be written, or when a journal is there already
    // (a change running, or one cut short and not yet finished); then
    // nothing has started.
    ChangeJournal(const QString &path, const QStringList &first);
    // Takes over the journal at path left by a change cut short, holding
    // its lock: null when there is none, or when its change still runs
    // (its lock held elsewhere). IoError when it is there but cannot be
    // opened for writing.
    static std::unique_ptr<ChangeJournal> TakeOver(const QString &path);
    // Releases the lock; the file stays unless closed.
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal &) = delete;
    ChangeJournal &operator=(const ChangeJournal &) = delete;

    // Writes a step before it is taken.
    void note(const QStringList &fields);
    // Every line so far, the first included.
    const QList<QStringList> &lines() const { return m_lines; }
    // True when a line begins with word.
    bool has(const QString &word) const;
    // The folder the journal lies in.
    QString folder() const;

    // Renames from to to (relative to the folder), the step noted first;
    // the folder of to is made when missing. IoError when a file is at to
    // already, or the rename fails.
    void move(const QString &from, const QString &to);
    // Undoes the noted renames, newest first, each one that was made. A
    // file found at a rename's origin (put there after the change was cut
    // short) is kept where it is unless empty, and the moved one stays
    // where it went: those origins are returned. IoError when a rename
    // back fails.
    QStringList undoMoves();

    // The change is complete or undone: the journal goes.
    void close();

private:
    ChangeJournal() = default;
    QString m_path;
    QFile m_file;
    std::unique_ptr<FileLock> m_lock;
    QList<QStringList> m_lines;
};

// Tests only: the hook is called before and after each line a journal
// writes, and before a journal is closed; a test ends the process there to
// leave the change as a crash would. An empty function removes it.
namespace ChangeJournalSteps {
void SetHook(std::function<void()> hook);
} // namespace ChangeJournalSteps
