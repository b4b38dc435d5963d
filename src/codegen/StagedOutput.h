#pragma once
// The files of one generation run, written beside their final names and put in place together
// once every one of them was written. A run that fails on the way leaves the files of the previous
// run as they were (the staged copies are removed); a run killed on the way leaves them too, with
// at most a few staged copies, which the next run writes over.
//
// A staged copy lies in the final file's own folder, named "." + file name + ".pwnew", so that
// putting it in place is one rename on the same file system.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace pw {

class GeneratedFile;
class GeneratorState;

// What becomes of a guarded file right before its staged copy is put in place.
enum class PutInPlace {
    Write, // the staged copy goes in place
    Keep,  // the file stays as it is: the staged copy is dropped
    Stop   // the run stops: every staged copy not in place yet is dropped
};

class StagedOutput {
public:
    StagedOutput() = default;
    // Removes the staged copies that were not put in place.
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    static QString StagedPathOf(const QString& finalPath);

    // The path to write in place of finalPath; the file is put in place by CommitAll, after the
    // files staged before it.
    QString Stage(const QString& finalPath);
    // Where the run's present text of finalPath lies: its staged copy once staged, else the file.
    QString Current(const QString& finalPath) const;
    bool IsStaged(const QString& finalPath) const;
    QStringList FinalPaths() const;
    // Writes bytes whole as the staged copy of finalPath; throws FileError naming finalPath.
    void Write(const QString& finalPath, const QByteArray& bytes);
    // Drops the staged copy of finalPath: the file stays as it was.
    void Unstage(const QString& finalPath);

    // Guards finalPath (a file another program may change while the run writes, and which holds
    // what the user wrote): it is put in place after every other file, and ask is called before
    // the first file is put in place and again right before finalPath is.
    void Guard(const QString& finalPath, std::function<PutInPlace()> ask);
    // Called right before each write of the run: each time a file is opened to be staged, and
    // before each staged copy is put in place (a seam for the tests of what happens around them).
    void SetWriteHook(std::function<void(const QString& finalPath)> hook) { m_writeHook = std::move(hook); }

    // Puts every staged copy in place, in the order staged (a guarded file last). Throws FileError
    // naming the file that could not be put in place (the later ones stay staged and are
    // removed). False when the guard said Stop: the copies not in place yet are dropped.
    bool CommitAll();
    // Removes every staged copy; the final files are not touched.
    void Discard();

private:
    std::vector<std::pair<QString, QString>> m_files; // final path, staged path
    QString m_guarded;
    std::function<PutInPlace()> m_ask;
    std::function<void(const QString&)> m_writeHook;

    // The guard's answer for the guarded file, staged: false when it said Stop.
    bool AskGuard();
    void BeforeWrite(const QString& finalPath) const
    {
        if (m_writeHook)
            m_writeHook(finalPath);
    }
};

// ----- writers' access ----------------------------------------------------------------------------
// While a run stages its files (GeneratorState::Staging), these write the staged copies and read
// through them; otherwise they work on the files themselves.

// Opens a generated file for writing; its errors name path (not the staged copy).
GeneratedFile OpenOutputFile(const GeneratorState& g, const QString& path);
// The path where path's text is written (its staged copy during a run).
QString OutputWritePath(const GeneratorState& g, const QString& path);
// The path where the run's present text of path is read (its staged copy once written).
QString OutputReadPath(const GeneratorState& g, const QString& path);
// Whether path exists, staged or on disk.
bool OutputExists(const GeneratorState& g, const QString& path);
// Writes lines whole (Windows-1252, CR LF); throws FileError naming path.
void WriteOutputLines(const GeneratorState& g, const QString& path, const QStringList& lines);
// Writes bytes whole; throws FileError naming path.
void WriteOutputBytes(const GeneratorState& g, const QString& path, const QByteArray& bytes);

} // namespace pw
