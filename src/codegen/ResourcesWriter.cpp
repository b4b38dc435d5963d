/*
 * Writes the run's fonts and pictures either as array source in the target language or as a binary
 * resources file, as the target's External setting chooses. Source output opens a Pascal unit or
 * Basic module, writes every font array and then every picture array, and closes it. For C it then
 * writes _resources.h from declarations collected along the way. Problems with single fonts or
 * pictures do not stop the run: they are gathered into one warning, which is added even when a
 * step throws. InstallResourceWriters binds the image collection and this step into the generator.
 */
#include "codegen/ResourcesWriter.h"

#include "codegen/BinaryResources.h"
#include "codegen/FontResources.h"
#include "codegen/GeneratedFile.h"
#include "codegen/GenerationRun.h"
#include "codegen/PicturePacking.h"
#include "codegen/ResourceInventory.h"
#include "codegen/RunMessages.h"
#include "codegen/StagedOutput.h"
#include "model/objects/DisplayObjects.h"
#include "model/settings/TargetConfig.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace pw {

namespace {

QString ReplaceFirst(QString text, const QString& what, const QString& with)
{
    // Only the first occurrence is replaced; text without it comes back unchanged.
    const qsizetype at = text.indexOf(what);
    return at < 0 ? text : text.replace(at, what.size(), with);
}

// The importer writes plain constants; the target keeps them in code memory.
void MakeCodeConstant(QStringList& lines, int language, bool far)
{
    // For C the first line is changed: a head such as "const unsigned short x[] = {" becomes
    // "const code char x[] = {", with far char on far architectures. Pascal and Basic get the code
    // qualifier appended to the last line instead.
    switch (language) {
    case LanguageC:
        lines.first() =
            ReplaceFirst(ReplaceFirst(lines.first(), QStringLiteral("const"), QStringLiteral("const code")),
                         QStringLiteral("unsigned short"), far ? QStringLiteral("far char") : QStringLiteral("char"));
        break;
    case LanguagePascal: lines.last() += QStringLiteral(" code; ") + (far ? QStringLiteral(" far;") : QString()); break;
    default: lines.last() += QStringLiteral(" code ") + (far ? QStringLiteral(" far") : QString()); break;
    }
}

void WriteFontArrays(GeneratorState& g, GeneratedFile& file, QStringList& declarations, ResourceProblems& problems)
{
    const ProjectFonts fonts = CollectProjectFonts(g);
    const QString fallback = LibraryDefaultFontName(g);
    for (const FontKey& key : fonts.Keys) {
        QStringList lines;
        QString identifier, problem;
        // A font that cannot be converted is mapped to the library's default font, and its problem
        // is recorded with that fallback named when there is one. No array is written for it.
        if (!ConvertFont(g, key, lines, identifier, problem)) {
            SetFontUsage(g, key, fallback);
            QString message = QStringLiteral("Font %1: %2").arg(DescribeFontKey(key), problem);
            if (!fallback.isEmpty())
                message += QStringLiteral(" Its objects are drawn with the display library's font %1.").arg(fallback);
            problems.Add(message);
            continue;
        }
        MakeCodeConstant(lines, g.Language(), g.FarArchitecture());
        // The C header needs only the head line of each array.
        if (g.Language() == LanguageC)
            declarations.append(lines.first());
        for (const QString& line : lines)
            file.WriteLine(line);
    }
}

void WriteImageArrays(GeneratorState& g, GeneratedFile& file, QStringList& declarations, ResourceProblems& problems)
{
    const int family = g.target().ControllerFamily();
    for (const TImageInfo& picture : g.ProjectImages->Items) {
        // An entry without objects, or with a null first object, gets no array. The first object
        // alone decides how the picture is packed.
        if (picture.Objects.empty() || !picture.Objects.front())
            continue;
        const PackedPicture packed = PackPicture(*picture.Objects.front(), family);
        // The problem is reported, yet the array lines are still written below.
        if (!packed.Problem.isEmpty())
            problems.Add(
                QStringLiteral("Picture \"%1\": %2").arg(QDir::toNativeSeparators(picture.Path), packed.Problem));
        for (const QString& line : PictureArrayLines(packed, g.Language(), picture.Identifier, g.FarArchitecture()))
            file.WriteLine(line);
        file.WriteLine(QString());
        if (g.Language() == LanguageC)
            declarations.append(PictureArrayDeclarationC(packed, picture.Identifier, g.FarArchitecture()));
    }
}

void WriteResourcesHeader(const GeneratorState& g, const QStringList& declarations)
{
    GeneratedFile header = OpenOutputFile(g, CreateOutputFile(g, QStringLiteral("_resources.h")));
    for (const QString& declaration : declarations)
        header.WriteLine(ReplaceFirst(declaration, QStringLiteral("= {"), QString()).trimmed() + u';');
    header.Close();
}

} // namespace

