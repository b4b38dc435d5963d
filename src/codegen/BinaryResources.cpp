/*
 * Packs the run's fonts and pictures into one binary resource file and writes the source (and, for
 * C, header) declarations that give each resource's address in it. Build resets the state, turns
 * each font key into a resource through the font converter, adds the pictures, writes the optional
 * directory with placeholder offsets, then appends each resource's bytes and patches its directory
 * record. Setting an entry's offset fires its OnChange hook, which marks that entry's declarations
 * as addressed. WriteResourceFile runs Build, encodes the declaration files and puts all files in
 * place, binary file first.
 */
#include "codegen/BinaryResources.h"

#include "codegen/PicturePacking.h"
#include "codegen/ResourceInventory.h"
#include "codegen/StagedOutput.h"
#include "model/files/Bitmaps.h"
#include "model/objects/DisplayObjects.h"
#include "model/NameHelpers.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <memory>

namespace pw {

namespace {

const QByteArray kHeader("RSC\x01\x00\x00\x00", 7);
constexpr quint8 kLastResource = 0x80;
constexpr int kMaxNameLength = 200;
constexpr int kMaxTypeLength = 10;
constexpr int kRecordFixedLength = 12;
constexpr int kRecordOffsetField = 2; // offset and size follow the length and flags bytes
const QString kFontType = QStringLiteral("fnt");

void AppendByte(QByteArray& stream, quint8 value)
{
    stream.append(char(value));
}

// Least significant byte first: 0x1234 appends 34 12 00 00.
void AppendLE32(QByteArray& stream, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        stream.append(char((value >> (8 * i)) & 0xFF));
}

// Overwrites four bytes already in the stream, so a directory record can get its offset and size
// after the data behind it has been placed.
void PutLE32(QByteArray& stream, qint64 at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        stream[at + i] = char((value >> (8 * i)) & 0xFF);
}

bool IsPictureType(const QString& type)
{
    const QString lower = type.toLower();
    return lower == u"bmp" || lower == u"jpg" || lower == u"jpeg";
}

QString Hex8(quint32 value)
{
    // Eight upper-case hex digits, zero-padded: 28 gives "0000001C".
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

// The declared identifier of a font's array: the last word before the language's separator in
// its declaration, cut before a "[".
QString DeclaredIdentifier(const QString& declaration, int language)
{
    // Examples: C "const code char Font1[] = {" gives "Font1" (the last word before "=", cut at
    // "["); Pascal cuts at the first ":" and Basic at " as ", so "const Font1 as byte[10] = ("
    // also gives "Font1". No separator or no word gives an empty string.
    const QString separator = language == LanguageC        ? QStringLiteral("=")
                              : language == LanguagePascal ? QStringLiteral(":")
                                                           : QStringLiteral(" as ");
    const qsizetype at = declaration.indexOf(separator);
    if (at < 0)
        return {};
    const QStringList words = declaration.left(at).split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    return words.last().section(u'[', 0, 0);
}

[[noreturn]] void FailWrite(const QString& path, const QString& reason)
{
    throw FileError(QStringLiteral("Cannot write file \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

// A file written whole beside its final name, put in place only by Commit.
std::unique_ptr<QSaveFile> PrepareFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file; if the object is destroyed without commit, the written
    // contents are discarded and the final name is untouched.
    auto file = std::make_unique<QSaveFile>(path);
    if (!OpenAndWriteAll(*file, QIODevice::WriteOnly, bytes))
        FailWrite(path, WriteErrorOf(*file));
    return file;
}

QByteArray EncodeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    QChar bad;
    // Encoding happens before any file is opened, so a character outside Windows-1252 fails the
    // run before anything is written.
    if (!EncodeCp1252(JoinLines(lines), bytes, &bad))
        FailWrite(path,
                  QStringLiteral("the character \"%1\" cannot be stored in the Windows-1252 code page.").arg(bad));
    return bytes;
}

void Commit(QSaveFile& file)
{
    if (!file.commit())
        FailWrite(file.fileName(), WriteErrorOf(file));
}

// Every file is made in full before the first is put in place, and the binary file goes first:
// declarations never point into a file that is not there.
void WriteTogether(const std::vector<std::pair<QString, QByteArray>>& contents)
{
    // Turns true after the first commit, which is the binary file's because it is first in
    // contents; a failure after that removes the binary file before rethrowing. Files not yet
    // committed are discarded when the vector is destroyed.
    bool binaryInPlace = false;
    try {
        std::vector<std::unique_ptr<QSaveFile>> files;
        for (const auto& [path, bytes] : contents)
            files.push_back(PrepareFile(path, bytes));
        for (const auto& file : files) {
            Commit(*file);
            binaryInPlace = true;
        }
    } catch (const FileError&) {
        if (binaryInPlace)
            QFile::remove(contents.front().first);
        throw;
    }
}

// The run puts them in place with its other files (the binary file first, as staged first); a
// failure drops all three, so the previous ones stay together.
void WriteStaged(StagedOutput& staging, const std::vector<std::pair<QString, QByteArray>>& contents)
{
    try {
        for (const auto& [path, bytes] : contents)
            staging.Write(path, bytes);
    } catch (const FileError&) {
        // Every path is unstaged, including those not reached, so none of the three files is left
        // staged on its own.
        for (const auto& file : contents)
            staging.Unstage(file.first);
        throw;
    }
}

} // namespace

// ----- entries ---------------------------------------------------------------------------------------

void TREntry::SetOffset(quint32 value)
{
    Offset = value;
    // The writer hooks EntryOffsetChanged here; an entry without a hook just stores the offset.
    if (OnChange)
        OnChange(*this);
}

void WriteDirectoryEntry(TREntry& entry, QByteArray& stream)
{
    // Names and types are cut to 200 and 10 characters, so the record length 12 + name + type is
    // at most 222 and fits its single byte.
    const QByteArray name = entry.Name.left(kMaxNameLength).toLatin1();
    const QByteArray type = entry.TypeName.left(kMaxTypeLength).toLatin1();
    // Remembered so Build can patch the offset and size two bytes into the record once the data is
    // placed.
    entry.DirectoryPosition = stream.size();
    entry.EntryLength = quint8(kRecordFixedLength + name.size() + type.size());
    AppendByte(stream, entry.EntryLength);
    AppendByte(stream, entry.Flags);
    // Offset and size are usually still 0 here; Build overwrites them with PutLE32.
    AppendLE32(stream, entry.Offset);
    AppendLE32(stream, entry.Size);
    AppendByte(stream, quint8(name.size()));
    stream.append(name);
    AppendByte(stream, quint8(type.size()));
    stream.append(type);
}

void AddResourceObject(std::vector<std::unique_ptr<TRObject>>& list, std::unique_ptr<TRObject> object,
                       std::function<void(TREntry&)> onChange)
{
    object->Entry->SetOnChange(std::move(onChange));
    list.push_back(std::move(object));
}

QString BinaryResourceFileName(const QString& base)
{
    const qsizetype cut = std::max(base.lastIndexOf(u'/'), base.lastIndexOf(u'\\'));
    // A base with no separator gives a cut of -1, so no folder is kept. Example:
    // "C:/out/Thermostat_resources" gives "C:/out/" + "Thermost" + ".RES".
    return base.left(cut + 1) + ExtractFileNameNoExt(base).left(8) + QStringLiteral(".RES");
}

QString GetResourceTypeName(const QString& path, bool jpegAsBmp)
{
    const QString name = StoredFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name without a dot has no type, which Build then reports as not a picture type.
    const QString type = dot < 0 ? QString() : name.mid(dot + 1);
    const QString lower = type.toLower();
    if (jpegAsBmp && (lower == u"jpg" || lower == u"jpeg"))
        return QStringLiteral("bmp");
    return type;
}

// ----- the writer ------------------------------------------------------------------------------------

TResource::TResource(BinaryResourceOptions options, ResourceProblems* problems)
    : m_options(std::move(options)), m_problems(problems)
{
}

TResource::~TResource() = default;

void TResource::Fail(const QString& message)
{
    if (m_problems)
        m_problems->Add(message);
}

bool TResource::ParseFontBytes(QByteArray& bytes, const QStringList& lines, QString& problem) const
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QString comment = m_options.Language == LanguageBasic ? QStringLiteral("'") : QStringLiteral("//");
    bytes.clear();
    // The first and last lines are skipped as the array's opening and closing lines. Commas and
    // whitespace both separate numbers, so "0x1F, 200,7" gives three bytes.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        QString data = lines[i];
        if (const qsizetype at = data.indexOf(comment); at >= 0)
            data.truncate(at);
        for (const QString& piece : data.split(separators, Qt::SkipEmptyParts)) {
            bool ok = false;
            const int value =
                piece.startsWith(QLatin1String("0x")) ? piece.mid(2).toInt(&ok, 16) : piece.toInt(&ok, 10);
            if (!ok) {
                problem = QStringLiteral("\"%1\" in its data is not a number.").arg(piece);
                return false;
            }
            if (value < 0 || value > 255) {
                problem = QStringLiteral("the value %1 in its data does not fit in a byte.").arg(piece);
                return false;
            }
            bytes.append(char(value));
        }
    }
    return true;
}

int TResource::AddResource(quint8 flags, const QString& name, const QString& identifier, const QStringList& lines,
                           const QString& type)
{
    QString problem;
    return AddObject(flags, name, identifier, lines, type, problem);
}

int TResource::AddObject(quint8 flags, const QString& name, const QString& identifier, const QStringList& lines,
                         const QString& type, QString& problem)
{
    auto object = std::make_unique<TRObject>();
    object->Entry->Flags = flags;
    object->Entry->Name = name;
    object->Entry->TypeName = type;
    // A resource without lines (a picture) keeps empty Data and size 0 until its bits are packed.
    // Font data that fails to parse is emptied, and problem carries the reason to the caller.
    if (!lines.isEmpty()) {
        if (!ParseFontBytes(object->Data, lines, problem))
            object->Data.clear();
        object->Entry->Size = quint32(object->Data.size());
    }

    // The identifier declared in the font's own array wins, so the address declaration names the
    // same array; otherwise the given identifier, then the name.
    QString declared = lines.isEmpty() ? QString() : DeclaredIdentifier(lines.first(), m_options.Language);
    if (declared.isEmpty())
        declared = identifier.isEmpty() ? name : identifier;
    object->Entry->Name = declared;

    const TREntry* entry = object->Entry.get();
    const auto addDeclaration = [entry](std::vector<Declaration>& list, int& width, const QString& text) {
        list.push_back({text, entry});
        // The widths track the longest declaration text so CompletedDeclaration can line up the
        // addresses.
        width = std::max(width, int(text.size()));
    };
    switch (m_options.Language) {
    case LanguageC:
        // C gets a constant in the source and a #define in the header; Pascal and Basic write no
        // header.
        addDeclaration(m_sourceDecls, m_sourceDeclWidth, QStringLiteral("const unsigned long ") + declared);
        addDeclaration(m_headerDecls, m_headerDeclWidth, QStringLiteral("#define ") + declared);
        break;
    case LanguagePascal:
        addDeclaration(m_sourceDecls, m_sourceDeclWidth,
                       QStringLiteral("const ") + declared + QStringLiteral(": dword"));
        break;
    default:
        addDeclaration(m_sourceDecls, m_sourceDeclWidth,
                       QStringLiteral("const ") + declared + QStringLiteral(" as longword"));
        break;
    }

    // The returned value is the object's position in m_objects, which callers use to reach the
    // object just added.
    AddResourceObject(m_objects, std::move(object), [this](TREntry& changed) { EntryOffsetChanged(changed); });
    return int(m_objects.size()) - 1;
}

int TResource::AddNamedResource(const QString& name, const QString& type, const QString& identifier,
                                const QStringList& lines)
{
    return AddResource(0, name, identifier, lines, type);
}

void TResource::EntryOffsetChanged(TREntry& entry)
{
    // The address text itself is made from the entry's offset when the files are written: the
    // widths are final by then, and an offset set again is the one that counts.
    for (std::vector<Declaration>* list : {&m_sourceDecls, &m_headerDecls}) {
        for (Declaration& declaration : *list) {
            if (declaration.Entry == &entry)
                declaration.Addressed = true;
        }
    }
}

// An entry whose offset was never set keeps its bare text. Example in C with a source width of 28:
// "const unsigned long Font1" is padded to 28 characters, then " = 0x0000001C;" for offset 28.
QString TResource::CompletedDeclaration(const Declaration& declaration, bool header) const
{
    const QString& text = declaration.Text;
    if (!declaration.Addressed)
        return text;
    const QString address = Hex8(declaration.Entry->Offset);
    if (m_options.Language == LanguageC) {
        return header ? text.leftJustified(m_headerDeclWidth) + QStringLiteral(" 0x") + address
                      : text.leftJustified(m_sourceDeclWidth) + QStringLiteral(" = 0x") + address + u';';
    }
    // Pascal and Basic: the type stays beside the name, moved right so that the types line up.
    const QString type =
        m_options.Language == LanguagePascal ? QStringLiteral(": dword") : QStringLiteral(" as longword");
    // Removes the type suffix, pads the head to width minus the type length and puts the type
    // back. Example: with width 21, "const A: dword" becomes "const A       : dword", as long as
    // "const Bell_bmp: dword".
    const QString head = text.left(text.size() - type.size());
    const QString aligned = head.leftJustified(m_sourceDeclWidth - type.size()) + type;
    return m_options.Language == LanguagePascal ? aligned + QStringLiteral(" = 0x") + address + u';'
                                                : aligned + QStringLiteral(" = 0x") + address;
}

QStringList TResource::SourceLines() const
{
    QStringList lines;
    // m_baseName is set by WriteResourceFile, so these lines are only complete after it.
    if (m_options.Language == LanguagePascal)
        lines << QStringLiteral("unit ") + m_baseName + u';';
    else if (m_options.Language == LanguageBasic)
        lines << QStringLiteral("module ") + m_baseName;
    for (const Declaration& declaration : m_sourceDecls)
        lines << CompletedDeclaration(declaration, false);
    if (m_options.Language == LanguagePascal)
        lines << QStringLiteral("implementation") << QString() << QStringLiteral("end.");
    else if (m_options.Language == LanguageBasic)
        lines << QStringLiteral("implements") << QString() << QStringLiteral("end.");
    return lines;
}

QStringList TResource::HeaderLines() const
{
    QStringList lines;
    for (const Declaration& declaration : m_headerDecls)
        lines << CompletedDeclaration(declaration, true);
    return lines;
}

void TResource::WriteImageBits(QByteArray& stream, const TImageInfo& picture, TRObject& object)
{
    TREntry& entry = *object.Entry;
    // The offset is where the packed bytes start; the size is the bytes appended, 0 when the
    // picture has no first object. Pack problems are reported but the packed bytes are still kept.
    entry.SetOffset(quint32(stream.size()));
    if (!picture.Objects.empty() && picture.Objects.front()) {
        const PackedPicture packed = PackPicture(*picture.Objects.front(), m_options.ControllerFamily);
        stream.append(reinterpret_cast<const char*>(packed.Bytes.data()), qsizetype(packed.Bytes.size()));
        if (!packed.Problem.isEmpty())
            Fail(QStringLiteral("Picture \"%1\": %2").arg(QDir::toNativeSeparators(picture.Path), packed.Problem));
    }
    entry.Size = quint32(stream.size() - entry.Offset);
}

void TResource::WriteImageEntry(TRObject& object)
{
    if (object.Picture)
        WriteImageBits(m_image, *object.Picture, object);
}

bool TResource::Build(QString& problem)
{
    // Each build starts from an empty list and a stream holding only the header, so a second run
    // does not add to the first.
    m_objects.clear();
    m_sourceDecls.clear();
    m_headerDecls.clear();
    m_sourceDeclWidth = m_headerDeclWidth = 0;
    m_image = kHeader;

    for (const FontKey& key : FontList) {
        QStringList lines;
        QString identifier, why;
        // A missing converter fails like a failed conversion.
        if (!m_fontConverter || !m_fontConverter(key, lines, identifier, why)) {
            problem = QStringLiteral("Font %1: %2").arg(DescribeFontKey(key), why);
            return false;
        }
        const int at = AddObject(0, identifier, identifier, lines, kFontType, why);
        // A font is an error when its data did not parse or gave no bytes; the whole build stops.
        if (!why.isEmpty() || m_objects[size_t(at)]->Data.isEmpty()) {
            problem =
                QStringLiteral("Font %1: %2")
                    .arg(DescribeFontKey(key), why.isEmpty() ? QStringLiteral("the font importer gave no data.") : why);
            return false;
        }
    }

    if (Images) {
        for (const TImageInfo& picture : Images->Items) {
            const QString type = GetResourceTypeName(picture.Path, m_options.JpegAsBmp);
            // A picture of another type is reported and skipped, and the build goes on with the
            // rest.
            if (!IsPictureType(type)) {
                Fail(QStringLiteral("Picture \"%1\" is left out of the binary resource file: \"%2\" is not a "
                                    "bmp or jpg picture type.")
                         .arg(QDir::toNativeSeparators(picture.Path), type));
                continue;
            }
            const int at = AddNamedResource(ExtractFileNameNoExt(picture.Path), type, picture.Identifier, {});
            TRObject& object = *m_objects[size_t(at)];
            object.Picture = &picture;
            object.PicturePath = ExpandPicturePath(picture.Path, m_options.ProjectFolder);
        }
    }

    // Set before the directory is written so the last record carries the flag; all earlier records
    // keep flags 0.
    if (!m_objects.empty())
        m_objects.back()->Entry->Flags = kLastResource;
    // The directory lies before all data, so every data offset already counts the directory's
    // size.
    if (m_options.FileSystem) {
        for (const auto& object : m_objects)
            WriteDirectoryEntry(*object->Entry, m_image);
    }

    for (const auto& object : m_objects) {
        TREntry& entry = *object->Entry;
        // Fonts carry their bytes in Data; pictures, with empty Data, are packed into the stream
        // here.
        if (!object->Data.isEmpty()) {
            entry.SetOffset(quint32(m_image.size()));
            entry.Size = quint32(object->Data.size());
            m_image.append(object->Data);
        } else {
            WriteImageEntry(*object);
        }
        // The check follows each resource so offsets and sizes always fit their four-byte fields.
        if (m_image.size() > qint64(0xFFFFFFFF)) {
            problem = QStringLiteral("The resources do not fit in 4 GB.");
            return false;
        }
        if (m_options.FileSystem) {
            // Record layout: length byte, flags byte, then offset, then size, hence +2 and +6.
            PutLE32(m_image, entry.DirectoryPosition + kRecordOffsetField, entry.Offset);
            PutLE32(m_image, entry.DirectoryPosition + kRecordOffsetField + 4, entry.Size);
        }
    }
    return true;
}

int TResource::WriteResourceFile(const QString& base, const QString& binaryFile)
{
    m_baseName = StoredFileName(base);
    const QString binaryPath = binaryFile.isEmpty() ? BinaryResourceFileName(base) : binaryFile;
    const QString extension = SourceExtensionOf(m_options.Language);

    QString problem;
    // A build failure skips all writing; written then carries both build and file failures.
    bool written = Build(problem);
    if (written) {
        const QString source = base + extension;
        const QString header = base + QStringLiteral(".h");
        try {
            std::vector<std::pair<QString, QByteArray>> contents;
            contents.emplace_back(binaryPath, m_image);
            contents.emplace_back(source, EncodeLines(source, SourceLines()));
            // Order matters: the binary file must be first for WriteTogether's removal and the
            // staging order.
            if (m_options.Language == LanguageC)
                contents.emplace_back(header, EncodeLines(header, HeaderLines()));
            if (m_options.Staging)
                WriteStaged(*m_options.Staging, contents);
            else
                WriteTogether(contents);
        } catch (const FileError& error) {
            problem = error.message();
            written = false;
        }
    }
    if (!written) {
        // Two messages are reported: the reason, then which binary file was not written.
        Fail(problem);
        Fail(QStringLiteral("The binary resource file \"%1\" and its address declarations were not written.")
                 .arg(QFileInfo(binaryPath).fileName()));
        return 1;
    }
    // Only a successful run reports the binary file's name.
    if (m_fileNameNote)
        m_fileNameNote(QFileInfo(binaryPath).fileName());
    return 0;
}

} // namespace pw
