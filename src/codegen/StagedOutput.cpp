/*
 * Stage pairs each final path with a staged path in the same folder and returns where writers put
 * bytes, while Current lets reads during a run see those staged copies. CommitAll renames the
 * staged copies into place in staging order, moving a guarded file last and asking about it before
 * the first rename and again before its own. Discard, which the destructor also calls, removes
 * whatever is still staged. The writer helpers at the end go through GeneratorState::Staging when
 * it is set and write the final files directly when it is not.
 */
#include "codegen/StagedOutput.h"

#include "codegen/GeneratedFile.h"
#include "codegen/GeneratorState.h"
#include "model/files/ProjectFileFormat.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pw {

namespace {

// The message names the final path in native separators, never the staged copy.
[[noreturn]] void FailWrite(const QString& path, const QString& reason)
{
    throw FileError(QStringLiteral("Cannot write file \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

StagedOutput::~StagedOutput()
{
    Discard();
}

QString StagedOutput::StagedPathOf(const QString& finalPath)
{
    const QFileInfo info(finalPath);
    return info.path() + u'/' + StagedFileName(info.fileName());
}

// The hook runs on every call, including a repeated one; a path staged again keeps its first
// staged path and its place in the order.
QString StagedOutput::Stage(const QString& finalPath)
{
    BeforeWrite(finalPath);
    for (const auto& [final, staged] : m_files)
        if (final == finalPath)
            return staged;
    m_files.emplace_back(finalPath, StagedPathOf(finalPath));
    return m_files.back().second;
}

QString StagedOutput::Current(const QString& finalPath) const
{
    for (const auto& [final, staged] : m_files)
        if (final == finalPath)
            return staged;
    return finalPath;
}

// Relies on a staged path always differing from its final path, since Current returns finalPath
// when nothing is staged.
bool StagedOutput::IsStaged(const QString& finalPath) const
{
    return Current(finalPath) != finalPath;
}

QStringList StagedOutput::FinalPaths() const
{
    QStringList paths;
    for (const auto& file : m_files)
        paths << file.first;
    return paths;
}

void StagedOutput::Write(const QString& finalPath, const QByteArray& bytes)
{
    QFile file(Stage(finalPath));
    // The file is truncated so a staged copy left over from an earlier run is written over; close
    // is checked apart because buffered data can still fail to flush.
    if (!OpenAndWriteAll(file, QIODevice::WriteOnly | QIODevice::Truncate, bytes))
        FailWrite(finalPath, file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        FailWrite(finalPath, file.errorString());
}

// Does nothing when finalPath is not staged.
void StagedOutput::Unstage(const QString& finalPath)
{
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        if (it->first == finalPath) {
            QFile::remove(it->second);
            m_files.erase(it);
            return;
        }
    }
}

// Only one file is guarded at a time; a later call replaces the earlier guard.
void StagedOutput::Guard(const QString& finalPath, std::function<PutInPlace()> ask)
{
    m_guarded = finalPath;
    m_ask = std::move(ask);
}

bool StagedOutput::AskGuard()
{
    switch (m_ask()) {
    case PutInPlace::Write: return true;
    case PutInPlace::Keep: Unstage(m_guarded); return true;
    case PutInPlace::Stop: Discard(); return false;
    }
    return true;
}

bool StagedOutput::CommitAll()
{
    // The guard applies only when a callback is set and the guarded file was actually staged.
    const bool guarded = m_ask && IsStaged(m_guarded);
    if (guarded) {
        const auto at =
            std::find_if(m_files.begin(), m_files.end(), [this](const auto& file) { return file.first == m_guarded; });
        // Moves the guarded entry to the end while the others keep their order: [a, g, b] becomes
        // [a, b, g].
        std::rotate(at, at + 1, m_files.end());
        // Asked before anything is put in place, so that a stop leaves every file as it was.
        if (!AskGuard())
            return false;
    }
    while (!m_files.empty()) {
        // Copied, because the entry is erased after the rename and AskGuard may already have
        // unstaged it.
        const auto [final, staged] = m_files.front();
        BeforeWrite(final);
        // And again right before the file is written over: a change made outside since is not
        // written over unasked either.
        if (guarded && final == m_guarded) {
            if (!AskGuard())
                return false;
            // After Keep the guarded entry, which is the last one, has been removed, so nothing is
            // left to rename.
            if (!IsStaged(final))
                break;
        }
        // rename() replaces the file in one step; QFile::rename would refuse an existing target.
        if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(final).constData()) != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            throw FileError(QStringLiteral("Cannot put the generated file \"%1\" in place: %2")
                                .arg(QDir::toNativeSeparators(final), reason));
        }
        // The entry is erased only after its rename succeeds, so after a throw the failing file
        // and those after it stay in m_files for Discard to remove.
        m_files.erase(m_files.begin());
    }
    return true;
}

void StagedOutput::Discard()
{
    for (const auto& file : m_files)
        QFile::remove(file.second);
    m_files.clear();
}

// ----- writers' access ----------------------------------------------------------------------------

QString OutputWritePath(const GeneratorState& g, const QString& path)
{
    return g.Staging ? g.Staging->Stage(path) : path;
}

QString OutputReadPath(const GeneratorState& g, const QString& path)
{
    return g.Staging ? g.Staging->Current(path) : path;
}

bool OutputExists(const GeneratorState& g, const QString& path)
{
    return QFileInfo::exists(OutputReadPath(g, path));
}

GeneratedFile OpenOutputFile(const GeneratorState& g, const QString& path)
{
    return GeneratedFile(OutputWritePath(g, path), path);
}

void WriteOutputLines(const GeneratorState& g, const QString& path, const QStringList& lines)
{
    // Without staging the lines go straight to the final file.
    if (!g.Staging) {
        WriteTextLines(path, lines);
        return;
    }
    GeneratedFile file = OpenOutputFile(g, path);
    for (const QString& line : lines)
        file.WriteLine(line);
    file.Close();
}

void WriteOutputBytes(const GeneratorState& g, const QString& path, const QByteArray& bytes)
{
    if (!g.Staging) {
        WriteFileBytes(path, bytes);
        return;
    }
    g.Staging->Write(path, bytes);
}

} // namespace pw