void SetResourceFileName(GeneratorState& g, const QString& name)
{
    g.ResourceFileName = name;
}

void GenerateResourcesSource(GeneratorState& g, ResourceProblems& problems)
{
    const int language = g.Language();
    // Pascal and Basic name the unit or module after the project plus _resources.
    const QString unitName = g.ProjectName + QStringLiteral("_resources");
    GeneratedFile file =
        OpenOutputFile(g, CreateOutputFile(g, QStringLiteral("_resources") + SourceExtensionOf(language)));
    if (language == LanguagePascal)
        file << QStringLiteral("unit ") + unitName + u';' << QString();
    else if (language == LanguageBasic)
        file << QStringLiteral("module ") + unitName << QString();

    QStringList declarations; // the C header's lines, fonts first
    WriteFontArrays(g, file, declarations, problems);
    WriteImageArrays(g, file, declarations, problems);

    if (language == LanguagePascal)
        file << QString() << QStringLiteral("implementation") << QString() << QStringLiteral("end.");
    else if (language == LanguageBasic)
        file << QString() << QStringLiteral("implements") << QString() << QStringLiteral("end.");
    file.Close();
    // The header is written after the source is closed, from the declarations gathered while
    // writing it.
    if (language == LanguageC)
        WriteResourcesHeader(g, declarations);
}

void GenerateResourcesBinary(GeneratorState& g, ResourceProblems& problems)
{
    // The binary writer receives fonts as keys, a converter that calls back into the run, and a
    // callback that stores the chosen resource file name in the run state.
    const ProjectFonts fonts = CollectProjectFonts(g);
    BinaryResourceOptions options;
    options.Language = g.Language();
    options.ControllerFamily = g.target().ControllerFamily();
    options.FileSystem = g.target().Resources.FileSystem;
    options.JpegAsBmp = g.target().Resources.JpegAsBmp;
    options.ProjectFolder = QFileInfo(g.ProjectFileName).absolutePath();
    options.Staging = g.Staging;

    TResource writer(options, &problems);
    writer.SetFontConverter([&g](const FontKey& key, QStringList& lines, QString& identifier, QString& problem) {
        return ConvertFont(g, key, lines, identifier, problem);
    });
    writer.SetFileNameNote([&g](const QString& name) { SetResourceFileName(g, name); });
    writer.FontList = fonts.Keys;
    writer.Images = g.ProjectImages.get();
    // The file name the rest of the program looks for (the resource panel's locate button).
    writer.WriteResourceFile(CreateOutputFile(g, QStringLiteral("_resources")), BinaryResourceFilePath(g));
}

void GenerateResources(GeneratorState& g, RunMessages& messages)
{
    // Leftovers of an earlier run are cleared first. ProjectImages is kept when the collection
    // step already filled it; otherwise an empty list lets the writers loop over nothing.
    g.ScreenAccessPrefix.clear();
    g.ResourceFileName.clear();
    g.FontUsageList.clear();
    if (!g.ProjectImages)
        g.ProjectImages = std::make_shared<TMyImageList>();

    ResourceProblems problems;
    // Called both on success and before rethrowing, so problems gathered before a failure still
    // reach the messages.
    const auto report = [&] {
        if (!problems.IsEmpty())
            messages.Warnings.append(problems.Text());
    };
    try {
        if (!g.target().Resources.External)
            GenerateResourcesSource(g, problems);
        else
            GenerateResourcesBinary(g, problems);
    } catch (...) {
        report();
        throw;
    }
    report();
}

void GenerateResources(GeneratorState& g)
{
    // Without shared messages, a local list is shown here, also when the run throws.
    RunMessages messages;
    try {
        GenerateResources(g, messages);
    } catch (...) {
        messages.Show();
        throw;
    }
    messages.Show();
}

void InstallResourceWriters(GeneratorWriters& writers, std::shared_ptr<RunMessages> messages)
{
    // With shared messages the warnings go there for the caller to show; without them, each call
    // shows its own.
    writers.CollectProjectImages = [](GeneratorState& g) { CollectProjectImages(g); };
    writers.GenerateResources = [messages](GeneratorState& g) {
        if (messages)
            GenerateResources(g, *messages);
        else
            GenerateResources(g);
    };
}

} // namespace pw
