#pragma once
// A migration that reads every project file as the current version, so that the readers see any
// text (reader tests and the project reader's fuzz target).
#include "model/ProjectServices.h"

namespace pw::test {

class AcceptingMigration : public ProjectMigration {
public:
    bool ConvertXmlProject(Project&, const QString&) override { return false; }
    int UpgradeProjectFile(Project&, const QString&, bool& cancelled, bool, bool) override
    {
        cancelled = false;
        return 0;
    }
};

} // namespace pw::test
