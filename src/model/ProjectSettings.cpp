/*
 * Sets the target's starting device clock, looks up a board by name regardless of case, and holds
 * the fixed order of the connection slots.
 */
#include "model/ProjectSettings.h"

namespace pw {

ProjectSettings::ProjectSettings()
{
    // What the settings show before anything is chosen.
    m_target.Clock = kDefaultClock;
}

TBoard* ProjectSettings::FindBoard(const QString& name) const
{
    for (const auto& board : Boards)
        if (board->Name.compare(name, Qt::CaseInsensitive) == 0)
            return board.get();
    return nullptr;
}

const std::array<int, kConnectionFieldCount>& ProjectSettings::ConnectionFieldOrder()
{
    // Each of the numbers 0 to 27 appears once, sorted as text.
    static const std::array<int, kConnectionFieldCount> order = {
        0, 1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 2, 20, 21, 22, 23, 24, 25, 26, 27, 3, 4, 5, 6, 7, 8, 9,
    };
    return order;
}

} // namespace pw
