#pragma once
// What the fuzz targets share: how a finding stops the run, and a display context that measures
// text without a GUI application (the replay has none).
#include "diagram/TextMeasurer.h"
#include "model/objects/DisplayContext.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace pw::fuzz {

[[noreturn]] inline void Fail(const char* target, const char* what, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n%s\n", target, what, text.toLatin1().constData());
    std::abort();
}

inline std::shared_ptr<DisplayContext> FixedMeasureContext()
{
    auto context = std::make_shared<DisplayContext>();
    context->Measurer = std::make_shared<FixedTextMeasurer>();
    return context;
}

} // namespace pw::fuzz
