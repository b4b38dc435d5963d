#pragma once
// How a target follows from what is chosen: the compilers a board offers, the architecture a
// device name gives, the connection layouts of the controllers file, where a project's listed
// connections go, the touch-panel line a connection name means and the template of an empty
// code block. The project reader builds a target with these rules; the settings dialog applies
// the same ones as the user chooses.
#include "model/settings/Boards.h"
#include "model/settings/TargetConfig.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pw {

// What the program knows of boards, controllers and devices.
struct TargetCatalogue {
    const BoardList& Boards;
    const ControllerList& Controllers;
    const std::array<QStringList, 7>& DeviceLists; // architectures 1 (PIC) .. 7 (ARM_ST)

    // The first board named name (ignoring case); none for "Custom" or an unlisted name.
    const TBoard* FindBoard(const QString& name) const;
    // The devices of an architecture 1..7; none for another value.
    QStringList Devices(TArchitecture architecture) const;
};

// The three compilers of a board's architecture ("ARM_ST" boards use the ARM compilers).
QStringList BoardCompilerNames(const TBoard& board);

// A device of the ARM variants decides the architecture: "STM..." ARM_ST, "LM3S..." and
// "LM4F..." ARM; any other device leaves it as it is.
TArchitecture ArchitectureFollowingDevice(TArchitecture architecture, const QString& device);

// The device a board brings: its default device, in the list's spelling when the list has it. A
// list without it (the fixed list of a compiler that is not installed, or an installed compiler's
// that lacks it) does not replace it; a board that names none takes the first listed.
QString BoardDevice(const TBoard& board, const QStringList& devices);

// The item of items equal to text without regard to case, or none.
QString ListedItem(const QStringList& items, const QString& text);

// A controller name in the spelling of the built-in list or of the controllers file, else as given.
QString CatalogueControllerName(const ControllerList& controllers, const QString& name);

// The controllers file's connections of a controller at a size on an architecture, or none.
const ControllerLayout* FindControllerLayout(const ControllerList& controllers, const QString& controller,
                                             const QString& size, TArchitecture architecture);

// A controllers-file value that names a type instead of a pin ("char", "sbit", "unsigned int")
// stands for a pin still to be given: "Todo".
QString PinOrTodo(const QString& value);

// The slots a project's listed display connections take. On a board plain connections fill the
// first column (slots 0..13) and "Direction" ones the second, a full column lending its slots to
// the other; on the Custom board the k-th connection takes the k-th slot in the order the
// settings' group holds them (ProgramSettings::ConnectionFieldOrder). Connections beyond the 28
// slots are dropped.
std::vector<DisplayPin> PlaceConnections(const std::vector<ConnectionEntry>& connections, bool boardLayout);
// The slots of the connections a project file lists. On the Custom board as PlaceConnections; on a
// board each kind (plain, "Direction") takes the slots PlaceConnections gives as many of that kind,
// its lines in the order the file lists those slots (ProgramSettings::ConnectionFieldOrder), so
// that the project written from them lists the connections as read: opening and saving again
// keeps the file as it was.
std::vector<DisplayPin> PlaceStoredConnections(const std::vector<ConnectionEntry>& connections, bool boardLayout);

// The touch-panel drive line a connection name means, by the generated code's name or by the
// settings' field name (any letter case); the direction lines by the generated code's names only
// off ARM_ST. None for any other name.
TouchPin* TouchPinNamed(TouchPanelConfig& touchPanel, const QString& name, TArchitecture architecture);

// The pixels of a display size text "WxH", landscape; none for a text that is no display size
// (sides up to 4096).
std::optional<std::pair<int, int>> DisplayPixels(const QString& sizeText);
// The target's display pixels take a display size text in the orientation of the current screen
// (portrait: width and height swapped); false (nothing changes) for a text that is no size.
bool SetDisplayPixels(TargetConfig& target, const QString& sizeText, bool portrait);

// What the controllers file lists for a controller at a display size on an architecture: the
// display connections and the touch-panel ones ("name;value" each). A list the file does not give
// is none.
struct ControllerConnections {
    std::optional<QStringList> Display;
    std::optional<QStringList> TouchPanel;
};

