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
#include <utility>
#include <vector>

namespace pw {

class GeneratedFile;
class GeneratorState;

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

    // Puts every staged copy in place, in the order staged. Throws FileError naming the file that
    // could not be put in place (the later ones stay staged and are removed).
    void CommitAll();
    // Removes every staged copy; the final files are not touched.
    void Discard();

private:
    std::vector<std::pair<QString, QString>> m_files; // final path, staged path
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
