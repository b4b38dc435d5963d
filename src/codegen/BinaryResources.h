#pragma once
// The binary resource file: with resources stored outside the program (on a memory card or a
// serial flash), the run's fonts and pictures are packed into one file that the user copies onto
// the medium, and the generated program only gets the address of each resource in it.
//
// The file, all numbers little-endian:
//   header     7 bytes: "RSC", 0x01, 0x00, 0x00, 0x00
//   directory  with the file-system option only: one record per resource, in resource order:
//                record length (1 byte: 12 + name length + type length), flags (1 byte: 0x80 on
//                the last record), offset (4 bytes), size (4 bytes), name length (1 byte, at most
//                200), the name, type length (1 byte, at most 10), the type; no terminators
//   data       each resource's bytes in resource order: fonts (the importer's array), then
//              pictures in the controller's pixel layout (PicturePacking.h)
// Offsets count from the start of the file. The name is the resource's array identifier, the
// type "fnt" for a font and the picture file's extension for a picture ("bmp" for a JPEG picture
// with the "JPEG as BMP" option).
//
// The address declarations ("const unsigned long X = 0x...;" and "#define X 0x..." for C, a unit
// of "const X: dword = 0x...;" for Pascal, a module of "const X as longword = 0x..." for Basic)
// are written after the binary file and only when it was written, so a program is never built
// against addresses that no file on the medium matches. Any failure leaves the binary file and
// the declarations unwritten (or removes the binary file again), reports why, and gives 1.
#include "codegen/FontResources.h"
#include "model/Constants.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace pw {

class StagedOutput;

struct ResourceProblems;
struct TImageInfo;
struct TMyImageList;

// One resource's description (its directory record).
struct TREntry {
    std::function<void(TREntry&)> OnChange; // called whenever the offset is set
    quint32 Offset = 0;
    qint64 DirectoryPosition = 0;
    quint8 EntryLength = 0;
    quint8 Flags = 0; // 0x80 on the last resource
    quint32 Size = 0;
    QString Name;     // the array identifier
    QString TypeName; // "fnt", or the picture's type

    void SetOffset(quint32 value);
    void SetOnChange(std::function<void(TREntry&)> callback) { OnChange = std::move(callback); }
};

struct TRObject {
    std::unique_ptr<TREntry> Entry = std::make_unique<TREntry>();
    QByteArray Data;                     // a font's bytes; empty for a picture
    const TImageInfo* Picture = nullptr; // the picture a picture resource stands for
    QString PicturePath;                 // that picture's file, relative paths made absolute
};

struct BinaryResourceOptions {
    int Language = LanguageC; // 1 C, 2 Pascal, 3 Basic
    int ControllerFamily = 0; // picture layout
    bool FileSystem = true;   // FileSystemCHB: write the directory
    bool JpegAsBmp = true;    // Jpeg2BmpCHB
    QString ProjectFolder;    // for relative picture paths
    // The generation run's staged files: the three files join them and are put in place with the
    // run's other files. Without it they are put in place at once, all three together.
    std::shared_ptr<StagedOutput> Staging;
};

class TResource {
public:
    // (font key, lines to fill, out identifier, out problem) -> converted.
    using FontConverter = std::function<bool(const FontKey&, QStringList&, QString&, QString&)>;
    using FileNameNote = std::function<void(const QString& fileName)>;

    explicit TResource(BinaryResourceOptions options, ResourceProblems* problems = nullptr);
    ~TResource();
    TResource(const TResource&) = delete;
    TResource& operator=(const TResource&) = delete;

    void SetFontConverter(FontConverter converter) { m_fontConverter = std::move(converter); }
    void SetFileNameNote(FileNameNote note) { m_fileNameNote = std::move(note); }

    std::vector<FontKey> FontList;        // the run's font keys, in order
    const TMyImageList* Images = nullptr; // the run's pictures

    // Builds the file and its declarations; base is the output folder + project name +
    // "_resources". The binary file goes to binaryFile, or, when that is empty, to
    // BinaryResourceFileName(base). 0 when all was written, 1 otherwise.
    int WriteResourceFile(const QString& base, const QString& binaryFile = {});

    // Adds a resource; lines (a font's array) give its data and declared identifier. Returns
    // its position in the list.
    int AddResource(quint8 flags, const QString& name, const QString& identifier, const QStringList& lines,
                    const QString& type);
    int AddNamedResource(const QString& name, const QString& type, const QString& identifier, const QStringList& lines);
    // The numbers of a font's array lines (all but the first and the last), comments cut off.
    // False with the reason when a piece is no number or does not fit in a byte.
    bool ParseFontBytes(QByteArray& bytes, const QStringList& lines, QString& problem) const;

    // What was built (after WriteResourceFile, or while adding).
    const std::vector<std::unique_ptr<TRObject>>& Objects() const { return m_objects; }
    const QByteArray& FileImage() const { return m_image; }
    QStringList SourceLines() const; // the source declaration file
    QStringList HeaderLines() const; // the C header; empty for Pascal and Basic

private:
    struct Declaration {
        QString Text; // without its address
        const TREntry* Entry;
        bool Addressed = false; // the entry's offset has been set
    };

    int AddObject(quint8 flags, const QString& name, const QString& identifier, const QStringList& lines,
                  const QString& type, QString& problem);

    bool Build(QString& problem);
    void EntryOffsetChanged(TREntry& entry);
    void WriteImageEntry(TRObject& object);
    void WriteImageBits(QByteArray& stream, const TImageInfo& picture, TRObject& object);
    QString CompletedDeclaration(const Declaration& declaration, bool header) const;
    void Fail(const QString& message);

    BinaryResourceOptions m_options;
    ResourceProblems* m_problems;
    FontConverter m_fontConverter;
    FileNameNote m_fileNameNote;
    std::vector<std::unique_ptr<TRObject>> m_objects;
    std::vector<Declaration> m_sourceDecls;
    std::vector<Declaration> m_headerDecls;
    int m_sourceDeclWidth = 0;
    int m_headerDeclWidth = 0;
    QByteArray m_image;
    QString m_baseName; // file name of the base: unit and module name
};

// ExtractFileNameNoExt(base) cut to 8 characters + ".RES", in the base's folder.
QString BinaryResourceFileName(const QString& base);
// The extension of the picture file without its "." (letter case as in the path); "bmp" for
// "jpg" and "jpeg" in any case when jpegAsBmp.
QString GetResourceTypeName(const QString& path, bool jpegAsBmp);
// Appends a directory record for the entry and remembers where it starts.
void WriteDirectoryEntry(TREntry& entry, QByteArray& stream);
// Appends the object and hooks `onChange` as its entry's offset callback.
void AddResourceObject(std::vector<std::unique_ptr<TRObject>>& list, std::unique_ptr<TRObject> object,
                       std::function<void(TREntry&)> onChange);

} // namespace pw