// The target laid out with the controllers file's connections. The display ones fill the
// connection fields from the first (every other field hidden), the touch-panel ones the drive
// lines (listed when the file lists any, the direction lines not on ARM_ST); a type placeholder
// reads "Todo". A list that is none leaves its part of the target as it was.
TargetConfig WithControllerConnections(const TargetConfig& before, const ControllerConnections& connections);

// The target laid out with a board's connections: its display connections in the board's slots
// and its touch-panel pins (under the target's architecture).
TargetConfig WithBoardConnections(const TargetConfig& before, const TBoard& board);

// Reads what the controllers file lists for a target's controller, size and architecture.
using ControllerConnectionsReader = std::function<ControllerConnections(const TargetConfig&)>;

// The device chosen. An ARM device that switches between the ARM variants brings the
// architecture's pins: the board's (when one is current), then the controllers file's.
TargetConfig DeviceChosen(const TargetConfig& before, const QString& device, const TBoard* board,
                          const ControllerConnectionsReader& readConnections);

// The display size chosen: its text, the controllers file's connections at that size, and the
// display pixels in the orientation of the current screen (a text that is no size leaves them).
TargetConfig DisplaySizeChosen(const TargetConfig& before, const QString& size,
                               const ControllerConnections& connections, bool portrait);

// A controller chosen in the dialog's list, and what goes with the choice: whether the compiler has
// the S1D13700 library (the user was asked about the upgrade when not), and the controllers the
// list offers.
struct ControllerChoice {
    QString Controller;
    bool S1D13700Library = true;
    QStringList Listed;
};

// The controller chosen. S1D13700 without the compiler's library gives way to the first listed
// controller. A controller of the size table takes the catalogue's spelling and its sizes: the
// size before when offered (ignoring case), else the first, chosen as DisplaySizeChosen does
// with the controllers file's connections. Another controller keeps the size, and the connections
// are read again.
TargetConfig ControllerChosen(const TargetConfig& before, const ControllerChoice& choice,
                              const ControllerList& controllers, bool portrait,
                              const ControllerConnectionsReader& readConnections);

// The architecture a compiler gives a target: its ARM variant follows the target's device when
// that is an ARM one, else the board's default device (on a board).
TArchitecture CompilerArchitecture(const TargetConfig& target, const QString& compiler, const TBoard* board);

// The display and touch-panel pins and the code boxes (the MCU's initialization, the A/D module's
// setup, the external memory's code): what the user may keep of their own when the compiler changes
// the architecture. The device is not among them: it always comes from the new architecture's list.
struct UserSetValues {
    bool Pins = false;
    bool McuCode = false;
    bool AdcCode = false;
    bool MemoryCode = false;
    bool Code() const { return McuCode || AdcCode || MemoryCode; }
    bool Any() const { return Pins || Code(); }
};

// What the user set that a compiler would replace with the defaults of its architecture: on the
// Custom board, when the compiler changes the architecture from a known one, pins that differ from
// what the controllers file gives the architecture before, and code boxes other than their
// templates (the lines of other languages they carry included). A board brings its own pins and
// code: nothing.
UserSetValues UserSetValuesReplaced(const TargetConfig& before, const QString& compiler, const TBoard* board,
                                    const ControllerConnectionsReader& readConnections);

// A compiler chosen in the dialog's list, and what the user keeps of what UserSetValuesReplaced
// named (the question answered No); nothing kept when not asked or answered Yes.
struct CompilerChoice {
    QString Compiler;
    UserSetValues Kept;
};

