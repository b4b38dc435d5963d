/*
 * Builds the per-kind property sets that decide which editable properties the inspector offers,
 * and maps property ids and object kinds to and from their text names. Each call rebuilds a kind's
 * set from small lists and ranges joined by bitwise union. The set for a mixed selection is then a
 * chain of bitwise intersections. Keys and class names are found by linear scans of fixed tables.
 */
#include "model/objects/ObjectProperties.h"

namespace pw {

// Ids outside 0..47 are dropped by Insert, so a list such as {3, 60} gives just {3}.
TObjProperties::TObjProperties(std::initializer_list<int> ids)
{
    for (int id : ids)
        Insert(id);
}

// Both ends are included, so Range(0, 3) gives {0, 1, 2, 3}. A first id above the last gives an
// empty set.
TObjProperties TObjProperties::Range(int first, int last)
{
    TObjProperties set;
    for (int id = first; id <= last; ++id)
        set.Insert(id);
    return set;
}

std::vector<int> TObjProperties::Ids() const
{
    std::vector<int> ids;
    // Scans all 48 bit positions in order, so the result comes out ascending without sorting.
    for (int id = 0; id < 48; ++id)
        if (Contains(id))
            ids.push_back(id);
    return ids;
}

namespace {
using P = TObjProperties;
// Shared by Button and ButtonRound; ButtonRound only adds id 46.
P ButtonSet()
{
    return P::Range(0, 3) | P{6, 7} | P::Range(9, 11) | P{13, 14} | P::Range(16, 21) | P::Range(25, 29) | P{35};
}
P BoxSet()
{
    return P::Range(0, 3) | P::Range(6, 8) | P::Range(26, 29) | P{35};
}
} // namespace

TObjProperties PropertySetOf(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Button: return ButtonSet();
    case ObjectKind::ButtonRound: return ButtonSet() | P{46};
    case ObjectKind::CircleButton:
        // Unlike Button, this has no width or height (2, 3) but has id 32, one size for both
        // sides.
        return P{0, 1, 6, 7} | P::Range(9, 11) | P{13, 14} | P::Range(16, 21) | P::Range(25, 29) | P{32, 35};
    case ObjectKind::Box: return BoxSet();
    case ObjectKind::BoxRound: return BoxSet() | P{46};
    case ObjectKind::Circle: return P{0, 1} | P::Range(6, 8) | P::Range(26, 29) | P{32, 35};
    case ObjectKind::Line: return P{4, 6, 30, 31, 35};
    case ObjectKind::Image: return P{0, 1, 6, 7} | P::Range(26, 29) | P{33, 35};
    case ObjectKind::Label: return P{0, 1, 6, 7, 9, 11} | P::Range(13, 21) | P::Range(26, 29) | P{35};
    case ObjectKind::CheckBox:
        return P::Range(0, 3) | P::Range(6, 11) | P{13, 14} | P::Range(16, 21) | P::Range(26, 29) | P{45, 46};
    case ObjectKind::RadioButton:
        return P::Range(0, 3) | P{6, 7} | P::Range(9, 11) | P{13, 14} | P::Range(16, 21) | P::Range(26, 29);
    case ObjectKind::ProgressBar:
        return P::Range(0, 3) | P{6, 13, 14} | P::Range(16, 21) | P::Range(26, 29) | P::Range(37, 40) |
               P::Range(43, 46);
    }
    // Reached only for a value that is none of the enumerators, and then gives an empty set.
    return {};
}

TObjProperties CommonProperties(const std::vector<TObjProperties>& sets)
{
    if (sets.empty())
        return {};
    // Starting from the first set keeps the loop simple; intersecting that set with itself again
    // changes nothing. Example: Button and Line share only 6 and 35, so those two are offered.
    TObjProperties common = sets.front();
    for (const TObjProperties& s : sets)
        common = common & s;
    return common;
}

QStringList ObjPropertyKeys(int id)
{
    static const char* const keys[kObjPropertyCount] = {
        "left",          "top",
        "width",         "height",
        "pen width",     "pen color",
        "visible",       "active",
        "transparent",   "caption",
        "text align",    "max length",
        nullptr,         "font name",
        "font size",     "font color",
        "start char",    "end char",
        "bold",          "italic",
        "underline",     "strikeout",
        nullptr,         "color",
        nullptr,         "press color enabled",
        "onup",          "ondown",
        "onclick",       "onpress",
        nullptr,         nullptr,
        "radius",        "picture path",
        "picture ratio", "static",
        "Checked",       "position",
        nullptr,         "min",
        "max",           "background color",
        "smooth",        "show percentage",
        "show position", "rounded",
        "corner radius",
    };
    // The line's two points are answered before the table is read, because the table's entries at
    // 30 and 31 are null.
    if (id == opFirstPoint)
        return {QStringLiteral("first x"), QStringLiteral("first y")};
    if (id == opSecondPoint)
        return {QStringLiteral("second x"), QStringLiteral("second y")};
    if (id < 0 || id >= kObjPropertyCount || !keys[id])
        return {};
    return {QString::fromLatin1(keys[id])};
}

int ObjPropertyOfKey(const QString& key)
{
    // A linear scan over every id, comparing exactly and with case: "first y" gives 30, while
    // "checked" gives -1 because id 36 is spelled "Checked".
    for (int id = 0; id < kObjPropertyCount; ++id)
        if (ObjPropertyKeys(id).contains(key))
            return id;
    return -1;
}

namespace {
const char* const kClassNames[kObjectKindCount] = {
    "TDgrLabel",       "TDgrButton",      "TDgrButtonRound", "TDgrCircleButton", "TDgrImage",  "TDgrCheckBox",
    "TDgrRadioButton", "TDgrProgressBar", "TDgrBox",         "TDgrBoxRound",     "TDgrCircle", "TDgrLine",
};
} // namespace

QString ObjectKindClassName(ObjectKind kind)
{
    // The table is indexed by the enum's value, so its order must follow ObjectKind.
    return QString::fromLatin1(kClassNames[int(kind)]);
}

bool ObjectKindOfClassName(const QString& className, ObjectKind* kind)
{
    for (int i = 0; i < kObjectKindCount; ++i) {
        // Compares ignoring case, unlike the property keys. The kind pointer may be null when only
        // a test of the name is wanted.
        if (className.compare(QLatin1String(kClassNames[i]), Qt::CaseInsensitive) == 0) {
            if (kind)
                *kind = ObjectKind(i);
            return true;
        }
    }
    return false;
}

} // namespace pw
