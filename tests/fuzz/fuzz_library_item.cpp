// links: pw_model
// A custom-object library file of any bytes: either a FileError, or an item whose name is a plain
// file name, whose object can be built and whose file, written and read again, gives the same
// bytes.
#include "FuzzSupport.h"
#include "model/objects/CustomObjects.h"
#include "model/objects/DisplayObjects.h"
#include "platform/TextFile.h"

#include <cstdint>

using namespace pw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto context = [] {
        RegisterObjectKinds();
        return fuzz::FixedMeasureContext();
    }();
    const QString input = DecodeCp1252(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    LibraryItem item;
    try {
        item = ReadLibraryItemText(input, context.get());
    } catch (const FileError&) {
        return 0;
    }
    if (!IsValidLibraryItemName(item.Name))
        fuzz::Fail("library item", "an item was read under a name that is no plain file name", item.Name);
    item.PreviewImage();
    Diagram like;
    like.Context = context;
    try {
        LibraryObject object = CreateObjectFromLibraryText(item.Text, item.RegistryId(), like);
        if (!object.Result || object.Controls.empty())
            fuzz::Fail("library item", "an item that was read builds no object", item.Text);
    } catch (const FileError& e) {
        fuzz::Fail("library item", e.what(), item.Text);
    }
    const QString written = WriteLibraryItemText(item);
    try {
        if (WriteLibraryItemText(ReadLibraryItemText(written, context.get())) != written)
            fuzz::Fail("library item", "second write differs", written);
    } catch (const FileError& e) {
        fuzz::Fail("library item", e.what(), written);
    }
    return 0;
}
