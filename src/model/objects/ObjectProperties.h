#pragma once
// The editable-property ids of the design objects (what the inspector offers when several objects
// are selected together), their lookup keys, and the constant set of ids of every object kind.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pw {

// The twelve object kinds, in palette registration order.
enum class ObjectKind {
    Label,
    Button,
    ButtonRound,
    CircleButton,
    Image,
    CheckBox,
    RadioButton,
    ProgressBar,
    Box,
    BoxRound,
    Circle,
    Line,
};
constexpr int kObjectKindCount = 12;

enum TObjProperty : uint8_t {
    opLeft = 0,
    opTop = 1,
    opWidth = 2,
    opHeight = 3,
    opPenWidth = 4,
    opPenColor = 5,
    opVisible = 6,
    opActive = 7,
    opTransparent = 8,
    opCaption = 9,
    opTextAlign = 10,
    opMaxLength = 11,
    opNone12 = 12,
    opFontName = 13,
    opFontSize = 14,
    opFontColor = 15,
    opStartChar = 16,
    opEndChar = 17,
    opBold = 18,
    opItalic = 19,
    opUnderline = 20,
    opStrikeout = 21,
    opNone22 = 22,
    opColor = 23,
    opNone24 = 24,
    opPressColorEnabled = 25,
    opOnUp = 26,
    opOnDown = 27,
    opOnClick = 28,
    opOnPress = 29,
    opFirstPoint = 30,
    opSecondPoint = 31,
    opRadius = 32,
    opPicturePath = 33,
    opPictureRatio = 34,
    opStatic = 35,
    opChecked = 36,
    opPosition = 37,
    opProgressOrientation = 38,
    opMin = 39,
    opMax = 40,
    opBackgroundColor = 41,
    opSmooth = 42,
    opShowPercentage = 43,
    opShowPosition = 44,
    opRounded = 45,
    opCornerRadius = 46,
};
constexpr int kObjPropertyCount = 47;

// A set of property ids, bit n for id n (48 bits).
struct TObjProperties {
    uint64_t Bits = 0;

    TObjProperties() = default;
    TObjProperties(std::initializer_list<int> ids);
    // Ids from first to last inclusive.
    static TObjProperties Range(int first, int last);

    bool Contains(int id) const { return id >= 0 && id < 48 && (Bits >> id) & 1u; }
    void Insert(int id)
    {
        if (id >= 0 && id < 48)
            Bits |= uint64_t(1) << id;
    }
    TObjProperties operator|(TObjProperties o) const
    {
        TObjProperties r;
        r.Bits = Bits | o.Bits;
        return r;
    }
    TObjProperties operator&(TObjProperties o) const
    {
        TObjProperties r;
        r.Bits = Bits & o.Bits;
        return r;
    }
    bool operator==(const TObjProperties&) const = default;
    bool IsEmpty() const { return Bits == 0; }
    std::vector<int> Ids() const; // ascending
};

// The kind's constant set.
TObjProperties PropertySetOf(ObjectKind kind);
// The intersection of the sets of several kinds (empty for none): the ids offered, in id order,
// when objects of these kinds are selected together.
TObjProperties CommonProperties(const std::vector<TObjProperties>& sets);

// The lookup keys of an id: one key for most ids ("left"), two for the line's points ("first x",
// "first y"), none for 12, 22, 24 and 38. Id 36's key is "Checked", as the inspector spells it.
QStringList ObjPropertyKeys(int id);
// The id whose keys contain key (compared exactly), or -1.
int ObjPropertyOfKey(const QString& key);

QString ObjectKindClassName(ObjectKind kind); // "TDgrLabel", ...
bool ObjectKindOfClassName(const QString& className, ObjectKind* kind);

} // namespace pw