// The compiler chosen, with its language. A compiler of another architecture brings that
// architecture, its first device or the board's (BoardDevice; chosen as DeviceChosen does, so an
// ARM device may switch the ARM variant) whatever the user keeps, the controllers file's pins under
// it and the board's and medium's code in the new language, an empty block taking its template;
// what the choice keeps stays, and then the code blocks go as on a change of language. A device of
// the architecture left would reach a compiler that does not know it. Otherwise the pins and the
// device stay. On a change of language each code block becomes the new language's
// (CodeBoxInLanguage, CarriedCode.h): the board's and medium's code in that language, or what the
// user wrote there before, with what the user wrote in the language left carried as comments; the
// same language chosen again (a board set up anew) takes the board's code. The captions' counters
// are wide on lumenpad_for_ATmega in Pascal and Basic.
TargetConfig CompilerChosen(const TargetConfig& before, const CompilerChoice& choice, const TBoard* board,
                            const TExtMem* medium, const TargetCatalogue& catalogue,
                            const ControllerConnectionsReader& readConnections);

// The touch panel switched on or off. Its pins, channels and calibration stay as they were, to
// serve again when it is switched back on.
TargetConfig TouchPanelSwitched(const TargetConfig& before, bool on);

// The calibration chosen: preset (the four readings of the panel's edges compiled into the
// program) or manual (calibrated on the target). The readings stay, whichever is chosen.
TargetConfig CalibrationChosen(const TargetConfig& before, bool preset);

// The resources chosen: in the program's code or on an external medium. The medium and its code
// stay, whichever is chosen.
TargetConfig ResourcesChosen(const TargetConfig& before, bool external);

// The code blocks of a target.
enum class CodeBlock { McuInit, AdcInit, Declarations, MediumInit, MediumRead };
// The lines of a target's code block.
const QStringList& CodeBlockLines(const TargetConfig& target, CodeBlock block);
QStringList& CodeBlockLines(TargetConfig& target, CodeBlock block);
// What an empty code block receives in a language 1..3 (none for another language).
QStringList CodeBlockTemplate(CodeBlock block, int language, TArchitecture architecture);
// True for a code block with no lines or one empty line.
bool IsEmptyCodeBlock(const QStringList& lines);

// The code blocks a board and one of its media give a target: the board's set-up code and the
// medium's resource code in the target's language, none without them; an empty block takes its
// template.
TargetConfig WithBoardCode(const TargetConfig& before, const TBoard* board, const TExtMem* medium);

// The medium of the board named (ignoring case), or none.
TExtMem* FindMedium(const TBoard* board, const QString& name);

// The medium picked by name: its code in the target's language and the board's, as WithBoardCode
// gives them (a name the board does not list gives the templates).
TargetConfig MediumPicked(const TargetConfig& before, const QString& medium, const TBoard* board);

// Whether what the user set (UserSetValuesReplaced) gives way to the defaults of the architecture
// a compiler brings, from the architecture before: the user's answer, true for Yes.
using ReplaceQuestion = std::function<bool(TArchitecture from, TArchitecture to, const UserSetValues& userSet)>;

// The compiler chosen as CompilerChosen takes it, the question asked first when the compiler
// would replace anything the user set.
TargetConfig CompilerChosenAsking(const TargetConfig& before, const QString& compiler, const TBoard* board,
                                  const TExtMem* medium, const TargetCatalogue& catalogue,
                                  const ControllerConnectionsReader& readConnections,
                                  const ReplaceQuestion& replaceUserSet);

// The board chosen by name (ignoring case; "Custom" or an unlisted name is the Custom board).
// A board brings its medium, controller and size, then its compiler: the one before when the
// board offers it, else its first (chosen as CompilerChosenAsking does, with the board's code).
// Then it brings its device (BoardDevice; the ARM variant following it as DeviceChosen gives),
// and its clock, connections, channels, threshold and calibration.
// The Custom board keeps the controller when listed (none shown when not; KS0108 when there is
// none) and the size of the display fields when the controller offers it (else its first, and
// 128x64 without display fields), and the compiler before when listed; the connection fields
// take the default grid, the touch-panel fields "Todo" and the code blocks their templates, and
// then the controllers file's connections. The controllers file is not read for the size chosen:
// the board's connections stand, and the Custom board's are read once, at the end.
TargetConfig BoardChosen(const TargetConfig& before, const QString& board, const TargetCatalogue& catalogue,
                         bool portrait, const ControllerConnectionsReader& readConnections,
                         const ReplaceQuestion& replaceUserSet);

} // namespace pw
