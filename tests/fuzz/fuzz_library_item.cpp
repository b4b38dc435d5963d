// links: pw_model
// A custom-object library file of any bytes: either a FileError, or an item whose name is a plain
// file name, whose object can be built and whose file, written and read again, gives the same
// bytes.
#include "model/CustomObjects.h"
#include "model/DisplayObjects.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace pw;

namespace {

[[noreturn]] void Fail(const char* what, const QString& text)
{
    std::fprintf(stderr, "library item: %s\n%s\n", what, text.toLatin1().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto context = [] {
        RegisterObjectKinds();
        auto c = std::make_shared<DisplayContext>();
        c->Measurer = std::make_shared<FixedTextMeasurer>();   // the replay has no GUI application
        return c;
    }();
    const QString input = DecodeCp1252(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    LibraryItem item;
    try {
        item = ReadLibraryItemText(input, context.get());
    } catch (const FileError&) {
        return 0;
    }
    if (!IsValidLibraryItemName(item.Name))
        Fail("an item was read under a name that is no plain file name", item.Name);
    item.PreviewImage();
    Diagram like;
    like.Context = context;
    try {
        LibraryObject object = CreateObjectFromLibraryText(item.Text, item.RegistryId(), like);
        if (!object.Result || object.Controls.empty())
            Fail("an item that was read builds no object", item.Text);
    } catch (const FileError& e) {
        Fail(e.what(), item.Text);
    }
    const QString written = WriteLibraryItemText(item);
    try {
        if (WriteLibraryItemText(ReadLibraryItemText(written, context.get())) != written)
            Fail("second write differs", written);
    } catch (const FileError& e) {
        Fail(e.what(), written);
    }
    return 0;
}
